#include "tools/gamedata/sample/system_ini.h"

namespace sample {

std::string SampleSystemIni() {
    // A comment after "/" must hold no "=", or the reader would take it for
    // a key, and no line may read "Exit" before the last.
    return "/ drawing: 1 Direct3D, 0 DirectDraw, 2 ask at start-up\r\n"
           "Direct3D=1\r\n"
           "Bgm=1 / music on\r\n"
           "SeVolume=0 / every effect at its own volume\r\n"
           "WindowMode=1 / in a window\r\n"
           "Bpp=0 / the desktop's colour depth\r\n"
           "FrameRate=60\r\n"
           "VSync=1\r\n"
           "TestMode=0 / no frame-rate counter\r\n"
           "Exit\r\n";
}

}  // namespace sample
