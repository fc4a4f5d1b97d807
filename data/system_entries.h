#pragma once
// The small records of System.dat's lists: menu flags, attributes and
// categories, and the System.ini key table.

#include <string>

#include "data/record.h"

// One command of a menu; a command whose flag is 0 is left out of its menu.
struct MenuFlag : Record<MenuFlag> {
    int32_t m_bEnabled = 1;

    void RegisterMembers(Layout& L, int nVersion) override;
};

// An attribute (element) or a category: a name and a 16 x 16 icon number.
template <class Derived>
struct NamedIconEntry : Record<Derived> {
    std::string m_strName;
    int32_t m_nIcon = 0;

    void RegisterMembers(Layout& L, int) override {
        L.ClearMembers();
        L.AddInts("m_nIcon", &m_nIcon);
        L.AddStrings("m_strName", &m_strName);
    }
};

struct AttributeEntry : NamedIconEntry<AttributeEntry> {};
struct CategoryEntry : NamedIconEntry<CategoryEntry> {};

// One key of System.ini: its name and the default of its setting. The
// position in the list decides the setting.
struct IniKey : Record<IniKey> {
    int32_t m_nSpare = 0;  // not read by the player
    std::string m_strKey;
    int32_t m_nDefault = 0;
    std::string m_strSpare;  // not read by the player

    void RegisterMembers(Layout& L, int nVersion) override;
    void Set(const std::string& key, int32_t nDefault);
};
