#pragma once
// The kinds of record file that gamedata knows, found by file name or --kind.
// Adding a kind touches only kinds.cpp.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/record.h"

// One loaded file of any kind.
class LoadedFile {
public:
    virtual ~LoadedFile() = default;
    virtual void Visit(RecordVisitor& v) = 0;
    virtual std::vector<uint8_t> Save() = 0;
    int32_t version = 0;
};

struct FileKind {
    std::string name;  // as --kind takes it
    // True when a file of this name (the last path component) is of the kind.
    std::function<bool(const std::string& fileName)> matches;
    // Parses a whole file; null with error set when it does not load.
    std::function<std::unique_ptr<LoadedFile>(const std::vector<uint8_t>&, std::string& error)> load;
};

const std::vector<FileKind>& FileKinds();
const FileKind* FindKindByName(const std::string& name);
const FileKind* FindKindForFile(const std::string& fileName);

// Loads what the kinds' validation reads (System.dat and the tables before
// the file's own) from a game folder; false when the folder has no System.dat.
bool LoadGameContext(const std::string& gameDir, const std::string& forKind);

// Adapters for the two file shapes.
template <class T>
std::unique_ptr<LoadedFile> LoadSingleRecord(const std::vector<uint8_t>& bytes, std::string& error) {
    struct File : LoadedFile {
        T record;
        void Visit(RecordVisitor& v) override { record.Visit(v); }
        std::vector<uint8_t> Save() override { return record.SaveToBytes(); }
    };
    auto f = std::make_unique<File>();
    if (!f->record.LoadFromBytes(bytes, false, &error)) return nullptr;
    return f;
}

// Tables are read as the game reads them (each record from the table's
// prototype, then the table's finish step) but keep their carriage returns,
// so that a round trip gives the file back.
template <class T>
std::unique_ptr<LoadedFile> LoadRecordTable(const std::vector<uint8_t>& bytes, std::string& error,
                                            const T& prototype = T{}, std::type_identity_t<TableFinish<T>> finish = nullptr) {
    struct File : LoadedFile {
        CheckedVector<T> table;
        void Visit(RecordVisitor& v) override { VisitRecordList(v, "records", table); }
        std::vector<uint8_t> Save() override { return SaveTableToBytes(table); }
    };
    auto f = std::make_unique<File>();
    if (!LoadTableFromBytes(bytes, f->table, prototype, &error, finish, false)) return nullptr;
    return f;
}
