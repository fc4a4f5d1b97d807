// Random names: one name a line in data\RandomName.txt, read as a text file
// (a carriage return before a line feed is dropped). Only lines that end in
// a line feed and hold at least one byte are counted; empty lines are passed
// over, and a last line without a line feed is never picked.
#include <string>
#include <vector>

#include "data/unit.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kRandomNameFile = "data\\RandomName.txt";
constexpr size_t kNameBytes = 16;

std::vector<uint8_t> TextModeBytes(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);
    return text;
}

// A line feed that directly follows a byte other than a line feed ends a
// counted line (one at the very start of the file does not).
bool EndsCountedLine(const std::vector<uint8_t>& text, size_t i) {
    return text[i] == '\n' && i > 0 && text[i - 1] != '\n';
}

}  // namespace

int32_t Unit::SetRandomName() {
    auto raw = platform::ReadGameFile(kRandomNameFile);
    if (!raw) return 0;
    std::vector<uint8_t> text = TextModeBytes(*raw);
    int32_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (EndsCountedLine(text, i)) ++lines;
    // No counted line: nothing to pick from, and no draw.
    if (lines == 0) return 0;
    int32_t pick = platform::Rand() % lines;
    size_t pos = 0;
    for (int32_t passed = 0; passed < pick; ++pos)
        if (EndsCountedLine(text, pos)) ++passed;
    // The name: the line's bytes up to a line feed or a zero byte; those met
    // before its first byte are skipped.
    std::string name;
    for (; pos < text.size() && name.size() <= kNameBytes; ++pos) {
        uint8_t b = text[pos];
        if (b == '\n' || b == 0) {
            if (name.empty()) continue;
            break;
        }
        name.push_back(static_cast<char>(b));
    }
    // Only zero bytes were left (the file ended inside the name).
    if (name.empty()) return 0;
    // A longer line gives its first 16 bytes, never half a double-byte character.
    if (name.size() > kNameBytes) name.resize(sjis::CutAtCharBoundary(name, kNameBytes));
    m_strName = name;
    return 1;
}
