#pragma once
// Whole-file reading with a size cap, atomic replacement, appends.
//
// Every reader of the program reads a file whole into memory and parses from
// the buffer. Every file the program writes for keeps (saves, settings) is
// written to a temporary file in the same folder, flushed, synced and renamed
// over the old one: a failed write leaves the old file as it was.
//
// Game folders come from strangers, so no writer follows a link at the last
// component of its path: a link there is replaced, never written through,
// and what it points to stays as it was.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Files larger than this are refused by default: no game file comes near it.
constexpr size_t kDefaultReadCap = 64u << 20;

// The whole file, or nothing when it cannot be opened or read or is larger
// than cap bytes.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  size_t cap = kDefaultReadCap);

// Writes bytes to path through a temporary file of a name of its own in the
// same folder (created exclusively, so nothing planted there is written
// through), fsync, rename over path and fsync of the folder. False on any
// failure, in which case the old file is untouched and no temporary file is
// left behind. Writers of one file at once each rename a whole file of their
// own: the file ends as the bytes of the last rename, never a mix. A link at
// path is replaced by the file and reported (ReportDiagnostic).
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Creates or truncates the file. A link at path is removed and an empty file
// takes its place; replacedLink (when given) tells the caller, who reports it.
// False when the file cannot be created.
bool TruncateFile(const std::filesystem::path& path, bool* replacedLink = nullptr);

// Appends bytes to an existing file with one write (lines from several
// threads stay whole). False when the file does not exist, is a link or
// cannot be written.
bool AppendToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

bool FileExists(const std::filesystem::path& path);

// Test hook: the next atomic writes fail at the given step.
enum class WriteFault { None, Open, Write, Sync, Rename };
void InjectWriteFaultForTest(WriteFault fault);

}  // namespace platform
