#pragma once
// Turns a record into JSON: members by their names in the code, strings as
// UTF-8, lists as arrays.

#include <nlohmann/json.hpp>
#include <vector>

#include "data/record.h"

class JsonVisitor : public RecordVisitor {
public:
    JsonVisitor();
    void Ints(const char* name, const int32_t* p, int count) override;
    void Doubles(const char* name, const double* p, int count) override;
    void String(const char* name, const std::string& s) override;
    void BeginList(const char* name, size_t count) override;
    void EndList() override;
    void BeginRecord(const char* name) override;
    void EndRecord() override;

    // The dump: the record's members at the top level. Only valid between
    // calls (the stack may move while a record is visited).
    nlohmann::ordered_json& Result() { return m_stack.front(); }

private:
    void Put(const char* name, nlohmann::ordered_json value);

    std::vector<nlohmann::ordered_json> m_stack;  // the dump, then the open records and lists
    std::vector<std::string> m_names;             // their names (empty in a list)
};
