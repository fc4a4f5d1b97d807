#pragma once
// Whole-file reading with a size cap, atomic replacement, appends.
//
// Every reader of the program reads a file whole into memory and parses from
// the buffer. Every file the program writes for keeps (saves, settings) is
// written to a temporary file in the same folder, flushed, synced and renamed
// over the old one: a failed write leaves the old file as it was.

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

// Writes bytes to path through a temporary file in the same folder, fsync and
// rename. False on any failure, in which case the old file is untouched and no
// temporary file is left behind.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Creates or truncates the file. False when it cannot be created.
bool TruncateFile(const std::filesystem::path& path);

// Appends bytes to an existing file with one write (lines from several
// threads stay whole). False when the file does not exist or cannot be written.
bool AppendToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

bool FileExists(const std::filesystem::path& path);

// Test hook: the next atomic writes fail at the given step.
enum class WriteFault { None, Open, Write, Sync, Rename };
void InjectWriteFaultForTest(WriteFault fault);

}  // namespace platform
