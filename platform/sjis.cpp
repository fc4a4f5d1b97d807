/*
 * Converts between CP932 and UTF-8 through tables that iconv fills on first use and that are only
 * read afterwards. ToUtf8 steps through the bytes with Walker, looks each character up with
 * ToCodePoint and writes it with AppendUtf8. FromUtf8 goes the other way, from NextUtf8 to the
 * reverse map. SJ keeps FromUtf8's results for literals behind its own lock.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace sjis {
namespace {

// Both directions, built once from iconv by converting every one- and
// two-byte CP932 sequence.
struct Tables {
    std::array<char32_t, 256> single{};            // 0 = not a character
    std::vector<char32_t> dbl = std::vector<char32_t>(65536, 0);  // index lead<<8|trail
    std::unordered_map<char32_t, uint16_t> reverse;  // code point -> bytes (1 or 2)
};

// Decodes only the first character, which is enough for what ConvertOne returns. E3 82 BD gives
// 0x3000 + 0x80 + 0x3D = U+30BD. Empty or cut-off input gives 0, the tables' mark for no
// character.
char32_t DecodeUtf8(const std::string& s) {
    if (s.empty()) return 0;
    auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    if (b(0) < 0x80) return b(0);
    if ((b(0) & 0xE0) == 0xC0 && s.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if ((b(0) & 0xF0) == 0xE0 && s.size() >= 3)
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if ((b(0) & 0xF8) == 0xF0 && s.size() >= 4)
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return 0;
}

std::string ConvertOne(iconv_t cd, const char* in, size_t len) {
    // Resets the converter's state, so that a rejected sequence cannot affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char* inp = const_cast<char*>(in);
    char* outp = buf;
    size_t inLeft = len, outLeft = sizeof buf;
    // Input left over counts as a failure too; the caller sees either as an empty string.
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return {};
    return std::string(buf, outp);
}

const Tables& GetTables() {
    static const std::unique_ptr<Tables> tables = [] {
        auto t = std::make_unique<Tables>();
        iconv_t cd = iconv_open("UTF-8", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) return t;  // no conversion: every byte invalid
        for (int b = 0; b < 256; ++b) {
            // A lead byte means nothing alone; it is covered by the two-byte loop below.
            if (IsLead(static_cast<uint8_t>(b))) continue;
            char c = static_cast<char>(b);
            std::string u = ConvertOne(cd, &c, 1);
            if (u.empty() && b != 0) continue;
            // Byte 0 is a real character whose code point equals the empty mark, so ToCodePoint
            // has to test for it separately.
            char32_t cp = b == 0 ? 0 : DecodeUtf8(u);
            t->single[b] = cp;
            // emplace never overwrites, and the single bytes go in first, so a code point
            // reachable both ways keeps its one-byte form.
            t->reverse.emplace(cp, static_cast<uint16_t>(b));
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLead(static_cast<uint8_t>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsTrail(static_cast<uint8_t>(trail))) continue;
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                std::string u = ConvertOne(cd, in, 2);
                if (u.empty()) continue;
                char32_t cp = DecodeUtf8(u);
                // Lead 83 with trail 5C gives index 0x835C, the same value the reverse map stores.
                uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
                t->dbl[code] = cp;
                // The first (lowest) code wins: NEC and IBM duplicates map to the
                // same code point, and Windows picks the NEC row.
                t->reverse.emplace(cp, code);
            }
        }
        iconv_close(cd);
        return t;
    }();
    return *tables;
}

// The code point's size picks one to four bytes. U+3042 takes the three-byte branch: E3, then 81,
// then 82.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Next code point of a UTF-8 text; 0xFFFFFFFF for an invalid sequence.
char32_t NextUtf8(std::string_view s, size_t& pos) {
    auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t c = b(pos);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Covers a stray continuation byte and a character cut off by the end of the text. Only one
    // byte is skipped, so the loop always advances and can pick up again at the next valid lead.
    // The caller must pass pos inside the text.
    if (n == 0 || pos + n > s.size()) {
        ++pos;
        return 0xFFFFFFFF;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t i = 1; i < n; ++i) {
        if ((b(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b(pos + i) & 0x3F);
    }
    pos += n;
    return cp;
}

}  // namespace

// Walks from the start, because a byte near the cut cannot be told to be lead or trail by itself.
// For 61 83 5C and a limit of 2, the walk reaches 1, sees that 1 + 2 exceeds 2, and returns 1.
size_t CutAtCharBoundary(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t len = CharLength(text, pos);
        if (pos + len > maxBytes) break;
        pos += len;
    }
    return pos;
}

// Expects one character as Walker::Char gives it; an empty or longer view yields 0xFFFD.
char32_t ToCodePoint(std::string_view oneChar) {
    const Tables& t = GetTables();
    if (oneChar.size() == 1) {
        uint8_t b = static_cast<uint8_t>(oneChar[0]);
        return (t.single[b] != 0 || b == 0) ? t.single[b] : 0xFFFD;
    }
    if (oneChar.size() == 2) {
        uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(oneChar[0]) << 8 |
                                              static_cast<uint8_t>(oneChar[1]));
        return t.dbl[code] != 0 ? t.dbl[code] : 0xFFFD;
    }
    return 0xFFFD;
}

std::string ToUtf8(std::string_view cp932, bool* ok) {
    std::string out;
    // Two bytes usually become three. Half-width katakana grow from one byte to three, so this is
    // an estimate and the string may still grow.
    out.reserve(cp932.size() * 3 / 2);
    for (Walker w(cp932); !w.Done(); w.Next()) {
        char32_t cp = ToCodePoint(w.Char());
        if (cp == 0xFFFD) {
            if (ok) {
                *ok = false;
                return {};
            }
        }
        AppendUtf8(out, cp);
    }
    if (ok) *ok = true;
    return out;
}

std::string FromUtf8(std::string_view utf8, bool* ok) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = NextUtf8(utf8, pos);
        // The invalid mark 0xFFFFFFFF is never a key in the map, so broken UTF-8 takes the same
        // path as a character CP932 lacks. Without ok, E3 82 at the end of the text becomes two
        // question marks, one per skipped byte.
        auto it = t.reverse.find(cp);
        if (it == t.reverse.end()) {
            if (ok) {
                *ok = false;
                return {};
            }
            out += '?';
            continue;
        }
        // Codes above 0xFF are two bytes, lead first: 0x835C is written as 83 5C.
        if (it->second > 0xFF) out += static_cast<char>(it->second >> 8);
        out += static_cast<char>(it->second & 0xFF);
    }
    if (ok) *ok = true;
    return out;
}

// The key is the pointer, not the text, so the argument must be a literal or other storage that
// never changes; a reused buffer would get its first conversion back. Entries are never removed,
// so the reference stays valid after the lock is released.
const std::string& SJ(const char* utf8Literal) {
    static std::mutex lock;
    static std::unordered_map<const char*, std::unique_ptr<std::string>> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = cache[utf8Literal];
    if (!slot) slot = std::make_unique<std::string>(FromUtf8(utf8Literal));
    return *slot;
}

}  // namespace sjis
