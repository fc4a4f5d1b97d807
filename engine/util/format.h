#pragma once
// printf-style formatting into bounded buffers. A text that does not fit is
// cut at the last whole Shift-JIS character, never inside one.

#include <cstdarg>
#include <cstddef>
#include <string>

#include "engine/util/checked_vector.h"

// The formatted text as it would stand in a buffer of bufferSize bytes
// including the terminating NUL.
std::string FormatBounded(size_t bufferSize, const char* format, va_list args);
std::string FormatBoundedF(size_t bufferSize, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The printf-style text (at most 5119 bytes), assigned to text.
void Format(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The printf-style text (at most 259 bytes) appended as one more line.
void AppendFormatLine(CheckedVector<std::string>& lines, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
