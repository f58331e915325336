// The game's own way with the player's files.
//
// Writing respects what the target is. A new version goes to a new file
// beside the target, gets the target's permission bits and owner, reaches
// the disk and is then renamed over it, so a crash or a full disk never
// leaves a half-written file where a good one stood. A target the player may
// not write is not written; a link is followed only to a file inside the
// player's folder, so a planted link cannot redirect a save. A file is never
// rewritten in place: where the folder refuses new files, nothing there can
// be saved, and the old file stays whole.
//
// Reading tells a missing file from one that is there but cannot be read:
// only the first may be created afresh. Every file read must be a plain
// file: a device or a pipe put in its place could feed a reader for ever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "common/text_ids.h"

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

// How a write ended. Whatever the failure, the old file is unchanged and no
// temporary file is left.
enum class WriteOutcome {
    Written,
    FolderRefused,  // the folder takes no new files: nothing there can be saved
    DiskFull,       // the disk or the player's quota is full
    Protected,      // the target is not ours to replace: a write-protected
                    // file, a folder, a device, a link leading elsewhere
    OwnerNotKept,   // the file would not belong to the folder's owner
    NotKeptAside,   // a refused file could not be kept aside first
    Failed,         // anything else (a missing folder, a read-only disk)
};

// Writes bytes exactly as given (the caller puts LF line ends) to target,
// or to the file a link there points at when that lies inside allowedFolder.
WriteOutcome WritePlayerFile(const std::filesystem::path& target, std::string_view bytes,
                             const std::filesystem::path& allowedFolder);

// The first name of the series "<stem><extension>", "<stem>.2<extension>",
// "<stem>.3<extension>" ... that nothing has taken yet, so every copy kept
// aside stays; empty when all of the first thousand are taken.
std::filesystem::path FreeAsidePath(const std::filesystem::path& first);
// Moves file aside to the first free name of aside's series, in the same
// folder; returns where it went, or an empty path when it could not be
// moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside);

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
// A player's file that start-up reads whole (the high scores, the
// statistics): parse gets the bytes of a file that could be read and says
// whether every line of it was good; rule is set for the writes back. A
// missing file is a first start and says nothing; one that cannot be read
// is named in a notice; one with bad lines, or too large to be ours, is
// named by badLines with aside, where it will be kept.
void ReadPlayerFileAtStart(const std::filesystem::path& file, const std::filesystem::path& aside,
                           std::uintmax_t maxBytes, TextId badLines, WriteBackRule& rule,
                           const std::function<bool(const std::string& bytes)>& parse);
// The first half of WriteBackPlayerFile, for a write queued for the writer
// thread: keeps the original aside when rule asks for it. Written when a
// write may follow; Protected or NotKeptAside as WriteBackPlayerFile.
WriteOutcome KeepAsideBeforeWriting(const std::filesystem::path& target, const std::filesystem::path& aside,
                                    const std::filesystem::path& allowedFolder, WriteBackRule& rule);
// WritePlayerFile after keeping the original under the first free name of
// aside's series when rule asks for it (once). Writes nothing when rule
// blocks the file (Protected) or the original could not be kept
// (NotKeptAside).
WriteOutcome WriteBackPlayerFile(const std::filesystem::path& target, const std::filesystem::path& aside,
                                 std::string_view bytes, const std::filesystem::path& allowedFolder,
                                 WriteBackRule& rule);
