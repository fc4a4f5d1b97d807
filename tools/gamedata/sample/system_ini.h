#pragma once
// System.ini of the sample game: the eight settings for playing it in a
// window, in CR LF lines as a Windows game folder has them, ending with the
// line "Exit" that the reader needs.

#include <string>

namespace sample {

std::string SampleSystemIni();

}  // namespace sample
