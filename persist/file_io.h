// The game's own way with files. Every file it writes goes to a new file in
// the same folder first and is then renamed over the old one, so a crash or
// a full disk never leaves a half-written file where a good one stood. Every
// file it reads must be a plain file: a device or a pipe put in its place
// could feed a reader for ever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

// Writes bytes exactly as given (the caller puts LF line ends). False when
// the file could not be written completely; the old file is then unchanged
// and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Opens a regular file of at most maxBytes for reading; false otherwise.
bool OpenForReading(const std::filesystem::path& path, std::ifstream& in,
                    std::uintmax_t maxBytes = UINTMAX_MAX);
