#pragma once
// The player's own settings: System.ini (read only), the launcher's choice
// in user_data\Boot.dat and the window placement in user_data\Window.dat.

#include <cstdint>
#include <string_view>

#include "data/record.h"
#include "data/system_entries.h"

// The eight System.ini values, in key order.
struct IniSettings {
    enum Key { Direct3D, Bgm, SeVolume, WindowMode, Bpp, FrameRate, VSync, TestMode, Count };
    int32_t m_anValue[Count] = {};

    int32_t& operator[](int k) { return m_anValue[k]; }
    int32_t operator[](int k) const { return m_anValue[k]; }
};

// Value k := the default of key k of the list.
void SetIniDefaults(IniSettings& settings, CheckedVector<IniKey>& keys);

// Reads key=value lines. The file must end with a line "Exit" (or a NUL
// byte): a file that simply ends fails, and so does a key or value longer
// than 2047 characters. Keys match the list's names exactly; the later of two
// equal keys wins. path is a game path.
bool ReadIniFile(std::string_view path, IniSettings& settings, CheckedVector<IniKey>& keys);
// The same over the file's bytes.
bool ParseIniText(std::string_view text, IniSettings& settings, CheckedVector<IniKey>& keys);

struct BootSettings : Record<BootSettings> {
    int32_t m_nUseDirect3D = 1;  // 1 Direct3D, any other value DirectDraw
    int32_t m_bNoDialog = 0;     // 1: do not show the launcher again

    void RegisterMembers(Layout& L, int nVersion) override;
};

struct WindowPlacement : Record<WindowPlacement> {
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;   // of the client area
    int32_t m_nHeight = 0;
    int32_t m_bMaximized = 0;

    void RegisterMembers(Layout& L, int nVersion) override;
    void Set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maximized);

protected:
    // A read position is kept on the screen.
    void AfterRead(RecordReader& r, const RecordContext* context) override;
};

// The screen's full-screen client size that a read window position is held
// inside; the display sets it once it knows the desktop.
void SetFullScreenClientSize(int32_t width, int32_t height);

extern IniSettings IniSet;
extern BootSettings BootSet;
extern WindowPlacement WinPlace;

// The three and the full-screen size as the program's start set them
// (tests; engine/util/global_reset.h).
void ResetSettingsForTest();
