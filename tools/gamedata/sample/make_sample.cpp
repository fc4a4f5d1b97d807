/*
 * Builds a complete sample game on disk by generating every file's bytes in memory and writing
 * them through the platform's game-folder functions. MakeSample creates the target directory,
 * redirects the game root to it, creates the subfolders and then runs the writers one after
 * another. The writers share one pattern: walk a table, encode each entry and pass it to Write,
 * which reports failure through the shared error string. The redirected root is process-wide
 * state, so it is held by a scope object.
 */
#include "tools/gamedata/sample/make_sample.h"

#include <system_error>
#include <vector>

#include "platform/paths.h"
#include "platform/sjis.h"
#include "tools/gamedata/sample/bmp_writer.h"
#include "tools/gamedata/sample/music.h"
#include "tools/gamedata/sample/palette.h"
#include "tools/gamedata/sample/record_files.h"
#include "tools/gamedata/sample/sheets.h"
#include "tools/gamedata/sample/sound_effects.h"
#include "tools/gamedata/sample/system_ini.h"

namespace sample {
namespace {

// Points the resolver at the sample's folder for as long as it lives.
class GameRootScope {
public:
    // The old root is copied in the initialiser list, before SetGameRoot replaces it; read any
    // later, it would already be the new one.
    explicit GameRootScope(const std::filesystem::path& root)
        : m_previous(platform::GameFolder().Root()) {
        platform::SetGameRoot(root);
    }
    ~GameRootScope() { platform::SetGameRoot(m_previous); }
    GameRootScope(const GameRootScope&) = delete;
    GameRootScope& operator=(const GameRootScope&) = delete;

private:
    std::filesystem::path m_previous;
};

// Game paths are CP932; the table names are written in UTF-8.
bool Write(const char* utf8Path, const std::vector<uint8_t>& bytes, std::string& error) {
    bool ok = true;
    std::string path = sjis::FromUtf8(utf8Path, &ok);
    // An empty buffer counts as a failure: that is how an encoder that gave up, as OggFileOf may,
    // becomes an error message instead of a file of no bytes.
    if (!ok || bytes.empty() || !platform::WriteGameFileAtomic(path, bytes)) {
        error = std::string(utf8Path) + ": cannot be written";
        return false;
    }
    return true;
}

bool WriteBitmaps(std::string& error) {
    for (const SheetFile& sheet : SampleSheets())
        if (!Write(sheet.gamePath, EncodeBmp8(sheet.paint(), SamplePalette()), error)) return false;
    return true;
}

bool WriteSounds(std::string& error) {
    for (const SoundEffectFile& effect : SampleSoundEffects())
        if (!Write(effect.gamePath, RenderSoundEffect(effect), error)) return false;
    return true;
}

bool WriteMusic(std::string& error) {
    for (const MusicFile& music : SampleMusic()) {
        if (!Write(music.midiPath, MidiFileOf(music), error)) return false;
        if (!Write(music.oggPath, OggFileOf(music), error)) return false;
    }
    return true;
}

bool WriteSystemIni(std::string& error) {
    std::string text = SampleSystemIni();
    return Write("System.ini", std::vector<uint8_t>(text.begin(), text.end()), error);
}

}  // namespace

// Parents stand before their children, such as "bmp" before "bmp\\back", because MakeSample
// creates the folders in list order.
const std::vector<const char*>& SampleFolders() {
    static const std::vector<const char*> folders = {
        "user_data", "data",      "data\\database", "data\\stg", "data\\plt", "data\\wplt",
        "bmp",       "bmp\\back", "bmp\\convert",   "bmp\\plt",  "wave",      "wave\\SkillAndItem",
        "bgm"};
    return folders;
}

bool MakeSample(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = dir.string() + ": cannot be created";
        return false;
    }
    // Has to come before the first CreateFolder, since game paths are resolved against the root
    // set here. Its destructor restores the old root on every return below.
    GameRootScope scope(dir);
    for (const char* folder : SampleFolders())
        if (!platform::GameFolder().CreateFolder(folder)) {
            error = std::string(folder) + ": cannot be created";
            return false;
        }
    // The && chain stops at the first failure, so error names the file that caused it. Files
    // written before that stay on disk.
    return WriteBitmaps(error) && WriteSounds(error) && WriteMusic(error) &&
           WriteSystemIni(error) && WriteSampleRecords(error);
}

}  // namespace sample
