// The game's own way with the player's files.
//
// Writing respects what the target is. A new version goes to a new file
// beside the target, gets the target's permission bits, reaches the disk and
// is then renamed over it, so a crash or a full disk never leaves a
// half-written file where a good one stood. A target the player may not
// write is not written; a link is followed only to a file inside the
// player's folder, so a planted link cannot redirect a save; and where the
// folder refuses new files but the file itself may be written, the file is
// rewritten in place (not atomic, but the only way to save there at all).
//
// Reading tells a missing file from one that is there but cannot be read:
// only the first may be created afresh. Every file read must be a plain
// file: a device or a pipe put in its place could feed a reader for ever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

enum class ReadOutcome {
    Read,
    Missing,     // nothing at the path: the game may create it
    Unreadable,  // something is there that cannot be read (permissions, a
                 // folder, a device): it must never be replaced
    TooLarge,    // a plain file larger than the reader's limit
};

// Opens a regular file of at most maxBytes for reading.
ReadOutcome OpenForReading(const std::filesystem::path& path, std::ifstream& in, std::uintmax_t maxBytes = UINTMAX_MAX);
// The whole file, when it is a regular file of at most maxBytes.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::uintmax_t maxBytes);

// Writes bytes exactly as given (the caller puts LF line ends) to target,
// or to the file a link there points at when that lies inside allowedFolder.
// False when nothing was written (the old file is then unchanged and no
// temporary file is left) or, for an in-place write, when it did not
// complete.
bool WritePlayerFile(const std::filesystem::path& target, std::string_view bytes,
                     const std::filesystem::path& allowedFolder);

// Moves file aside to aside in the same folder (an older aside is
// replaced). False when it could not be moved.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside);

// The temporary name beside target that a write of this process uses.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
// Removes "<name>.new<process id>" files in folder that a write of a process
// no longer running left behind (a killed save). Only names of the game's
// own files (".cfg", ".sav", ".bad" before the suffix) are touched.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// How a player's file that start-up read may be written back.
struct WriteBackRule {
    // It was there but could not be read: it is never replaced.
    bool blocked = false;
    // It was refused in whole or in part: before the first write over it,
    // it is kept as it was.
    bool keepAside = false;
    // Its bytes for that copy; empty when it was too large to hold, and then
    // it is moved aside instead.
    std::string original;
};
// Sets rule from what reading found; bytes are the file as read.
void TakeReadOutcome(ReadOutcome outcome, bool refused, std::string bytes, WriteBackRule& rule);
// WritePlayerFile after keeping the original as aside when rule asks for
// it (once). False, writing nothing, when rule blocks the file or the
// original could not be kept.
bool WriteBackPlayerFile(const std::filesystem::path& target, const std::filesystem::path& aside,
                         std::string_view bytes, const std::filesystem::path& allowedFolder, WriteBackRule& rule);
