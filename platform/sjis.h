#pragma once
// Shift-JIS (code page 932) text.
//
// Game texts stay CP932 bytes in memory exactly as stored. One character
// walker serves layout, measuring, icons, character counts and path splitting:
// a trail byte can look like 'a'..'z' or a backslash (ソ is 83 5C), so no
// code may look at single bytes of a Shift-JIS text without walking it.
//
// Conversion to UTF-8 happens only at the edges (file names, window title,
// message boxes, glyph lookup). The tables are built once from glibc iconv's
// "CP932" (not "SHIFT_JIS", which maps 0x5C to the yen sign).

#include <cstdint>
#include <string>
#include <string_view>

namespace sjis {

constexpr bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Length in bytes (1 or 2) of the character starting at text[pos]: 2 for a
// lead byte followed by a valid trail byte, otherwise 1.
constexpr size_t CharLength(std::string_view text, size_t pos) {
    if (pos + 1 < text.size() && IsLead(static_cast<uint8_t>(text[pos])) &&
        IsTrail(static_cast<uint8_t>(text[pos + 1])))
        return 2;
    return 1;
}

// Walks a text character by character.
class Walker {
public:
    explicit constexpr Walker(std::string_view text) : m_text(text) {}
    constexpr bool Done() const { return m_pos >= m_text.size(); }
    constexpr size_t Pos() const { return m_pos; }
    // The current character's bytes (one or two).
    constexpr std::string_view Char() const { return m_text.substr(m_pos, CharLength(m_text, m_pos)); }
    constexpr bool IsDoubleByte() const { return CharLength(m_text, m_pos) == 2; }
    // The single byte of a one-byte character, or 0 for a double-byte one.
    constexpr uint8_t Byte() const { return IsDoubleByte() ? 0 : static_cast<uint8_t>(m_text[m_pos]); }
    constexpr void Next() { m_pos += CharLength(m_text, m_pos); }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// The longest prefix of text that is at most maxBytes long and does not end
// in the middle of a double-byte character.
size_t CutAtCharBoundary(std::string_view text, size_t maxBytes);

// CP932 -> UTF-8. Invalid bytes become U+FFFD unless ok is given, in which
// case it is set to false and the result is empty.
std::string ToUtf8(std::string_view cp932, bool* ok = nullptr);

// UTF-8 -> CP932. Characters CP932 lacks become '?' unless ok is given, in
// which case it is set to false and the result is empty.
std::string FromUtf8(std::string_view utf8, bool* ok = nullptr);

// A UTF-8 literal of the program's own as CP932 bytes, converted once and
// cached for the life of the process (the literal's address is the key).
const std::string& SJ(const char* utf8Literal);

// The Unicode code point of one CP932 character (one or two bytes), or
// 0xFFFD when the bytes are not a CP932 character.
char32_t ToCodePoint(std::string_view oneChar);

}  // namespace sjis
