// The platform seam check: which includes it refuses where, and the check of
// a whole tree as the build runs it.
#include "tools/seam_check/seam_rules.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_folder.h"

namespace {

// One source file given as a path and a text. Nothing is read from disk, so the path serves only
// to tell the rules which folder the file belongs to.
struct FileCase {
    const char* file;
    const char* text;
    const char* refused;  // what the one violation names; null: none
};

// Takes the array by reference so that its length is deduced and no count can go out of step with
// the table. A wrong number of violations ends the whole run, because the fatal assertion returns
// from this function; the checks after it need found[0] to exist.
template <size_t N>
void ExpectRefusals(const FileCase (&cases)[N]) {
    for (const FileCase& c : cases) {
        const std::vector<seam::Violation> found = seam::CheckFile(c.file, c.text);
        if (!c.refused) {
            EXPECT_TRUE(found.empty()) << c.file << ": " << c.text << (found.empty() ? "" : seam::Describe(found[0]));
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.text;
        EXPECT_NE(found[0].what.find(c.refused), std::string::npos) << seam::Describe(found[0]);
        EXPECT_EQ(found[0].file, c.file);
        // A refusal must also say what to use instead, whichever rule it comes from.
        EXPECT_FALSE(found[0].instead.empty());
    }
}

TEST(SeamCheck, RefusesTheLibrariesAndPosixOutsidePlatform) {
    // The rules go by the include's name, with odd spacing allowed and the FreeType macro form
    // recognised. A name that merely begins like a library, such as SDLX.h, passes. The folder
    // tests/platform is not platform and gets no exception. In the last case the quote inside
    // 1'000 is a digit separator; taken as the start of a character literal, it would hide the
    // include on the next line.
    const FileCase cases[] = {
        {"engine/draw/a.cpp", "#include <SDL2/SDL.h>\n", "SDL"},
        {"engine/draw/a.cpp", "#include <SDL.h>\n", "SDL"},
        {"data/a.h", "#include \"SDL_ttf.h\"\n", "SDL"},
        {"app/a.cpp", "  #  include   <SDL3/SDL_main.h>\n", "SDL"},
        {"engine/sound/a.cpp", "#include <fluidsynth.h>\n", "FluidSynth"},
        {"engine/draw/a.cpp", "#include <png.h>\n", "libpng"},
        {"engine/draw/a.cpp", "#include <jpeglib.h>\n", "libjpeg"},
        {"engine/sound/a.cpp", "#include <vorbis/vorbisfile.h>\n", "libvorbis"},
        {"engine/sound/a.cpp", "#include <ogg/ogg.h>\n", "libvorbis"},
        {"engine/util/a.cpp", "#include <iconv.h>\n", "iconv"},
        {"engine/draw/a.cpp", "#include <ft2build.h>\n", "FreeType"},
        {"engine/draw/a.cpp", "#include FT_FREETYPE_H\n", "FreeType"},
        {"engine/util/a.cpp", "#include <unistd.h>\n", "POSIX"},
        {"engine/util/a.cpp", "#include <sys/stat.h>\n", "POSIX"},
        {"engine/util/a.cpp", "#include <sys/socket.h>\n", "POSIX"},
        {"engine/util/a.cpp", "#include <pthread.h>\n", "POSIX"},
        {"engine/util/a.cpp", "#include <dlfcn.h>\n", "POSIX"},
        {"engine/util/a.cpp", "#include <poll.h>\n", "POSIX"},
        {"engine/util/a.cpp", "#include <fcntl.h>\n", "POSIX"},
        {"app/a.cpp", "#include <signal.h>\n", "POSIX signal"},
        {"tests/platform/a_test.cpp", "#include <unistd.h>\n", "POSIX"},
        {"tools/a.cpp", "#include <dirent.h>\n", "POSIX"},
        // The standard library, its C headers and the project's own are fine.
        {"app/a.cpp", "#include <csignal>\n#include <cstdio>\n#include <stdio.h>\n#include <thread>\n", nullptr},
        {"tests/sdl/a.cpp", "#include \"platform/sdl/sdl_display.h\"\n", nullptr},
        {"engine/draw/a.cpp", "#include <SDLX.h>\n#include <paths_of_mine.h>\n", nullptr},
        // Inside platform/ everything goes.
        {"platform/sdl/a.cpp", "#include <SDL2/SDL.h>\n#include <unistd.h>\n", nullptr},
        {"platform/a.cpp", "#include <iconv.h>\n", nullptr},
        // Comments and literals are not includes.
        {"engine/a.cpp", "// #include <SDL2/SDL.h>\n", nullptr},
        {"engine/a.cpp", "/* old:\n#include <unistd.h>\n*/\n", nullptr},
        {"engine/a.cpp", "const char* s = \"#include <unistd.h>\";\n", nullptr},
        {"engine/a.cpp", "auto s = R\"(\n#include <unistd.h>\n)\";\n", nullptr},
        {"engine/a.cpp", "int n = 1'000;\n#include <unistd.h>\n", "POSIX"},
    };
    ExpectRefusals(cases);
}

TEST(SeamCheck, NamesTheLineAndTheInterfaceToUse) {
    const std::vector<seam::Violation> found =
        seam::CheckFile("engine/draw/blit.cpp", "#include <vector>\n\n#include <SDL2/SDL.h>\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(seam::Describe(found[0]),
              "engine/draw/blit.cpp:3: #include <SDL2/SDL.h>: SDL, which only platform/ includes; use the "
              "platform's services: platform/display.h, platform/input_state.h, platform/audio/output_device.h, "
              "platform/message_box.h");
}

TEST(SeamCheck, ASceneFolderNeverIncludesAnother) {
    // The folder of the including file decides. A relative path is resolved first, so
    // ../camp/shop.h seen from play/world counts as play/camp, while ./shop.h stays in its own
    // folder. A header directly under play, such as play/scene.h, belongs to no scene and is open
    // to all of them.
    const FileCase cases[] = {
        {"play/camp/camp_scene.cpp", "#include \"play/title/title_scene.h\"\n", "play/title/"},
        {"play/battle/a.cpp", "#include \"play/stage/stage_scene.h\"\n", "play/stage/"},
        {"play/world/a.cpp", "#include \"../camp/shop.h\"\n", "play/camp/"},
        {"play/camp/a.cpp", "#include \"play/camp/shop.h\"\n#include \"play/scene.h\"\n", nullptr},
        {"play/camp/a.cpp", "#include \"./shop.h\"\n", nullptr},
        // Code above the scenes may use them all.
        {"play/scene_factory.cpp", "#include \"play/title/t.h\"\n#include \"play/camp/c.h\"\n", nullptr},
        {"app/a.cpp", "#include \"play/battle/b.h\"\n", nullptr},
    };
    ExpectRefusals(cases);
}

// The check as the build runs it, over a tree written here.
TEST(SeamCheck, ATreeWithSdlOutsidePlatformFails) {
    TempFolder tree;
    tree.Write("platform/sdl/window.cpp", "#include <SDL2/SDL.h>\n");
    tree.Write("engine/draw/present.cpp", "#include \"platform/display.h\"\n");
    tree.Write("build/gen/moc.cpp", "#include <SDL2/SDL.h>\n");  // a build folder: not a source
    tree.Write(".git/hooks/x.h", "#include <unistd.h>\n");
    tree.Write("README.md", "#include <SDL2/SDL.h>\n");
    std::ostringstream clean;
    // The first run must give 0 although three files outside platform hold includes that would be
    // refused in a source: one is in a build folder, one in .git, and one is not C++ at all.
    EXPECT_EQ(seam::RunCheck(tree.Path(), clean), 0) << clean.str();

    tree.Write("engine/draw/blit.cpp", "#include <cstdint>\n#include <SDL2/SDL.h>\n");
    tree.Write("play/camp/camp.cpp", "#include \"play/stage/stage.h\"\n");
    std::ostringstream out;
    EXPECT_EQ(seam::RunCheck(tree.Path(), out), 1);
    EXPECT_NE(out.str().find("engine/draw/blit.cpp:2: #include <SDL2/SDL.h>: SDL"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("use the platform's services: platform/display.h"), std::string::npos);
    EXPECT_NE(out.str().find("play/camp/camp.cpp:1: #include \"play/stage/stage.h\""), std::string::npos);
    // The total is exactly 2, so the skipped files from the first run are still left out once
    // there is something to report.
    EXPECT_NE(out.str().find("2 include(s) cross the seam"), std::string::npos) << out.str();

    std::ostringstream missing;
    // A root that does not exist gives 2, apart from 1 for refused includes. A build started with
    // a wrong path therefore fails and is not taken for a tree without violations.
    EXPECT_EQ(seam::RunCheck(tree.Path() / "nothing", missing), 2);
}

}  // namespace
