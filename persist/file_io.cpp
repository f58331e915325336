#include "persist/file_io.h"

#include <system_error>

#include "common/text_table.h"
#include "field/hooks.h"
#include "platform/os_services.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view TEMPORARY_MARK = ".new";
// More links in a row than any real setup has: a loop.
constexpr int MAX_LINK_HOPS = 40;

ReadOutcome CheckReadable(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A link to nowhere is missing too; a folder we may not enter, a device
    // or a pipe is there but cannot be read.
    if (status.type() == fs::file_type::not_found) return ReadOutcome::Missing;
    if (status.type() != fs::file_type::regular) return ReadOutcome::Unreadable;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return ReadOutcome::Unreadable;
    return size > maxBytes ? ReadOutcome::TooLarge : ReadOutcome::Read;
}

// Where a chain of links ends, as an absolute path; empty for a loop or a
// link that cannot be read.
fs::path FollowLinks(fs::path path) {
    std::error_code error;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            const fs::path resolved = fs::weakly_canonical(path, error);
            return error ? fs::path() : resolved;
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return {};
}

bool LiesInside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error || root.empty()) return false;
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// A new file beside target with the bytes, renamed over target. replacing:
// target exists, and the new file takes its owner and permission bits; a
// new one takes the owner of its folder.
WriteOutcome WriteBesideAndRename(const fs::path& target, std::string_view bytes, bool replacing) {
    const fs::path temporary = TemporaryPathFor(target);
    OsFile file;
    CreateOutcome created = CreateNewFile(temporary, file);
    if (created == CreateOutcome::AlreadyThere) {
        // Our own name: a leftover of an earlier process with our id.
        std::error_code error;
        fs::remove(temporary, error);
        created = CreateNewFile(temporary, file);
    }
    switch (created) {
        case CreateOutcome::Created: break;
        case CreateOutcome::Denied: return WriteOutcome::FolderRefused;
        case CreateOutcome::DiskFull: return WriteOutcome::DiskFull;
        case CreateOutcome::AlreadyThere:
        case CreateOutcome::Failed: return WriteOutcome::Failed;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const bool ownerKept = KeepOwner(replacing ? target : folder, file);
    bool ok = ownerKept && (!replacing || CopyPermissionBits(target, file));
    ok = ok && WriteAll(file, bytes);
    // The data must be on the disk before the name points at it.
    ok = ok && SyncFile(file);
    ok = CloseFile(file) && ok;
    ok = ok && RenameOver(temporary, target);
    if (!ok) {
        std::error_code error;
        fs::remove(temporary, error);
        if (!ownerKept) return WriteOutcome::OwnerNotKept;
        return file.diskFull ? WriteOutcome::DiskFull : WriteOutcome::Failed;
    }
    // The rename itself must survive a power cut too.
    SyncFolder(folder);
    return WriteOutcome::Written;
}

// The digits after the temporary mark, when the name has that form.
bool TemporaryOwner(const std::string& name, std::uint64_t& processId) {
    const std::size_t mark = name.rfind(TEMPORARY_MARK);
    if (mark == std::string::npos) return false;
    const std::string base = name.substr(0, mark);
    const std::string digits = name.substr(mark + TEMPORARY_MARK.size());
    if (digits.empty() || digits.size() > 19) return false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    const bool ours = base.ends_with(".cfg") || base.ends_with(".sav") || base.ends_with(".bad");
    if (!ours) return false;
    processId = std::stoull(digits);
    return true;
}

}  // namespace

ReadOutcome OpenForReading(const fs::path& path, std::ifstream& in, std::uintmax_t maxBytes) {
    const ReadOutcome outcome = CheckReadable(path, maxBytes);
    if (outcome != ReadOutcome::Read) return outcome;
    in.open(path, std::ios::binary);
    return in ? ReadOutcome::Read : ReadOutcome::Unreadable;
}

ReadOutcome ReadWholeFile(const fs::path& path, std::string& bytes, std::uintmax_t maxBytes) {
    bytes.clear();
    std::ifstream in;
    const ReadOutcome outcome = OpenForReading(path, in, maxBytes);
    if (outcome != ReadOutcome::Read) return outcome;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        // The file may grow while it is read.
        if (bytes.size() > maxBytes) return ReadOutcome::TooLarge;
    }
    return in.bad() ? ReadOutcome::Unreadable : ReadOutcome::Read;
}

WriteOutcome WritePlayerFile(const fs::path& requested, std::string_view bytes, const fs::path& allowedFolder) {
    if (requested.filename().empty()) return WriteOutcome::Failed;
    fs::path target = requested;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        target = FollowLinks(target);
        if (target.empty() || !LiesInside(target, allowedFolder)) return WriteOutcome::Protected;
    }
    const fs::file_status status = fs::symlink_status(target, error);
    if (status.type() == fs::file_type::not_found) return WriteBesideAndRename(target, bytes, false);
    // A folder, a device or whatever else stands there is never replaced,
    // and neither is a file the player may not write.
    OsFile existing;
    if (status.type() != fs::file_type::regular || !OpenExistingForWriting(target, existing)) {
        return WriteOutcome::Protected;
    }
    // Closed before the rename: Windows never renames over an open file.
    CloseFile(existing);
    return WriteBesideAndRename(target, bytes, true);
}

fs::path FreeAsidePath(const fs::path& first) {
    constexpr int MAX_COPIES = 1000;
    std::error_code error;
    for (int number = 1; number <= MAX_COPIES; ++number) {
        fs::path candidate = first;
        if (number > 1) {
            candidate.replace_filename(first.stem().string() + "." + std::to_string(number) +
                                       first.extension().string());
        }
        if (fs::symlink_status(candidate, error).type() == fs::file_type::not_found) return candidate;
    }
    return {};
}

fs::path MoveAside(const fs::path& file, const fs::path& aside) {
    const fs::path free = FreeAsidePath(aside);
    if (free.empty() || !RenameOver(file, free)) return {};
    SyncFolder(file.parent_path());
    return free;
}

fs::path TemporaryPathFor(const fs::path& target) {
    fs::path temporary = target;
    // The process id keeps two running copies of the game from sharing it.
    temporary += std::string(TEMPORARY_MARK) + std::to_string(CurrentProcessId());
    return temporary;
}

void RemoveLeftoverTemporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::uint64_t owner = 0;
        if (!TemporaryOwner(it->path().filename().string(), owner)) continue;
        if (owner == CurrentProcessId() || ProcessIsAlive(owner)) continue;
        if (!it->is_regular_file(error) && !it->is_symlink(error)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

void TakeReadOutcome(ReadOutcome outcome, bool refused, std::string bytes, WriteBackRule& rule) {
    rule = WriteBackRule{};
    rule.blocked = outcome == ReadOutcome::Unreadable;
    rule.keepAside = outcome == ReadOutcome::TooLarge || (outcome == ReadOutcome::Read && refused);
    if (outcome == ReadOutcome::Read && refused) rule.original = std::move(bytes);
}

void ReadPlayerFileAtStart(const fs::path& file, const fs::path& aside, std::uintmax_t maxBytes, TextId badLines,
                           WriteBackRule& rule, const std::function<bool(const std::string& bytes)>& parse) {
    std::string bytes;
    const ReadOutcome outcome = ReadWholeFile(file, bytes, maxBytes);
    const bool allRead = outcome == ReadOutcome::Read && parse(bytes);
    TakeReadOutcome(outcome, !allRead, std::move(bytes), rule);
    switch (outcome) {
        case ReadOutcome::Missing: break;
        case ReadOutcome::Unreadable: gameHooks.showTextMessage(TextWithPath(TEXT_UNREADABLE_FILE, file)); break;
        case ReadOutcome::Read:
        case ReadOutcome::TooLarge:
            if (!allRead) gameHooks.showTextMessage(TextWithPath(badLines, aside));
            break;
    }
}

WriteOutcome KeepAsideBeforeWriting(const fs::path& target, const fs::path& aside, const fs::path& allowedFolder,
                                    WriteBackRule& rule) {
    if (rule.blocked) return WriteOutcome::Protected;
    if (!rule.keepAside) return WriteOutcome::Written;
    bool kept = false;
    if (rule.original.empty()) {
        kept = !MoveAside(target, aside).empty();
    } else {
        const fs::path free = FreeAsidePath(aside);
        kept = !free.empty() && WritePlayerFile(free, rule.original, allowedFolder) == WriteOutcome::Written;
    }
    if (!kept) return WriteOutcome::NotKeptAside;
    rule = WriteBackRule{};
    return WriteOutcome::Written;
}

WriteOutcome WriteBackPlayerFile(const fs::path& target, const fs::path& aside, std::string_view bytes,
                                 const fs::path& allowedFolder, WriteBackRule& rule) {
    const WriteOutcome kept = KeepAsideBeforeWriting(target, aside, allowedFolder, rule);
    if (kept != WriteOutcome::Written) return kept;
    return WritePlayerFile(target, bytes, allowedFolder);
}
