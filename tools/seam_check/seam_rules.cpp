/*
 * Walks a source tree, picks the #include lines out of its C and C++ files and reports those that
 * reach a system library from outside platform/ or join two scene folders. RunCheck calls
 * CheckTree, which gathers the paths and hands each file's text to CheckFile; that gets the
 * includes from IncludesOf and tests each one against the header tables, then against the scene
 * folders. The scan is purely lexical: conditionals are not evaluated and macros are not expanded,
 * so an include inside an #if block counts like any other. The tables are constants and the
 * functions share no changing state, so the results depend only on the tree.
 */
#include "tools/seam_check/seam_rules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace seam {
namespace {

// The two halves of a report: CheckFile appends ", which only platform/ includes" to what, and
// Describe puts "; use " before instead, so both must read well in that sentence.
struct Refusal {
    const char* what;
    const char* instead;
};

constexpr Refusal kSdl{"SDL", "the platform's services: platform/display.h, platform/input_state.h, "
                              "platform/audio/output_device.h, platform/message_box.h"};
constexpr Refusal kFluidSynth{"FluidSynth", "platform/audio/midi_sink.h"};
constexpr Refusal kPng{"libpng", "platform/image/image_file.h"};
constexpr Refusal kJpeg{"libjpeg", "platform/image/image_file.h"};
constexpr Refusal kVorbis{"libvorbis", "platform/audio/vorbis_decoder.h, platform/ogg_encode/ogg_encode.h"};
constexpr Refusal kIconv{"iconv", "platform/sjis.h"};
constexpr Refusal kFreeType{"FreeType", "platform/font/glyph_raster.h"};

// The POSIX entries differ mainly in their advice, so that a file header points at files.h and a
// thread header at thread.h.
constexpr Refusal kPosixFiles{"a POSIX header", "platform/files.h, platform/paths.h, or <filesystem>"};
constexpr Refusal kPosixThreads{"a POSIX header", "engine/util/thread.h, or <thread> and <mutex>"};
constexpr Refusal kPosixTime{"a POSIX header", "platform/clock.h, or <chrono>"};
constexpr Refusal kPosixProcess{"a POSIX header", "platform/process.h"};
constexpr Refusal kPosixSignal{"POSIX signal handling",
                               "<csignal> for the standard signal() and raise(); the rest belongs in platform/"};
constexpr Refusal kPosix{"a POSIX or Linux system header",
                         "a service of platform/ (files.h, paths.h, clock.h, process.h, env.h, machine.h ...) "
                         "or the C++ standard library"};

// Points at its Refusal so that many names share one text. The targets have static storage, which
// lets the tables be constexpr.
struct Named {
    std::string_view name;
    const Refusal* refusal;
};

// Headers by their whole name.
constexpr std::array kHeaders{
    Named{"fluidsynth.h", &kFluidSynth}, Named{"png.h", &kPng},           Named{"pngconf.h", &kPng},
    Named{"pnglibconf.h", &kPng},        Named{"jpeglib.h", &kJpeg},      Named{"jconfig.h", &kJpeg},
    Named{"jmorecfg.h", &kJpeg},         Named{"jerror.h", &kJpeg},       Named{"turbojpeg.h", &kJpeg},
    Named{"iconv.h", &kIconv},           Named{"langinfo.h", &kIconv},    Named{"ft2build.h", &kFreeType},
    Named{"unistd.h", &kPosixFiles},     Named{"fcntl.h", &kPosixFiles},  Named{"dirent.h", &kPosixFiles},
    Named{"ftw.h", &kPosixFiles},        Named{"fts.h", &kPosixFiles},    Named{"glob.h", &kPosixFiles},
    Named{"fnmatch.h", &kPosixFiles},    Named{"libgen.h", &kPosixFiles}, Named{"utime.h", &kPosixFiles},
    Named{"sys/stat.h", &kPosixFiles},   Named{"sys/file.h", &kPosixFiles},
    Named{"sys/mman.h", &kPosixFiles},   Named{"pthread.h", &kPosixThreads},
    Named{"sched.h", &kPosixThreads},    Named{"semaphore.h", &kPosixThreads},
    Named{"sys/time.h", &kPosixTime},    Named{"sys/times.h", &kPosixTime},
    Named{"spawn.h", &kPosixProcess},    Named{"sys/wait.h", &kPosixProcess},
    Named{"signal.h", &kPosixSignal},    Named{"dlfcn.h", &kPosix},       Named{"poll.h", &kPosix},
    Named{"termios.h", &kPosix},         Named{"syslog.h", &kPosix},      Named{"pwd.h", &kPosix},
    Named{"grp.h", &kPosix},             Named{"wordexp.h", &kPosix},     Named{"netdb.h", &kPosix},
    Named{"aio.h", &kPosix},             Named{"mqueue.h", &kPosix},      Named{"regex.h", &kPosix},
    Named{"strings.h", &kPosix},         Named{"utmp.h", &kPosix},        Named{"utmpx.h", &kPosix},
    Named{"nl_types.h", &kPosix},        Named{"ucontext.h", &kPosix},    Named{"execinfo.h", &kPosix},
    Named{"malloc.h", &kPosix},          Named{"alloca.h", &kPosix},      Named{"err.h", &kPosix},
    Named{"error.h", &kPosix},           Named{"endian.h", &kPosix},      Named{"byteswap.h", &kPosix},
    Named{"getopt.h", &kPosix},          Named{"link.h", &kPosix},        Named{"elf.h", &kPosix},
    Named{"mntent.h", &kPosix},          Named{"pty.h", &kPosix},         Named{"features.h", &kPosix},
    Named{"sysexits.h", &kPosix},        Named{"paths.h", &kPosix},       Named{"search.h", &kPosix},
    Named{"monetary.h", &kPosix},        Named{"ulimit.h", &kPosix},      Named{"tar.h", &kPosix},
    Named{"cpio.h", &kPosix},
};

// Headers by the folder they stand in.
constexpr std::array kFolders{
    Named{"fluidsynth", &kFluidSynth}, Named{"vorbis", &kVorbis},  Named{"ogg", &kVorbis},
    Named{"freetype", &kFreeType},     Named{"freetype2", &kFreeType}, Named{"sys", &kPosix},
    Named{"netinet", &kPosix},         Named{"arpa", &kPosix},     Named{"net", &kPosix},
    Named{"linux", &kPosix},           Named{"asm", &kPosix},      Named{"asm-generic", &kPosix},
    Named{"bits", &kPosix},            Named{"gnu", &kPosix},
};

// The size is written out and must change with the list: a sixth name would not compile, and a
// missing one would leave an empty entry.
constexpr std::array<std::string_view, 5> kScenes{"title", "camp", "world", "stage", "battle"};

// substr cuts the count to what is there, so a string shorter than the prefix compares unequal
// instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// What a header (as written between the brackets or quotes) is, when
// nothing outside platform/ may include it.
std::optional<Refusal> SystemHeader(std::string_view name) {
    // Only the first path component counts as the folder: "sys/stat.h" gives "sys". A name without
    // a slash gives an empty folder, which matches no table entry.
    const size_t slash = name.find('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash);
    // SDL.h, SDL2/..., SDL3/..., SDL_ttf.h, SDL_mixer.h ...
    if (StartsWith(name, "SDL")) {
        // The character after "SDL" decides, so "SDL_ttf.h" and "SDL2/SDL.h" match while a name
        // like "SDLoader.h" does not. A bare "SDL" is treated as if a slash followed.
        const char next = name.size() > 3 ? name[3] : '/';
        if (next == '.' || next == '_' || next == '2' || next == '3' || next == '/') return kSdl;
    }
    // A prefix test because the folder may carry a version, as in "libpng16/png.h", which the
    // whole-name table would not match.
    if (StartsWith(name, "libpng")) return kPng;
    // Whole names go before folders so that the more precise advice wins: "sys/stat.h" gets the
    // file services here, while "sys/socket.h" falls through to the general text for "sys".
    for (const Named& h : kHeaders)
        if (h.name == name) return *h.refusal;
    for (const Named& f : kFolders)
        if (f.name == folder) return *f.refusal;
    return std::nullopt;
}

// The scene folder of play/ that a tree path lies in, if any.
std::optional<std::string_view> SceneOf(std::string_view path) {
    if (!StartsWith(path, "play/")) return std::nullopt;
    // 5 is the length of "play/". For "play/camp/menu.cpp" the rest is "camp/menu.cpp" and the
    // folder "camp".
    const std::string_view rest = path.substr(5);
    const size_t slash = rest.find('/');
    // A file directly in play/ belongs to no scene, which is what lets every scene include it.
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view folder = rest.substr(0, slash);
    if (std::find(kScenes.begin(), kScenes.end(), folder) == kScenes.end()) return std::nullopt;
    // The result is a view into path, so the caller must keep those characters alive while using
    // it.
    return folder;
}

// The tree path a quoted include names from file: project headers are
// written from the tree's root; one with a "." or ".." is taken from the
// including file's folder.
std::string TreePathOf(std::string_view file, std::string_view header) {
    if (!StartsWith(header, "./") && !StartsWith(header, "../")) return std::string(header);
    // From "play/camp/menu.cpp", "../battle/hit.h" joins to "play/camp/../battle/hit.h" and
    // normalizes to "play/battle/hit.h". This works on the text alone, so the header need not
    // exist. generic_string keeps '/' as the separator, which SceneOf relies on.
    std::filesystem::path joined = std::filesystem::path(std::string(file)).parent_path() / std::string(header);
    return joined.lexically_normal().generic_string();
}

struct Include {
    int line;
    char open;  // '<', '"', or 0 for a macro
    std::string name;
};

// The #include lines of a source, passing over comments and literals.
std::vector<Include> IncludesOf(std::string_view text) {
    // One pass over the text with i as the cursor. Every branch that moves i past a newline must
    // count it in line; lineStart holds only while nothing but blanks has been seen since the last
    // newline.
    std::vector<Include> out;
    int line = 1;
    bool lineStart = true;
    size_t i = 0;
    const size_t n = text.size();
    // Moves i just past the next end marker, counting the newlines on the way. Without a marker i
    // stops at n, which also ends the main loop.
    auto skipTo = [&](std::string_view end) {
        for (; i < n; ++i) {
            if (text.substr(i, end.size()) == end) {
                i += end.size();
                return;
            }
            if (text[i] == '\n') ++line;
        }
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A '#' is a directive only as the first thing on its line; elsewhere it is an ordinary
        // character.
        if (c == '#' && lineStart) {
            size_t end = text.find('\n', i);
            if (end == std::string_view::npos) end = n;
            std::string_view directive = text.substr(i + 1, end - i - 1);
            // Blanks may stand between '#' and the word, as in "#  include".
            const size_t word = directive.find_first_not_of(" \t");
            if (word != std::string_view::npos && StartsWith(directive.substr(word), "include")) {
                // 7 is the length of "include"; the next line drops the 5 characters of "_next",
                // so #include_next is held to the same rules.
                std::string_view rest = directive.substr(word + 7);
                if (StartsWith(rest, "_next")) rest.remove_prefix(5);
                const size_t at = rest.find_first_not_of(" \t");
                if (at != std::string_view::npos) {
                    rest.remove_prefix(at);
                    const char open = rest[0];
                    if (open == '<' || open == '"') {
                        // The search starts at 1 to pass over the opening mark. In <png.h> the
                        // close is at 6, and substr(1, 5) gives "png.h". An unclosed name records
                        // nothing.
                        const size_t close = rest.find(open == '<' ? '>' : '"', 1);
                        if (close != std::string_view::npos)
                            out.push_back({line, open, std::string(rest.substr(1, close - 1))});
                    } else {
                        // A macro name ends at a blank, a carriage return or the slash of a
                        // trailing comment; with none of these it takes the rest of the line.
                        const size_t stop = rest.find_first_of(" \t/\r");
                        out.push_back({line, 0, std::string(rest.substr(0, stop))});
                    }
                }
            }
            // Stops on the newline, not after it, so that the main loop counts it and sets
            // lineStart again.
            i = end;
            continue;
        }
        lineStart = false;
        if (text.substr(i, 2) == "//") {
            i = text.find('\n', i);
            if (i == std::string_view::npos) i = n;
        } else if (text.substr(i, 2) == "/*") {
            i += 2;
            skipTo("*/");
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"') {
            // Quotes and backslashes mean nothing inside a raw string, so its own closing sequence
            // is built from the delimiter: R"x( ends at )x". This keeps #include lines in embedded
            // text from being reported.
            const size_t paren = text.find('(', i + 2);
            if (paren == std::string_view::npos) break;
            const std::string close = ")" + std::string(text.substr(i + 2, paren - i - 2)) + "\"";
            i = paren + 1;
            skipTo(close);
        } else if (c == '"' || c == '\'') {
            // A literal ends at its closing quote or, unclosed (a digit
            // separator: 1'000), at the end of the line.
            for (++i; i < n && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\' && i + 1 < n && text[i + 1] != '\n') ++i;
            // Only the closing quote is consumed; a newline is left for the main loop to count.
            if (i < n && text[i] == c) ++i;
        } else {
            ++i;
        }
    }
    return out;
}

bool IsSource(const std::filesystem::path& p) {
    // extension() keeps the dot, so the entries have it too. A name without an extension gives an
    // empty string and is no source.
    static const std::array<std::string_view, 10> kEndings{".h",   ".hh", ".hpp", ".hxx", ".inl",
                                                           ".ipp", ".c",  ".cc",  ".cpp", ".cxx"};
    const std::string ext = p.extension().string();
    return std::find(kEndings.begin(), kEndings.end(), ext) != kEndings.end();
}

}  // namespace

// The path must be relative to the tree with '/' between folders, since both rules compare its
// beginning. Each include yields at most one violation, because the header rule continues before
// the scene rule is reached.
std::vector<Violation> CheckFile(std::string_view path, std::string_view text) {
    std::vector<Violation> out;
    if (StartsWith(path, "platform/")) return out;
    const std::optional<std::string_view> scene = SceneOf(path);
    for (const Include& inc : IncludesOf(text)) {
        const std::string written = inc.open == '<'   ? "<" + inc.name + ">"
                                    : inc.open == '"' ? "\"" + inc.name + "\""
                                                      : inc.name;
        // The header behind a macro is unknown without preprocessing, so the macro's name is
        // judged instead: FT_ is FreeType's prefix, and other macros pass.
        if (inc.open == 0) {
            if (StartsWith(inc.name, "FT_"))
                out.push_back({std::string(path), inc.line, written, "FreeType, which only platform/ includes",
                               kFreeType.instead});
            continue;
        }
        // Tested for brackets and quotes alike, so "SDL.h" is refused just as <SDL.h> is.
        if (const std::optional<Refusal> r = SystemHeader(inc.name)) {
            out.push_back({std::string(path), inc.line, written, std::string(r->what) + ", which only platform/ includes",
                           r->instead});
            continue;
        }
        if (!scene || inc.open != '"') continue;
        // Kept in a named variable because other is a view into it; passing the temporary straight
        // to SceneOf would leave that view dangling.
        const std::string target = TreePathOf(path, inc.name);
        const std::optional<std::string_view> other = SceneOf(target);
        // Headers of the same scene, at the top of play/ or outside it are all allowed.
        if (other && *other != *scene)
            out.push_back({std::string(path), inc.line, written,
                           "the scene folder play/" + std::string(*other) + "/, which play/" + std::string(*scene) +
                               "/ never includes",
                           "what both scenes need, moved to the top of play/"});
    }
    return out;
}

std::vector<Violation> CheckTree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            // Hidden folders are passed over at any depth, but build* only directly under the
            // root, where depth() is 0, so a folder such as tools/build is still checked. Only the
            // descent is cancelled; the walk goes on with the next entry.
            if (StartsWith(name, ".") || (it.depth() == 0 && StartsWith(name, "build"))) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSource(it->path()))
            files.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory iteration has no specified order; sorting makes the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<Violation> out;
    for (const std::string& file : files) {
        std::ifstream in(root / file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<Violation> found = CheckFile(file, text);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

std::string Describe(const Violation& v) {
    // For example: play/camp/menu.cpp:12: #include <png.h>: libpng, which only platform/ includes;
    // use platform/image/image_file.h
    return v.file + ":" + std::to_string(v.line) + ": #include " + v.header + ": " + v.what + "; use " + v.instead;
}

int RunCheck(const std::filesystem::path& root, std::ostream& out) {
    std::error_code error;
    // The overload taking an error code returns false for a missing path instead of throwing, so
    // this case gets its own message.
    if (!std::filesystem::is_directory(root, error)) {
        out << "seam_check: " << root.string() << " is not a folder\n";
        return 2;
    }
    std::vector<Violation> found;
    try {
        // The walk can throw partway, for instance on a folder it may not open. Nothing has been
        // printed by then, so a failed run reports only the error and returns 2, never a partial
        // list.
        found = CheckTree(root);
    } catch (const std::filesystem::filesystem_error& e) {
        out << "seam_check: " << e.what() << "\n";
        return 2;
    }
    for (const Violation& v : found) out << Describe(v) << "\n";
    if (found.empty()) {
        out << "seam_check: no file crosses the platform seam or joins two scene folders\n";
        return 0;
    }
    out << "seam_check: " << found.size() << " include(s) cross the seam\n";
    return 1;
}

}  // namespace seam
