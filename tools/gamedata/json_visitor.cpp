/*
 * Builds a JSON tree by keeping a stack of open containers. Values go into the top one, as an
 * array element or an object member; closing a container pops it and puts it into its parent, so
 * Begin and End calls must balance.
 */
#include "tools/gamedata/json_visitor.h"

#include "platform/sjis.h"

JsonVisitor::JsonVisitor() {
    m_stack.push_back(nlohmann::ordered_json::object());
    m_names.push_back("");
}

void JsonVisitor::Put(const char* name, nlohmann::ordered_json value) {
    auto& top = m_stack.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[name ? name : "?"] = std::move(value);
}

void JsonVisitor::Ints(const char* name, const int32_t* p, int count) {
    // A member named m_vec... stays an array even with one element, so its JSON type does not
    // change with its length: [5], not 5.
    if (count == 1 && std::string(name).rfind("m_vec", 0) != 0) {
        Put(name, p[0]);
        return;
    }
    Put(name, nlohmann::ordered_json(std::vector<int32_t>(p, p + count)));
}

void JsonVisitor::Doubles(const char* name, const double* p, int count) {
    if (count == 1) {
        Put(name, p[0]);
        return;
    }
    Put(name, nlohmann::ordered_json(std::vector<double>(p, p + count)));
}

void JsonVisitor::String(const char* name, const std::string& s) {
    auto& top = m_stack.back();
    std::string text = sjis::ToUtf8(s);
    // Consecutive strings of one array member (m_astrLines, m_strBgm) collect
    // into an array: two members of a record never share a name.
    if (top.is_object() && top.contains(name)) {
        // The second string turns the first into an array; a lone one stays plain text.
        if (!top[name].is_array()) top[name] = nlohmann::ordered_json::array({top[name]});
        top[name].push_back(text);
        return;
    }
    Put(name, text);
}

void JsonVisitor::BeginList(const char* name, size_t) {
    m_stack.push_back(nlohmann::ordered_json::array());
    m_names.push_back(name ? name : "");
}

void JsonVisitor::EndList() {
    // Moved out and popped before Put, which has to see the parent on top.
    auto value = std::move(m_stack.back());
    std::string name = m_names.back();
    m_stack.pop_back();
    m_names.pop_back();
    Put(name.c_str(), std::move(value));
}

void JsonVisitor::BeginRecord(const char* name) {
    m_stack.push_back(nlohmann::ordered_json::object());
    m_names.push_back(name ? name : "");
}

void JsonVisitor::EndRecord() { EndList(); }
