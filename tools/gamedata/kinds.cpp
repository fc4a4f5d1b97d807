#include "tools/gamedata/kinds.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

[[maybe_unused]] std::function<bool(const std::string&)> NamedExactly(std::string name) {
    return [lower = Lower(std::move(name))](const std::string& f) { return Lower(f) == lower; };
}

}  // namespace

const std::vector<FileKind>& FileKinds() {
    static const std::vector<FileKind> kinds = {};
    return kinds;
}

const FileKind* FindKindByName(const std::string& name) {
    for (const auto& k : FileKinds())
        if (Lower(k.name) == Lower(name)) return &k;
    return nullptr;
}

const FileKind* FindKindForFile(const std::string& fileName) {
    for (const auto& k : FileKinds())
        if (k.matches(fileName)) return &k;
    return nullptr;
}

bool LoadGameContext(const std::string&, const std::string&) { return true; }
