/*
 * Counts characters and edits extensions in Shift-JIS text held as plain bytes.
 */
#include "engine/util/text.h"

#include "platform/sjis.h"

int32_t CountTextChars(std::string_view text) {
    int32_t n = 0;
    for (sjis::Walker w(text); !w.Done(); w.Next()) {
        // Only a single-byte line feed is skipped, so "A\nB" counts 2.
        if (!w.IsDoubleByte() && w.Byte() == '\n') continue;
        ++n;
    }
    return n;
}

// '.' (0x2E) is never a Shift-JIS trail byte, so a plain byte search is safe.
bool ChangeExt(std::string& destination, std::string_view path, const char* ext) {
    destination.assign(path);
    size_t dot = destination.rfind('.');
    if (dot == std::string::npos) return false;
    // ext comes without its dot: "a.bmp" with "png" gives "a.png", and an empty ext leaves "a.".
    if (ext) {
        destination.resize(dot + 1);
        destination += ext;
    } else {
        destination.resize(dot);
    }
    return true;
}

bool GetExt(std::string& destination, std::string_view path) {
    size_t dot = path.rfind('.');
    // Leaves destination untouched.
    if (dot == std::string_view::npos) return false;
    destination.assign(path.substr(dot + 1));
    return true;
}
