#pragma once
// The path resolver: every path taken from data or from the program's own
// tables ("data\database\System.dat", "wave\...", names in records) is opened
// through it.
//
// A game path is CP932 text with '\' (or '/') separators, relative to the game
// folder. It is split by walking Shift-JIS characters, so only a real
// backslash separates (the trail byte of ソ is 0x5C). Each component is
// converted to UTF-8 and matched against the folder's entries: the exact name
// first, then without regard to case (Windows game folders come as "BMP",
// "Bgm", ...), then as raw CP932 bytes (folders unpacked without conversion).
// Absolute paths, drive letters and any ".." are refused, and a link in the
// folder counts only when what it points to is inside the game folder (else
// the name is missing, with one report line): nothing from game data can
// leave the game folder.
//
// Folder listings are cached (misses too). A listing is dropped whenever the
// program writes into its folder, and read again when the folder's change
// time moved (someone else wrote into it).

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files.h"

namespace platform {

// The components of a game path in CP932, or nothing when the path is refused
// (empty, leading separator, drive letter, "..").
std::optional<std::vector<std::string>> SplitGamePath(std::string_view gamePath);

class PathResolver {
public:
    explicit PathResolver(std::filesystem::path root);

    const std::filesystem::path& Root() const { return m_root; }

    // The real path of an existing file or folder.
    std::optional<std::filesystem::path> Find(std::string_view gamePath);

    // Where a file of that name is to be written: its folders must exist; the
    // file is its existing case-variant, or the name converted to UTF-8.
    std::optional<std::filesystem::path> ForWrite(std::string_view gamePath);

    // Creates the folder and its parents where no case-variant exists yet.
    bool CreateFolder(std::string_view gamePath);

    // The names in a folder of the game (as stored on disk).
    std::optional<std::vector<std::string>> List(std::string_view gameFolder);

    // Drops cached listings; the program calls it after writing into a folder.
    void Forget(const std::filesystem::path& realFolder);
    void ForgetAll();

private:
    struct Listing {
        bool exists = false;
        int64_t changedNs = 0;           // the folder's modification time when listed
        std::vector<std::string> names;  // real names as on disk
    };
    const Listing& ListReal(const std::filesystem::path& realFolder);
    std::optional<std::string> MatchComponent(const std::filesystem::path& realFolder,
                                              const std::string& cp932Name);
    // False for a link whose target is outside the game folder (or missing);
    // newRefusal is set the first time such a link is met.
    bool StaysInside(const std::filesystem::path& real, bool& newRefusal);
    // The real path of the first count parts, or nothing when one is missing
    // or leads out of the game folder.
    std::optional<std::filesystem::path> Walk(const std::vector<std::string>& parts, size_t count,
                                              bool& newRefusal);

    std::filesystem::path m_root;
    std::string m_realRoot;  // the root with every link resolved, once known
    std::mutex m_lock;
    std::unordered_map<std::string, Listing> m_cache;
    std::unordered_set<std::string> m_refusedLinks;  // reported already
};

// The process-wide resolver of the game folder (the working directory until
// SetGameRoot names another).
PathResolver& GameFolder();
void SetGameRoot(const std::filesystem::path& root);

// File access by game path.
std::optional<std::vector<uint8_t>> ReadGameFile(std::string_view gamePath,
                                                 size_t cap = kDefaultReadCap);
bool WriteGameFileAtomic(std::string_view gamePath, std::span<const uint8_t> bytes);
bool GameFileExists(std::string_view gamePath);

}  // namespace platform
