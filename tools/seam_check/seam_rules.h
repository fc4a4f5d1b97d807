#pragma once
// The platform seam, checked over a source tree.
//
// Outside platform/ no file includes
// - a header of SDL, FluidSynth, libpng, libjpeg, libvorbis (with libogg),
//   iconv or FreeType, in any spelling (<SDL.h>, <SDL2/SDL.h>, "SDL_ttf.h",
//   #include FT_FREETYPE_H ...);
// - a POSIX or Linux system header: a header the C++ standard library does
//   not have (unistd.h, fcntl.h, sys/..., pthread.h, dlfcn.h, poll.h,
//   dirent.h ...). <signal.h> counts as one: the standard part of signals is
//   spelled <csignal>, and the C spelling is how POSIX signal handling comes
//   in. The other C headers in their .h spelling (stdio.h ...) are standard.
// and no scene folder of play/ (title/, camp/, world/, stage/, battle/)
// includes another: what scenes share lives at the top of play/.
//
// Every folder but platform/ is held to it, tests/, tools/, bench/ and fuzz/
// included: tests of platform services go through the services' own
// interfaces and test hooks. Build folders (build*) and hidden folders are
// not sources and are passed over.

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace seam {

struct Violation {
    std::string file;     // relative to the tree, '/' between folders
    int line = 0;         // 1-based
    std::string header;   // as written: <SDL2/SDL.h>, "play/camp/camp.h", FT_FREETYPE_H
    std::string what;     // what the header is and why it is refused here
    std::string instead;  // the interface to use instead
};

// The includes of one file (path relative to the tree) that cross the seam.
std::vector<Violation> CheckFile(std::string_view path, std::string_view text);
// Every C and C++ source and header of the tree, in path order.
std::vector<Violation> CheckTree(const std::filesystem::path& root);

// "file:line: #include header: what; use instead"
std::string Describe(const Violation& v);

// The check as a build step: each violation on its own line of out, and a
// last line counting them. 0 when there are none, 1 when there are, 2 when
// the tree cannot be read.
int RunCheck(const std::filesystem::path& root, std::ostream& out);

}  // namespace seam
