// gamedata: inspect, check and round-trip the game's record files.
//   gamedata dump FILE [--kind K] [--game DIR]       the file as JSON
//   gamedata check FILE [--kind K] [--game DIR]      exit 0 only when it loads
//   gamedata roundtrip FILE OUT [--kind K] [--game DIR]
//   gamedata find-stage --game DIR NAME              the numbered stage file the
//                                                    game loads for a link's NAME
//   gamedata kinds                                   the kinds it knows
//   gamedata unit --game DIR --class N [--level L] [--seed S] [--scout P]
//                                                    a unit built from a class, as JSON
//   gamedata battle --game DIR --class N --enemy E ... one exchange of a battle, as JSON
//   gamedata make-sample DIR                         writes the sample game

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/gamedata/battle_command.h"
#include "tools/gamedata/find_stage.h"
#include "tools/gamedata/json_visitor.h"
#include "tools/gamedata/kinds.h"
#include "tools/gamedata/sample/make_sample.h"
#include "tools/gamedata/unit_command.h"

namespace {

// Command-line words sorted before the command is known: positional[0] is the command and what
// follows it are its operands. The number options stay as text in the order given, so a repeated
// one ends with its last value.
struct Args {
    std::vector<std::string> positional;
    std::string kind;
    std::string game;
    std::vector<std::pair<std::string, std::string>> numbers;  // --class N and the like
};

// An option missing here is not paired with its value: Parse would put both words among the
// positionals.
bool IsNumberOption(const std::string& s) {
    return s == "--class" || s == "--level" || s == "--seed" || s == "--scout";
}

// An option is taken only when a value follows it. One that ends the line becomes a positional, so
// "dump a.dat --kind" gives three positionals and leaves kind empty.
Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--kind" && i + 1 < argc)
            a.kind = argv[++i];
        else if (s == "--game" && i + 1 < argc)
            a.game = argv[++i];
        else if (IsNumberOption(s) && i + 1 < argc)
            a.numbers.emplace_back(s, argv[++i]);
        else
            a.positional.push_back(s);
    }
    return a;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: gamedata dump|check FILE [--kind K] [--game DIR]\n"
                 "       gamedata roundtrip FILE OUT [--kind K] [--game DIR]\n"
                 "       gamedata find-stage --game DIR NAME\n"
                 "       gamedata kinds\n"
                 "       gamedata unit --game DIR --class N [--level L] [--seed S] [--scout P]\n"
                 "       gamedata battle --game DIR --class N --enemy E ... (gamedata battle for more)\n"
                 "       gamedata make-sample DIR\n");
    return 2;
}

// Finds the kind, loads the game context that the kind's validation reads, then parses the file.
// Null comes with exitCode 2 when the kind is unknown and 1 when the file cannot be read or
// parsed; the message has then been printed already.
std::unique_ptr<LoadedFile> LoadArg(const Args& a, const std::string& file, int& exitCode) {
    std::string fileName = std::filesystem::path(file).filename().string();
    const FileKind* kind = a.kind.empty() ? FindKindForFile(fileName) : FindKindByName(a.kind);
    if (!kind) {
        std::fprintf(stderr, "%s: unknown kind of file (try --kind; gamedata kinds lists them)\n", file.c_str());
        exitCode = 2;
        return nullptr;
    }
    std::string gameDir = a.game;
    if (gameDir.empty()) {
        // A file inside a game folder's data\database or data\stg: that folder.
        auto p = std::filesystem::absolute(file).parent_path();
        // Tries the file's own folder and the two above it. For G/data/database/X.dat the third
        // try is G, which holds data, so G becomes the game folder. When none fits, gameDir stays
        // empty and no context is loaded.
        for (int up = 0; up < 3 && !p.empty(); ++up, p = p.parent_path())
            if (std::filesystem::exists(p / "data")) {
                gameDir = p.string();
                break;
            }
    }
    // This must come before kind->load, which checks records against what is loaded here. A
    // missing System.dat only warns, so a file can still be examined on its own.
    if (!gameDir.empty() && !LoadGameContext(gameDir, kind->name))
        std::fprintf(stderr, "%s: no data\\database\\System.dat there; checking against the built-in system data\n",
                     gameDir.c_str());
    auto bytes = platform::ReadWholeFile(file);
    if (!bytes) {
        std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
        exitCode = 1;
        return nullptr;
    }
    std::string error;
    auto loaded = kind->load(*bytes, error);
    if (!loaded) {
        std::fprintf(stderr, "%s: does not load as %s: %s\n", file.c_str(), kind->name.c_str(), error.c_str());
        exitCode = 1;
        return nullptr;
    }
    // The version is the file's first four bytes, low byte first: 01 01 00 00 gives 257. The top
    // byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 does not fit
    // an int. A shorter file keeps version 0.
    if (bytes->size() >= 4) {
        int32_t version = static_cast<int32_t>((*bytes)[0] | (*bytes)[1] << 8 | (*bytes)[2] << 16 |
                                               static_cast<uint32_t>((*bytes)[3]) << 24);
        exitCode = 0;
        loaded->version = version;
    }
    return loaded;
}

// The unit command; 2 for a usage error, 1 when the unit cannot be built.
int UnitCommand(const Args& a) {
    UnitRequest request;
    request.gameDir = a.game;
    bool haveClass = false;
    for (const auto& [option, text] : a.numbers) {
        char* end = nullptr;
        // strtoll clamps on overflow, and the clamped value lies outside both ranges below, so it
        // is refused too. The test on end refuses trailing text such as "12x"; empty text needs
        // its own test because end then points at the terminator.
        long long value = std::strtoll(text.c_str(), &end, 10);
        bool seed = option == "--seed";
        long long lo = seed ? 0 : INT32_MIN;
        long long hi = seed ? UINT32_MAX : INT32_MAX;
        if (text.empty() || *end != '\0' || value < lo || value > hi) {
            std::fprintf(stderr, "%s: not a number: %s\n", option.c_str(), text.c_str());
            return 2;
        }
        if (option == "--class") {
            request.nClass = static_cast<int32_t>(value);
            haveClass = true;
        } else if (option == "--level") {
            request.nLevel = static_cast<int32_t>(value);
        } else if (seed) {
            request.seed = static_cast<uint32_t>(value);
        } else {
            // What remains is --scout, the last name IsNumberOption accepts; a new number option
            // needs its own branch before this one.
            request.nScout = static_cast<int32_t>(value);
        }
    }
    // The class has a flag of its own, so any number given for it, 0 included, counts as given and
    // is left to BuildUnit to judge.
    if (a.game.empty() || !haveClass) return Usage();
    std::string error;
    auto json = BuildUnit(request, error);
    if (!json) {
        std::fprintf(stderr, "gamedata unit: %s\n", error.c_str());
        return 1;
    }
    std::cout << json->dump(2) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // battle gets its raw arguments before Parse runs, because Parse does not know options such as
    // --enemy and would scatter them among the positionals.
    if (argc >= 2 && std::string(argv[1]) == "battle") return RunBattleCommand({argv + 2, argv + argc});
    Args a = Parse(argc, argv);
    if (a.positional.empty()) return Usage();
    const std::string& cmd = a.positional[0];
    if (cmd == "kinds") {
        for (const auto& k : FileKinds()) std::printf("%s\n", k.name.c_str());
        return 0;
    }
    if (cmd == "unit") return UnitCommand(a);
    // The commands below all take an operand, so positional[1] can be read from here on without
    // another check.
    if (a.positional.size() < 2) return Usage();
    if (cmd == "find-stage") {
        if (a.game.empty()) return Usage();
        auto found = FindStage(a.game, a.positional[1]);
        if (!found) {
            std::fprintf(stderr, "%s: no numbered stage file loads\n", a.positional[1].c_str());
            return 1;
        }
        std::printf("%s\n", found->c_str());
        return 0;
    }
    if (cmd == "make-sample") {
        std::string error;
        if (!sample::MakeSample(a.positional[1], error)) {
            std::fprintf(stderr, "make-sample: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    int exitCode = 0;
    if (cmd == "dump") {
        auto f = LoadArg(a, a.positional[1], exitCode);
        if (!f) return exitCode;
        JsonVisitor v;
        v.Result()["version"] = f->version;
        f->Visit(v);
        std::cout << v.Result().dump(2) << "\n";
        return 0;
    }
    if (cmd == "check") {
        auto f = LoadArg(a, a.positional[1], exitCode);
        // A null result must not exit 0 even if exitCode were left at 0, hence the fallback to 1.
        return f ? 0 : (exitCode ? exitCode : 1);
    }
    if (cmd == "roundtrip") {
        if (a.positional.size() < 3) return Usage();
        auto f = LoadArg(a, a.positional[1], exitCode);
        if (!f) return exitCode;
        // The output is built in memory after a successful load, so a file that does not load
        // leaves an existing OUT untouched.
        auto out = f->Save();
        if (!platform::WriteFileAtomic(a.positional[2], out)) {
            std::fprintf(stderr, "%s: cannot be written\n", a.positional[2].c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
