/*
 * Reads key=value text into IniSettings by each key's position in a key list, and keeps the
 * launcher's choice and the window placement as records. ReadIniFile only fetches the bytes;
 * ParseIniText does the work. Parsing writes just the keys it meets, so SetIniDefaults has to run
 * first for the others to hold their defaults. A window position that is read gets clamped to the
 * shared screen size, whose upper limit takes effect only after SetFullScreenClientSize.
 */
#include "data/settings.h"
#include "engine/util/global_order.h"
#include "engine/util/global_reset.h"

#include <atomic>
#include <climits>
#include <string>

#include "platform/paths.h"

IniSettings IniSet GAME_GLOBAL_ORDER(ORDER_SETTINGS);
BootSettings BootSet GAME_GLOBAL_ORDER(ORDER_SETTINGS);
WindowPlacement WinPlace GAME_GLOBAL_ORDER(ORDER_SETTINGS);

namespace {

constexpr size_t kMaxIniToken = 2047;
constexpr int kMaxIniLines = 10000;

// INT32_MAX until the screen size is set, so no read position is cut at the upper end before that.
std::atomic<int32_t> g_fullScreenWidth{INT32_MAX};
std::atomic<int32_t> g_fullScreenHeight{INT32_MAX};

// atoi: optional blanks and sign, then leading digits; none give 0.
int32_t AtoiLike(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Held one above INT32_MAX, so that negating it gives exactly INT32_MIN and v * 10 never
        // overflows: "-99999999999" ends as -2147483648, the same digits without the sign as
        // 2147483647.
        if (v > INT32_MAX) v = static_cast<int64_t>(INT32_MAX) + 1;  // saturate, as glibc does
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

void ResetSettingsForTest() {
    Rebuild(IniSet);
    Rebuild(BootSet);
    Rebuild(WinPlace);
    g_fullScreenWidth = INT32_MAX;
    g_fullScreenHeight = INT32_MAX;
}

namespace {
const bool g_resetRegistered = RegisterGlobalReset(ORDER_SETTINGS, ResetSettingsForTest);
}  // namespace

void SetIniDefaults(IniSettings& settings, CheckedVector<IniKey>& keys) {
    for (int k = 0; k < IniSettings::Count; ++k) settings[k] = keys.At(k).m_nDefault;
}

bool ParseIniText(std::string_view text, IniSettings& settings, CheckedVector<IniKey>& keys) {
    size_t pos = 0;
    for (int line = 0; line < kMaxIniLines; ++line) {
        // Key part: up to "=", a line feed or a NUL byte.
        std::string key;
        for (;;) {
            if (pos >= text.size()) return false;  // a file must end with "Exit"
            char c = text[pos++];
            // Blanks are dropped even inside a key, and the "\r" of a CRLF line with them, so
            // "Exit\r\n" still matches; an "Exit" without its line feed runs into the end of the
            // text and fails.
            if (c == ' ' || c == '\t' || c == '\r') continue;
            if (c == '\0') return true;
            if (c == '\n') {
                if (key == "Exit") return true;
                key.clear();
                break;
            }
            if (c == '=') break;
            key += c;
            if (key.size() > kMaxIniToken) return false;
        }
        if (key.empty() && pos > 0 && text[pos - 1] == '\n') continue;  // a line without "="
        // Value part: up to a blank, a tab, "/", a line feed, a NUL or the end;
        // the rest of the line is read as the next line's key.
        std::string value;
        // With "Bpp=32 // x" the value is "32", and "//x" becomes a key without "=", which is
        // dropped. With "Bpp= 32" the blank ends the value at once, and the empty value reads as
        // 0.
        while (pos < text.size()) {
            char c = text[pos++];
            if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0') break;
            value += c;
            if (value.size() > kMaxIniToken) return false;
        }
        for (int k = 0; k < keys.Size(); ++k) {
            if (keys[k].m_strKey != key) continue;
            if (k < IniSettings::Count) settings[k] = AtoiLike(value);
            break;
        }
    }
    // Reached after 10000 turns without "Exit"; a line with text behind its value takes two turns.
    return true;
}

bool ReadIniFile(std::string_view path, IniSettings& settings, CheckedVector<IniKey>& keys) {
    auto bytes = platform::ReadGameFile(path);
    if (!bytes) return false;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return ParseIniText(text, settings, keys);
}

void BootSettings::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nUseDirect3D", &m_nUseDirect3D);
    L.AddInts("m_bNoDialog", &m_bNoDialog);
}

void WindowPlacement::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nX", &m_nX);
    L.AddInts("m_nY", &m_nY);
    L.AddInts("m_nWidth", &m_nWidth);
    L.AddInts("m_nHeight", &m_nHeight);
    L.AddInts("m_bMaximized", &m_bMaximized);
}

void WindowPlacement::AfterRead(RecordReader&, const RecordContext*) {
    // Only the position is held inside the screen; width and height stay as read.
    const int32_t cx = g_fullScreenWidth, cy = g_fullScreenHeight;
    m_nX = m_nX < 0 ? 0 : m_nX > cx ? cx : m_nX;
    m_nY = m_nY < 0 ? 0 : m_nY > cy ? cy : m_nY;
}

void WindowPlacement::Set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maximized) {
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_bMaximized = maximized;
}

void SetFullScreenClientSize(int32_t width, int32_t height) {
    g_fullScreenWidth = width;
    g_fullScreenHeight = height;
}
