/*
 * Makes printf-style text of bounded length; the other functions pass a limit to FormatBounded.
 * The limit counts the terminating zero, so 260 allows at most 259 bytes, and a formatting failure
 * gives an empty string.
 */
#include "engine/util/format.h"

#include <cstdio>
#include <vector>

#include "platform/sjis.h"

std::string FormatBounded(size_t bufferSize, const char* format, va_list args) {
    if (bufferSize == 0) return {};
    // The whole text is formatted first: cut short by the buffer alone, a
    // double-byte character could lose its trail byte and leave its lead.
    va_list copy;
    // vsnprintf uses up the list it is given, so args is kept for the second pass.
    va_copy(copy, args);
    std::vector<char> buf(bufferSize);
    int n = std::vsnprintf(buf.data(), buf.size(), format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) >= bufferSize) {
        // n leaves out the terminating zero, hence the extra byte.
        buf.resize(static_cast<size_t>(n) + 1);
        va_copy(copy, args);
        n = std::vsnprintf(buf.data(), buf.size(), format, copy);
        va_end(copy);
        if (n < 0) return {};
    }
    std::string_view text(buf.data(), std::min<size_t>(static_cast<size_t>(n), buf.size() - 1));
    return std::string(text.substr(0, sjis::CutAtCharBoundary(text, bufferSize - 1)));
}

std::string FormatBoundedF(size_t bufferSize, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatBounded(bufferSize, format, args);
    va_end(args);
    return s;
}

void Format(std::string& text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Assigned only once the result is complete, so text.c_str() may itself be an argument.
    text = FormatBounded(5120, format, args);
    va_end(args);
}

void AppendFormatLine(CheckedVector<std::string>& lines, const char* format, ...) {
    va_list args;
    va_start(args, format);
    lines.push_back(FormatBounded(260, format, args));
    va_end(args);
}
