// The tail of a record's description: arrays of records and of int lists,
// lists whose elements start from a function, the hooks around the stream
// and the context that reading and writing hand down the tail.
#include "data/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/old_version.h"

namespace {

struct NamedContext : RecordContext {
    explicit NamedContext(std::string n) : name(std::move(n)) {}
    std::string name;
};

std::string NameOf(const RecordContext* context) {
    const auto* named = dynamic_cast<const NamedContext*>(context);
    return named ? named->name : "none";
}

// A record with a list of its own kind; its hooks note the context they saw.
struct Node : Record<Node> {
    int32_t m_nValue = 0;
    CheckedVector<Node> m_vecChild;
    std::string m_strHooks;  // not stored

    void RegisterMembers(Layout& L, int) override {
        L.ClearMembers();
        L.AddInts("m_nValue", &m_nValue);
        L.AddRecordList("m_vecChild", m_vecChild);
    }

protected:
    void AfterRead(RecordReader& r, const RecordContext* context) override {
        m_strHooks += "read in " + NameOf(context) + ";";
        if (m_nValue < 0) r.Fail("m_nValue", "negative");
    }
    void Repair(const RecordContext* context) override { m_strHooks += "repair in " + NameOf(context) + ";"; }
};

// A record that is the context of its own tail, as a stage is for its parts.
struct Owner : Record<Owner>, NamedContext {
    Owner() : NamedContext("owner") {}
    Node m_Node;

    void RegisterMembers(Layout& L, int) override {
        L.ClearMembers();
        L.AddRecord("m_Node", m_Node);
    }

protected:
    const RecordContext* TailContext(const RecordContext*) const override { return this; }
};

TEST(RecordTail, TheContextGoesDownTheTailToEveryHook) {
    const NamedContext outer("outer");
    Owner owner;
    owner.m_Node.m_vecChild.resize(1);
    RecordWriter w;
    owner.WriteIn(w, &outer);
    EXPECT_EQ(owner.m_Node.m_strHooks, "repair in owner;");
    EXPECT_EQ(owner.m_Node.m_vecChild[0].m_strHooks, "repair in owner;");

    Owner back;
    RecordReader r(w.Data(), DATA_VERSION);
    back.ReadIn(r, &outer);
    ASSERT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(back.m_Node.m_strHooks, "read in owner;repair in owner;");
    // A record that names no context of its own hands its own down.
    ASSERT_EQ(back.m_Node.m_vecChild.size(), 1u);
    EXPECT_EQ(back.m_Node.m_vecChild[0].m_strHooks, "read in owner;repair in owner;");

    Node alone;
    const std::vector<uint8_t> bytes = Le32({1, 4, 0, 0});
    RecordReader again(bytes, DATA_VERSION);
    alone.Read(again);
    EXPECT_EQ(alone.m_strHooks, "read in none;repair in none;");
}

TEST(RecordTail, HooksRunOnlyAfterAReadThatHeld) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* hooks;
    } cases[] = {
        {"whole", Le32({1, 4, 0, 0}), "read in none;repair in none;"},
        {"cut in the tail", Le32({1, 4, 0}), ""},
        {"failed by AfterRead", Le32({1, -4, 0, 0}), "read in none;"},
        // The child failed: neither it nor its parent is repaired.
        {"child failed", Le32({1, 4, 0, 1, 1, -1, 0, 0}), ""},
    };
    for (const Case& c : cases) {
        Node node;
        RecordReader r(c.bytes, DATA_VERSION);
        node.Read(r);
        EXPECT_EQ(node.m_strHooks, c.hooks) << c.what;
    }
}

struct Gated : Record<Gated> {
    int32_t m_nGated = 0;  // from version 200

    void RegisterMembers(Layout& L, int v) override {
        L.ClearMembers();
        if (v >= 200) L.AddInts("m_nGated", &m_nGated);
    }
};

struct Holder : Record<Holder> {
    CheckedVector<Gated> m_vecPlain;
    CheckedVector<Gated> m_vecStarted;

    void RegisterMembers(Layout& L, int) override {
        L.ClearMembers();
        L.AddRecordList("m_vecPlain", m_vecPlain);
        L.AddRecordList("m_vecStarted", m_vecStarted, [](Gated& g) { g.m_nGated = 7; });
    }
};

TEST(RecordTail, ListElementsStartFromTheirStartFunction) {
    struct Case {
        int version;
        std::vector<uint8_t> bytes;
        int32_t plain, started;
    } cases[] = {
        // An empty base stream, then one element in each list; the older
        // file's elements store no block.
        {100, Le32({0, 0, 1, 0, 0, 1, 0, 0}), 0, 7},
        {200, Le32({0, 0, 1, 1, 5, 0, 1, 1, 6, 0}), 5, 6},
    };
    for (const Case& c : cases) {
        Holder h;
        RecordReader r(c.bytes, c.version);
        h.Read(r);
        ASSERT_FALSE(r.Failed()) << r.Error();
        ASSERT_EQ(h.m_vecPlain.size(), 1u);
        ASSERT_EQ(h.m_vecStarted.size(), 1u);
        EXPECT_EQ(h.m_vecPlain[0].m_nGated, c.plain) << c.version;
        EXPECT_EQ(h.m_vecStarted[0].m_nGated, c.started) << c.version;
    }
}

struct Pair : Record<Pair> {
    int32_t m_nValue = 0;

    void RegisterMembers(Layout& L, int) override {
        L.ClearMembers();
        L.AddInts("m_nValue", &m_nValue);
    }
};

struct WithArrays : Record<WithArrays> {
    int32_t m_nHead = 0;
    Pair m_aPair[2];
    CheckedVector<int32_t> m_avecList[2];

    void RegisterMembers(Layout& L, int) override {
        L.ClearMembers();
        L.AddInts("m_nHead", &m_nHead);
        L.AddRecords("m_aPair", m_aPair);
        L.AddIntLists("m_avecList", m_avecList);
    }
};

// The dump as one line of text.
class TraceVisitor : public RecordVisitor {
public:
    void Ints(const char* name, const int32_t* p, int count) override {
        text += std::string(name) + "=";
        for (int i = 0; i < count; ++i) text += std::to_string(p[i]) + (i + 1 < count ? "," : "");
        text += " ";
    }
    void Doubles(const char*, const double*, int) override {}
    void String(const char*, const std::string&) override {}
    void BeginList(const char* name, size_t count) override {
        text += std::string(name) + "[" + std::to_string(count) + "] ";
    }
    void EndList() override { text += "] "; }
    void BeginRecord(const char* name) override { text += std::string(name ? name : "") + "{ "; }
    void EndRecord() override { text += "} "; }

    std::string text;
};

TEST(RecordTail, ArraysAreStoredOneAfterTheOtherAndDumpedAsLists) {
    WithArrays rec;
    rec.m_nHead = 9;
    rec.m_aPair[0].m_nValue = 1;
    rec.m_aPair[1].m_nValue = 2;
    rec.m_avecList[0] = {3, 4};
    RecordWriter w;
    rec.Write(w);
    EXPECT_EQ(w.Data(), Le32({1, 9, 0,  // the base stream
                              1, 1, 0, 1, 2, 0,  // the two records
                              2, 3, 4, 0}));     // the two int lists

    WithArrays back;
    RecordReader r(w.Data(), DATA_VERSION);
    back.Read(r);
    ASSERT_FALSE(r.Failed()) << r.Error();
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(back.m_aPair[1].m_nValue, 2);
    EXPECT_EQ(back.m_avecList[0], (CheckedVector<int32_t>{3, 4}));

    TraceVisitor v;
    back.Visit(v);
    EXPECT_EQ(v.text,
              "m_nHead=9 m_aPair[2] { m_nValue=1 } { m_nValue=2 } ] "
              "m_avecList[2] m_avecList=3,4 m_avecList= ] ");
}

}  // namespace
