// The land window of the stage.
#include "data/land_data.h"
#include "engine/draw/font.h"
#include "engine/util/format.h"
#include "platform/sjis.h"

void LandData::DrawInfo(SurfaceData& dst, int32_t x, int32_t y, bool bWithMove) const {
    std::string text;
    if (bWithMove) {
        if (m_bImpassable)
            Format(text, sjis::SJ("%s   いどうふかのう\n").c_str(), m_strName.c_str());
        else
            Format(text, sjis::SJ("%s   いどうりょく-%d\n").c_str(), m_strName.c_str(),
                   m_nMoveCost);
    }
    // Without bWithMove the text is just the information. With it, the first line ends in a
    // newline, so the text is not empty and the frame appears even without information.
    text += m_strInfo;
    if (!text.empty()) Fonts[0].DrawStringInFrame(dst, x, y, 0, 0, text, 0);
}
