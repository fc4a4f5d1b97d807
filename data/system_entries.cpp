/*
 * Lists the stored members of two small System.dat records and fills a key record with its
 * default.
 */
#include "data/system_entries.h"

void MenuFlag::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_bEnabled", &m_bEnabled);
}

void IniKey::RegisterMembers(Layout& L, int) {
    L.ClearMembers();
    L.AddInts("m_nSpare", &m_nSpare);
    L.AddInts("m_nDefault", &m_nDefault);
    L.AddStrings("m_strKey", &m_strKey);
    L.AddStrings("m_strSpare", &m_strSpare);
}

void IniKey::Set(const std::string& key, int32_t nDefault) {
    m_strKey = key;
    m_nDefault = nDefault;
    // m_strSpare keeps its old text.
    m_nSpare = 0;
}
