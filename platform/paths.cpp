/*
 * Turns game paths into real paths beneath m_root. SplitGamePath vets the text and cuts it into
 * parts; the descent then starts at the root and takes one part at a time: ListReal supplies the
 * folder's names, MatchComponent picks one, and StaysInside decides whether a link may be
 * followed. Find, ForWrite, CreateFolder and List hold m_lock for that whole descent, because the
 * cache, the resolved root and the set of refused links are shared, and they report a refused link
 * after releasing it. The free functions at the end work on one global resolver, which GameFolder
 * creates on demand.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/diagnostics.h"
#include "platform/sjis.h"

namespace platform {
namespace {

bool IsSeparator(std::string_view ch) { return ch.size() == 1 && (ch[0] == '\\' || ch[0] == '/'); }

// Case folding as NTFS does it for the names games use: ASCII letters and the
// full-width Latin capitals.
std::string FoldUtf8(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xEF && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0xBC) {
            unsigned char t = static_cast<unsigned char>(out[i + 2]);
            // The 26 capitals lie in one run, so an offset is enough: EF BC A1 becomes EF BD 81,
            // and the last one, EF BC BA, becomes EF BD 9A.
            if (t >= 0xA1 && t <= 0xBA) {  // U+FF21..FF3A -> U+FF41..FF5A
                out[i + 1] = static_cast<char>(0xBD);
                out[i + 2] = static_cast<char>(t - 0xA1 + 0x81);
            }
            // Skips the two continuation bytes whether or not the character was folded; the loop's
            // own ++i takes the lead byte.
            i += 2;
        }
    }
    return out;
}

// ASCII folding of a CP932 name, leaving double-byte characters alone.
std::string FoldCp932(std::string_view s) {
    std::string out;
    for (sjis::Walker w(s); !w.Done(); w.Next()) {
        std::string_view ch = w.Char();
        // The size test protects trail bytes that look like capitals: in 83 41 the 0x41 belongs to
        // the character, and folding it to 0x61 would make a different one.
        if (ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z')
            out += static_cast<char>(ch[0] - 'A' + 'a');
        else
            out += ch;
    }
    return out;
}

bool IsDirectory(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether target (a path with every link resolved) is folder or inside it.
bool IsWithin(const std::string& target, const std::string& folder) {
    if (target == folder) return true;
    std::string prefix = folder;
    // The closing slash makes the comparison stop at a component boundary: with folder "/g/a" the
    // prefix is "/g/a/", so "/g/ab/x" does not pass. The root "/" already ends in one and gets no
    // second.
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    return target.compare(0, prefix.size(), prefix) == 0;
}

void ReportRefusedLink(std::string_view gamePath) {
    ReportDiagnostic(std::string("refused path (a link leading out of the game folder): ") +
                     std::string(gamePath));
}

std::unique_ptr<PathResolver>& GlobalResolver() {
    // A function-local static is constructed at the first call, so it can be used from other
    // static initialisers too. Callers hold GlobalLock while they touch it.
    static std::unique_ptr<PathResolver> resolver;
    return resolver;
}

std::mutex& GlobalLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

std::optional<std::vector<std::string>> SplitGamePath(std::string_view gamePath) {
    std::vector<std::string> parts;
    std::string current;
    bool first = true;
    bool sawSeparatorFirst = false;
    // Closes the component collected so far, at each separator and once more at the end. Empty and
    // "." components vanish, so "a\\.\b\" gives {a, b}; ".." is refused even where it would stay
    // inside, as in "a\..\b". A byte search for ':' is enough, since 0x3A is below the range of
    // Shift-JIS trail bytes.
    auto finish = [&]() -> bool {
        if (current == "..") return false;
        if (current.find(':') != std::string::npos) return false;  // drive letter or stream
        if (!current.empty() && current != ".") parts.push_back(current);
        current.clear();
        return true;
    };
    for (sjis::Walker w(gamePath); !w.Done(); w.Next()) {
        std::string_view ch = w.Char();
        if (IsSeparator(ch)) {
            // A leading separator leaves only an empty component, which finish drops without
            // complaint, so it is remembered here and refused after the loop.
            if (first) sawSeparatorFirst = true;
            if (!finish()) return std::nullopt;
        } else {
            current += ch;
        }
        first = false;
    }
    if (sawSeparatorFirst) return std::nullopt;
    if (!finish()) return std::nullopt;
    // Text such as "." passes the checks above but names nothing. Callers rely on at least one
    // part: ForWrite uses back() and size() - 1.
    if (parts.empty()) return std::nullopt;
    return parts;
}

PathResolver::PathResolver(std::filesystem::path root) : m_root(std::move(root)) {}

// The returned reference points into m_cache, so it is good only under m_lock and until that entry
// is erased or listed again.
const PathResolver::Listing& PathResolver::ListReal(const std::filesystem::path& realFolder) {
    struct stat st {};
    // The time is taken before the names are read. If the folder's time moves during the read, the
    // stored one is already old and the next call lists again.
    bool isDir = ::stat(realFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // Seconds and nanoseconds are joined into one number, 5 s and 7 ns giving 5000000007; a
    // missing folder counts as 0.
    int64_t changedNs = isDir ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    auto [it, inserted] = m_cache.try_emplace(realFolder.string());
    Listing& listing = it->second;
    // A missing folder is a hit as well: exists false and time 0 match until the folder appears.
    if (!inserted && listing.exists == isDir && listing.changedNs == changedNs) return listing;
    listing = Listing{};
    if (!isDir) return listing;
    DIR* dir = ::opendir(realFolder.c_str());
    // A folder that cannot be opened keeps exists false, which disagrees with isDir at the next
    // call, so opening it is tried again.
    if (!dir) return listing;
    listing.exists = true;
    listing.changedNs = changedNs;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        listing.names.push_back(std::move(name));
    }
    ::closedir(dir);
    return listing;
}

// Returns the name as stored on disk. When two entries differ only in case, an exact match wins;
// failing that, the first in directory order does, so "Bmp" may give either "BMP" or "bmp".
std::optional<std::string> PathResolver::MatchComponent(const std::filesystem::path& realFolder,
                                                        const std::string& cp932Name) {
    const Listing& listing = ListReal(realFolder);
    if (!listing.exists) return std::nullopt;
    bool converted = false;
    std::string utf8 = sjis::ToUtf8(cp932Name, &converted);
    // Text that does not convert has no UTF-8 form to compare, and goes straight to the raw byte
    // passes below.
    if (converted) {
        for (const auto& n : listing.names)
            if (n == utf8) return n;
        std::string folded = FoldUtf8(utf8);
        for (const auto& n : listing.names)
            if (FoldUtf8(n) == folded) return n;
    }
    for (const auto& n : listing.names)
        if (n == cp932Name) return n;
    std::string folded = FoldCp932(cp932Name);
    for (const auto& n : listing.names)
        if (FoldCp932(n) == folded) return n;
    return std::nullopt;
}

bool PathResolver::StaysInside(const std::filesystem::path& real, bool& newRefusal) {
    struct stat st {};
    if (::lstat(real.c_str(), &st) != 0) return false;
    // Only the last component is examined. That is enough because the callers check each existing
    // component on the way down from the root.
    if (!S_ISLNK(st.st_mode)) return true;
    std::error_code ec;
    // The root may itself be reached through links, so it is resolved before comparing with a
    // resolved target. This is done at the first link met and kept; a failure is not stored and is
    // tried again.
    if (m_realRoot.empty()) {
        auto root = std::filesystem::canonical(m_root, ec);
        if (ec) return false;
        m_realRoot = root.string();
    }
    // A dangling or looping link leads nowhere: missing, with nothing to report.
    auto target = std::filesystem::canonical(real, ec);
    if (ec) return false;
    if (IsWithin(target.string(), m_realRoot)) return true;
    // insert reports true only for a link not yet in the set. The flag is never cleared here, so
    // callers start it as false.
    if (m_refusedLinks.insert(real.string()).second) newRefusal = true;
    return false;
}

std::optional<std::filesystem::path> PathResolver::Walk(const std::vector<std::string>& parts,
                                                        size_t count, bool& newRefusal) {
    std::filesystem::path real = m_root;
    // With count 0 the loop does not run and the result is m_root itself, which ForWrite needs for
    // a file directly in the game folder.
    for (size_t i = 0; i < count; ++i) {
        auto name = MatchComponent(real, parts[i]);
        if (!name) return std::nullopt;
        real /= *name;
        if (!StaysInside(real, newRefusal)) return std::nullopt;
    }
    return real;
}

std::optional<std::filesystem::path> PathResolver::Find(std::string_view gamePath) {
    auto parts = SplitGamePath(gamePath);
    if (!parts) {
        ReportDiagnostic(std::string("refused path: ") + std::string(gamePath));
        return std::nullopt;
    }
    bool newRefusal = false;
    std::optional<std::filesystem::path> found;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        found = Walk(*parts, parts->size(), newRefusal);
    }
    // The lock is released by now, so the report does not run under m_lock.
    if (newRefusal) ReportRefusedLink(gamePath);
    return found;
}

std::optional<std::filesystem::path> PathResolver::ForWrite(std::string_view gamePath) {
    auto parts = SplitGamePath(gamePath);
    if (!parts) {
        ReportDiagnostic(std::string("refused path: ") + std::string(gamePath));
        return std::nullopt;
    }
    bool newRefusal = false;
    auto target = [&]() -> std::optional<std::filesystem::path> {
        std::lock_guard<std::mutex> guard(m_lock);
        auto folder = Walk(*parts, parts->size() - 1, newRefusal);
        // Walk can end at a plain file, and without this test a name below that file would be
        // returned as writable.
        if (!folder || !IsDirectory(*folder)) return std::nullopt;
        // The last name is not followed: the writers replace a link there.
        std::filesystem::path result = *folder;
        if (auto existing = MatchComponent(*folder, parts->back())) {
            result /= *existing;
        } else {
            bool ok = false;
            std::string utf8 = sjis::ToUtf8(parts->back(), &ok);
            if (!ok) return std::nullopt;
            result /= utf8;
        }
        // Dropped ahead of the write, so that a lookup made after it does not rest on names read
        // before.
        m_cache.erase(folder->string());
        return result;
    }();
    if (newRefusal) ReportRefusedLink(gamePath);
    return target;
}

// Works down the parts: with only "A" on disk, "a\b\c" enters "A", then creates "b" in it and "c"
// in that. Folders made before a failure are left in place.
bool PathResolver::CreateFolder(std::string_view gamePath) {
    auto parts = SplitGamePath(gamePath);
    if (!parts) return false;
    bool newRefusal = false;
    bool created = [&]() {
        std::lock_guard<std::mutex> guard(m_lock);
        std::filesystem::path real = m_root;
        for (const auto& part : *parts) {
            if (auto existing = MatchComponent(real, part)) {
                real /= *existing;
                if (!StaysInside(real, newRefusal) || !IsDirectory(real)) return false;
                continue;
            }
            bool ok = false;
            std::string utf8 = sjis::ToUtf8(part, &ok);
            if (!ok) return false;
            std::error_code ec;
            std::filesystem::create_directory(real / utf8, ec);
            // Erased before the error is looked at, so the old listing goes even when creation
            // failed.
            m_cache.erase(real.string());
            if (ec) return false;
            real /= utf8;
        }
        return true;
    }();
    if (newRefusal) ReportRefusedLink(gamePath);
    return created;
}

std::optional<std::vector<std::string>> PathResolver::List(std::string_view gameFolder) {
    std::optional<std::vector<std::string>> parts;
    // An empty name means the game folder itself; SplitGamePath would refuse it, so it is kept
    // away from there.
    if (!gameFolder.empty()) {
        parts = SplitGamePath(gameFolder);
        if (!parts) return std::nullopt;
    }
    bool newRefusal = false;
    auto names = [&]() -> std::optional<std::vector<std::string>> {
        std::lock_guard<std::mutex> guard(m_lock);
        std::filesystem::path real = m_root;
        if (parts) {
            auto found = Walk(*parts, parts->size(), newRefusal);
            if (!found) return std::nullopt;
            real = *found;
        }
        const Listing& listing = ListReal(real);
        if (!listing.exists) return std::nullopt;
        // Copies the names, because the cached listing may change once the lock is released.
        return listing.names;
    }();
    if (newRefusal) ReportRefusedLink(gameFolder);
    return names;
}

void PathResolver::Forget(const std::filesystem::path& realFolder) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The key is the path's text as ListReal used it; another spelling of the same folder erases
    // nothing.
    m_cache.erase(realFolder.string());
}

void PathResolver::ForgetAll() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_cache.clear();
}

PathResolver& GameFolder() {
    std::lock_guard<std::mutex> guard(GlobalLock());
    auto& resolver = GlobalResolver();
    if (!resolver) resolver = std::make_unique<PathResolver>(std::filesystem::current_path());
    return *resolver;
}

void SetGameRoot(const std::filesystem::path& root) {
    std::lock_guard<std::mutex> guard(GlobalLock());
    // Destroys the previous resolver with its cache, so references obtained from GameFolder
    // earlier must no longer be in use.
    GlobalResolver() = std::make_unique<PathResolver>(root);
}

std::optional<std::vector<uint8_t>> ReadGameFile(std::string_view gamePath, size_t cap) {
    auto real = GameFolder().Find(gamePath);
    if (!real) return std::nullopt;
    return ReadWholeFile(*real, cap);
}

bool WriteGameFileAtomic(std::string_view gamePath, std::span<const uint8_t> bytes) {
    PathResolver& folder = GameFolder();
    auto real = folder.ForWrite(gamePath);
    if (!real) return false;
    bool ok = WriteFileAtomic(*real, bytes);
    // Needed after the write as well, since another thread may have listed the folder since
    // ForWrite; done whether or not the write succeeded.
    folder.Forget(real->parent_path());
    return ok;
}

bool GameFileExists(std::string_view gamePath) {
    auto real = GameFolder().Find(gamePath);
    // Find also accepts folders, so the final answer is left to FileExists.
    return real && FileExists(*real);
}

}  // namespace platform
