#include "data/numbered_files.h"

#include <algorithm>

#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal with ASCII letters folded: single-byte characters folded, double-byte
// ones (whose trail byte may look like a letter) compared exactly.
bool EqualFolded(std::string_view a, std::string_view b) {
    sjis::Walker wa(a), wb(b);
    for (; !wa.Done() && !wb.Done(); wa.Next(), wb.Next()) {
        std::string_view ca = wa.Char(), cb = wb.Char();
        if (ca.size() != cb.size()) return false;
        if (ca.size() == 1 ? FoldAscii(ca[0]) != FoldAscii(cb[0]) : ca != cb) return false;
    }
    return wa.Done() && wb.Done();
}

// Splits at the last real separator (a 0x5C trail byte is no separator);
// folder keeps that separator at its end, so the names join as they came.
void SplitFolder(std::string_view path, std::string_view& folder, std::string_view& base) {
    size_t cut = 0;
    for (sjis::Walker w(path); !w.Done(); w.Next())
        if (!w.IsDoubleByte() && (w.Byte() == '\\' || w.Byte() == '/')) cut = w.Pos() + 1;
    folder = path.substr(0, cut);
    base = path.substr(cut);
}

}  // namespace

int32_t NumberedSuffix(std::string_view entry, std::string_view base) {
    if (entry.size() != base.size() + 4) return -1;
    std::string_view tail = entry.substr(base.size());
    if (tail[0] != '_') return -1;
    int32_t n = 0;
    for (size_t i = 1; i < 4; ++i) {
        if (tail[i] < '0' || tail[i] > '9') return -1;
        n = n * 10 + (tail[i] - '0');
    }
    // The prefix must end on a character boundary of the entry, or the
    // underscore would be the trail byte of a double-byte character.
    if (sjis::CutAtCharBoundary(entry, base.size()) != base.size()) return -1;
    return EqualFolded(entry.substr(0, base.size()), base) ? n : -1;
}

std::vector<std::string> ListNumberedFiles(std::string_view gamePath) {
    // The whole name must be one the resolver accepts (no "..", no absolute
    // path, no drive letter).
    if (!platform::SplitGamePath(std::string(gamePath) + "_000")) return {};
    std::string_view folder, base;
    SplitFolder(gamePath, folder, base);
    auto names = platform::GameFolder().List(folder);
    if (!names) return {};
    struct Candidate {
        int32_t number;
        std::string gameName;
    };
    std::vector<Candidate> found;
    for (const std::string& onDisk : *names) {
        // Names on disk are UTF-8; a folder unpacked without conversion holds
        // the CP932 bytes themselves.
        bool converted = false;
        std::string cp932 = sjis::FromUtf8(onDisk, &converted);
        int32_t n = converted ? NumberedSuffix(cp932, base) : -1;
        if (n >= 0) {
            found.push_back({n, cp932});
            continue;
        }
        n = NumberedSuffix(onDisk, base);
        if (n >= 0) found.push_back({n, onDisk});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.number != b.number ? a.number > b.number : a.gameName < b.gameName;
    });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (auto& c : found) paths.push_back(std::string(folder) + c.gameName);
    return paths;
}
