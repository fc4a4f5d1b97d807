// Skill lines and skill descriptions.
#include "data/draw_sheets.h"
#include "data/globals.h"
#include "engine/draw/font.h"
#include "engine/util/text.h"

void SkillData::Draw(SurfaceData& dst, int32_t x, int32_t y, Font& font, bool bShowCost) const {
    if (m_nIndex == 0) return;
    // The category indexes the list without a test here, relying on SkillData::Validate having put
    // it in range.
    DrawSymbolIcon(dst, x, y, SysData.m_vecSkillCategory[m_nCategory].m_nIcon);
    font.Printf(dst, x + 16, y, "%s", m_strName.c_str());
    if (bShowCost) font.Printf(dst, x + 160, y, "%2d", m_nCost);
}

void SkillData::DrawInWindow(SurfaceData& dst, int32_t x, int32_t y) const {
    if (m_nIndex == 0) return;
    // The extra 16 pixels hold the icon before the name: 5 characters give a window of 96.
    Fonts[0].DrawFrame(dst, x, y, (CountTextChars(m_strName) + 1) * 16, 16);
    Draw(dst, x, y, Fonts[0], false);
}

void SkillData::DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const {
    if (m_nIndex == 0) return;
    Font& font = Fonts[0];
    font.DrawFrame(dst, x, y, 608, 16);
    font.Printf(dst, x, y, "%s", m_strDescription.c_str());
}

void SkillSlot::DrawDescription(SurfaceData& dst, int32_t x, int32_t y) const {
    // A slot whose skill has m_nIndex 0 draws nothing, by the test in SkillData::DrawDescription.
    vecSkill[m_nSkill].DrawDescription(dst, x, y);
}
