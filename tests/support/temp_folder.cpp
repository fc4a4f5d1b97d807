/*
 * Creates uniquely named folders under the system's temporary folder, deletes them when their
 * object dies, and reads and writes files below them as raw bytes. TempGameFolder also makes such
 * a folder the game root. It keeps the former root in a function-local static, and its destructor
 * puts that root back before the base destructor deletes the folder.
 */
#include "tests/support/temp_folder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/paths.h"

namespace {
std::filesystem::path& SavedRoot() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("game-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        // create_directory returns false when the name already exists, so the loop tries again
        // with a new random number and the next counter value.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            break;
        }
    }
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempFolder::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    auto full = m_path / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::Write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempFolder::Read(const std::filesystem::path& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TempGameFolder::TempGameFolder() {
    SavedRoot() = platform::GameFolder().Root();
    platform::SetGameRoot(Path());
}

TempGameFolder::~TempGameFolder() { platform::SetGameRoot(SavedRoot()); }
