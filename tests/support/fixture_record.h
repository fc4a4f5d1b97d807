#pragma once
// A record class that uses every kind of member the framework knows: int
// and double blocks, strings, a version-gated block and string, a nested
// record, a counted list of records and a counted list of ints. Used by the
// record tests and the record-reader fuzz target.

#include "data/record.h"

struct FixtureItem : Record<FixtureItem> {
    int32_t m_nId = 0;
    double m_dRate = 0;
    std::string m_strName;

    void RegisterMembers(Layout& L, int) override {
        L.ClearMembers();
        L.AddInts("m_nId", &m_nId);
        L.AddDoubles("m_dRate", &m_dRate);
        L.AddStrings("m_strName", &m_strName);
    }
};

struct FixtureRecord : Record<FixtureRecord> {
    int32_t m_nLevel = 0;
    int32_t m_anStats[9] = {};
    double m_dScale = 0;
    int32_t m_nGated = 0;  // from version 104
    std::string m_strTitle;
    std::string m_astrLines[2];
    std::string m_strGated;  // from version 104
    FixtureItem m_Leader;
    CheckedVector<FixtureItem> m_vecItems;
    CheckedVector<int32_t> m_vecFlags;

    FixtureRecord() {
        m_nGated = 77;  // the default a version-103 file keeps
        m_strGated = "default";
    }

    void RegisterMembers(Layout& L, int nVersion) override {
        L.ClearMembers();
        L.AddInts("m_nLevel", &m_nLevel);
        L.AddInts("m_anStats", m_anStats, 9);
        L.AddDoubles("m_dScale", &m_dScale);
        if (nVersion >= 104) L.AddInts("m_nGated", &m_nGated);
        L.AddStrings("m_strTitle", &m_strTitle);
        L.AddStrings("m_astrLines", m_astrLines, 2);
        if (nVersion >= 104) L.AddStrings("m_strGated", &m_strGated);
        L.AddRecord("m_Leader", m_Leader);
        L.AddRecordList("m_vecItems", m_vecItems);
        L.AddIntList("m_vecFlags", m_vecFlags);
    }
};
