#pragma once
// Shift-JIS text helpers and file-name extensions.

#include <cstdint>
#include <string>
#include <string_view>

// Characters of a Shift-JIS text: a lead byte with a valid trail byte is one
// character; a line feed counts as nothing; every other byte is one.
int32_t CountTextChars(std::string_view text);

// Replaces the extension after the last '.' (anywhere in the path, folders
// included) by ext, or removes the dot and extension when ext is null. False,
// with destination a plain copy, when the path has no dot.
bool ChangeExt(std::string& destination, std::string_view path, const char* ext);

// The characters after the last '.'; false when there is none.
bool GetExt(std::string& destination, std::string_view path);
