#pragma once
// A fresh folder under the system's temporary folder, removed at the end.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes a file (creating its folders) at a path relative to the folder.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;
    void Write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) const;
    std::string Read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path m_path;
};

// A temporary folder that is the game folder for as long as it lives.
class TempGameFolder : public TempFolder {
public:
    TempGameFolder();
    ~TempGameFolder();
};
