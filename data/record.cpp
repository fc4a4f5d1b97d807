/*
 * Moves records between memory and their file image, using the member list each record registers.
 * Every operation builds a fresh Layout of pointers into the record, then walks it: blocks and
 * strings here, tail members through the function pointers of their TailKind. Loading goes from a
 * file's bytes to a reader that carries the file's version, then into a clone of the record, which
 * replaces the target only after the whole stream has read. Saving runs the record's Repair first,
 * so it can change the live object. Numbered files are tried in turn through the same loading
 * path.
 */
#include "data/record.h"

#include <bit>
#include <cstring>

#include "data/numbered_files.h"
#include "engine/util/log.h"
#include "engine/util/text.h"
#include "platform/paths.h"
#include "platform/sjis.h"

// Blocks go between the stream and the members as raw bytes, with no per-value conversion, so a
// big-endian build would reverse every int and double.
static_assert(std::endian::native == std::endian::little,
              "record blocks are copied as little-endian bytes");

// SaveToBytes stamps DATA_VERSION on the image while the members are registered for this value, so
// the two must agree during a save or the file would be read back with the wrong layout.
int nCurrentDataVersion = DATA_VERSION;

void DataRecord::RegisterMembers(Layout& layout, int) { layout.ClearMembers(); }

bool DataRecord::ReadBase(RecordReader& r, const Layout& layout) {
    const auto& blocks = layout.Blocks();
    int32_t nBlocks = r.I32("block count");
    if (r.Failed()) return false;
    // The count is of blocks, not ints: AddInts with a count of 10 is one block. A smaller count
    // is accepted, so with 20 blocks registered and 18 stored, the last two keep the values they
    // had before the read.
    if (nBlocks > static_cast<int32_t>(blocks.size())) {
        // A newer or damaged file: the original would misread it and close.
        ReportIndexError(static_cast<long long>(blocks.size()), static_cast<long long>(blocks.size()));
        r.Fail("block count", "more blocks than this version registers");
        return false;
    }
    for (int32_t i = 0; i < nBlocks; ++i) {
        const Layout::Block& b = blocks[static_cast<size_t>(i)];
        // The length comes from the registration and not from the file, so changing a member's
        // count for an existing version shifts everything read after it.
        if (!r.Bytes(b.p, static_cast<size_t>(b.size) * static_cast<size_t>(b.count), b.name)) return false;
    }
    const auto& strings = layout.Strings();
    int32_t nStrings = r.I32("string count");
    if (r.Failed()) return false;
    // Unlike blocks, an array of strings counts once per entry: PlayData's four music names add 4
    // here.
    if (nStrings > static_cast<int32_t>(strings.size())) {
        ReportIndexError(static_cast<long long>(strings.size()), static_cast<long long>(strings.size()));
        r.Fail("string count", "more strings than this version registers");
        return false;
    }
    for (int32_t i = 0; i < nStrings; ++i) {
        const Layout::Str& s = strings[static_cast<size_t>(i)];
        if (!r.String(*s.p, s.name)) return false;
    }
    return true;
}

void DataRecord::WriteBase(RecordWriter& w, const Layout& layout) {
    w.I32(static_cast<int32_t>(layout.Blocks().size()));
    for (const auto& b : layout.Blocks()) w.Bytes(b.p, static_cast<size_t>(b.size) * static_cast<size_t>(b.count));
    w.I32(static_cast<int32_t>(layout.Strings().size()));
    for (const auto& s : layout.Strings()) {
        // The member is cut at a zero byte as well, as the stream stores it.
        size_t len = strnlen(s.p->c_str(), s.p->size());
        // Shortens the live member too, so the record in memory matches what a reload would give.
        if (len != s.p->size()) s.p->resize(len);
        w.String(*s.p);
    }
}

void DataRecord::Read(RecordReader& r) {
    Layout layout;
    RegisterMembers(layout, r.Version());
    ReadBase(r, layout);
}

void DataRecord::Write(RecordWriter& w) {
    Layout layout;
    RegisterMembers(layout, nCurrentDataVersion);
    WriteBase(w, layout);
}

void DataRecord::ReadIn(RecordReader& r, const RecordContext* context) {
    Layout layout;
    RegisterMembers(layout, r.Version());
    // A failure returns with the record partly filled and both hooks skipped; LoadFromBytes is
    // unharmed because it reads into a clone.
    if (!ReadBase(r, layout) || !layout.ReadTail(r, TailContext(context))) return;
    AfterRead(r, context);
    // AfterRead may itself fail the reader, hence the second check before Repair.
    if (!r.Failed()) Repair(context);
}

void DataRecord::WriteIn(RecordWriter& w, const RecordContext* context) {
    // Comes before any output because Repair may resize lists whose counts are about to be
    // written, as PlayData does with its item bag.
    Repair(context);
    Layout layout;
    RegisterMembers(layout, nCurrentDataVersion);
    WriteBase(w, layout);
    layout.WriteTail(w, TailContext(context));
}

void DataRecord::Visit(RecordVisitor& v) {
    Layout layout;
    RegisterMembers(layout, nCurrentDataVersion);
    for (const auto& b : layout.Blocks()) {
        // AddInts and AddDoubles register only sizes 4 and 8, so anything but 8 is an int block.
        if (b.size == 8)
            v.Doubles(b.name, static_cast<const double*>(b.p), b.count);
        else
            v.Ints(b.name, static_cast<const int32_t*>(b.p), b.count);
    }
    for (const auto& s : layout.Strings()) v.String(s.name, *s.p);
    layout.VisitTail(v);
}

bool Layout::ReadTail(RecordReader& r, const RecordContext* context) const {
    for (const TailMember& m : m_tail)
        if (!m.kind->read(r, m, context)) return false;
    return true;
}

void Layout::WriteTail(RecordWriter& w, const RecordContext* context) const {
    for (const TailMember& m : m_tail) m.kind->write(w, m, context);
}

void Layout::VisitTail(RecordVisitor& v) const {
    for (const TailMember& m : m_tail) m.kind->visit(v, m);
}

// PlayData calls this from its constructor; virtual dispatch there already reaches PlayData's own
// RegisterMembers, so its members are the ones cleared.
void DataRecord::Clear() {
    Layout layout;
    RegisterMembers(layout, nCurrentDataVersion);
    for (const auto& b : layout.Blocks())
        std::memset(b.p, 0, static_cast<size_t>(b.size) * static_cast<size_t>(b.count));
    for (const auto& s : layout.Strings()) s.p->clear();
}

void DataRecord::StripCR() {
    Layout layout;
    RegisterMembers(layout, nCurrentDataVersion);
    for (const auto& s : layout.Strings()) std::erase(*s.p, '\r');
}

bool DataRecord::LoadFromBytes(std::span<const uint8_t> bytes, bool bStripCR, std::string* error) {
    if (bytes.size() < 4) {
        if (error) *error = "offset 0: version: file ends early";
        return false;
    }
    // A reader needs the version when it is built, so this one, made with a placeholder 0, fetches
    // just that word; the real reader then starts behind it at offset 4.
    RecordReader head(bytes, 0);
    int32_t version = head.I32("version");
    RecordReader r(bytes, version, 4);
    // Cloning the present record, not a default one, is what lets members missing from an older
    // file keep their current values.
    std::unique_ptr<DataRecord> copy = CloneRecord();
    copy->Read(r);
    if (r.Failed()) {
        if (error) *error = r.Error();
        return false;
    }
    // Done on the clone before the commit. Strings inside tail records are not reached.
    if (bStripCR) copy->StripCR();
    AssignRecord(std::move(*copy));
    return true;
}

std::vector<uint8_t> DataRecord::SaveToBytes() {
    RecordWriter w;
    w.I32(DATA_VERSION);
    Write(w);
    return w.Take();
}

bool ReadDataFile(std::string_view path, std::vector<uint8_t>& bytes) {
    // A null or empty path opens the name "err", as it always did.
    auto data = platform::ReadGameFile(path.empty() ? std::string_view("err") : path);
    if (!data) return false;
    bytes = std::move(*data);
    return true;
}

void ReportDamagedFile(std::string_view path, const std::string& error) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    ReportLog("%.*s : damaged file (%s)", static_cast<int>(path.size()), path.data(), error.c_str());
}

bool WriteDataFile(std::string_view path, const std::vector<uint8_t>& bytes) {
    return platform::WriteGameFileAtomic(path.empty() ? std::string_view("err") : path, bytes);
}

bool DataRecord::LoadFile(std::string_view path, bool bStripCR) {
    std::vector<uint8_t> bytes;
    if (!ReadDataFile(path, bytes)) return false;
    std::string error;
    if (!LoadFromBytes(bytes, bStripCR, &error)) {
        ReportDamagedFile(path, error);
        return false;
    }
    return true;
}

bool DataRecord::SaveFile(std::string_view path) { return WriteDataFile(path, SaveToBytes()); }

bool DataRecord::LoadNumberedFile(std::string_view path, std::string_view ext, bool bStripCR,
                                  std::string* loadedName) {
    std::string changed;
    std::string extText(ext);
    // When the extension cannot be changed, the path is used as given. The copy in extText
    // supplies the terminating zero that ext may lack.
    if (!ChangeExt(changed, path, extText.c_str())) changed.assign(path);
    // A file that does not load (damaged, truncated) is passed over for the
    // next lower number; LoadFile has logged it.
    for (const std::string& name : ListNumberedFiles(changed))
        if (LoadFile(name, bStripCR)) {
            if (loadedName) *loadedName = name;
            return true;
        }
    return false;
}

bool ReadIntList(RecordReader& r, CheckedVector<int32_t>& list, const char* what) {
    auto n = r.Count(4, what);
    if (!n) return false;
    CheckedVector<int32_t> values(*n, 0);
    for (uint32_t i = 0; i < *n; ++i) values[i] = r.I32(what);
    // Errors inside the loop are looked for once, here, before the list is replaced, so a failed
    // read leaves the old list whole.
    if (r.Failed()) return false;
    list = std::move(values);
    return true;
}

void WriteIntList(RecordWriter& w, const CheckedVector<int32_t>& list) {
    w.I32(static_cast<int32_t>(list.size()));
    for (int32_t v : list) w.I32(v);
}

void VisitIntList(RecordVisitor& v, const char* name, const CheckedVector<int32_t>& list) {
    v.Ints(name, list.data(), static_cast<int>(list.size()));
}

namespace record_tail {
namespace {

// For an array member p points at its first list, so the result can be indexed from 0 to count -
// 1.
CheckedVector<int32_t>* IntLists(const TailMember& m) { return static_cast<CheckedVector<int32_t>*>(m.p); }

bool ReadIntLists(RecordReader& r, const TailMember& m, const RecordContext*) {
    // A single list has the default count of 1 and takes the same path. If the third list of an
    // array fails, the first two have already been replaced.
    for (int32_t i = 0; i < m.count; ++i)
        if (!ReadIntList(r, IntLists(m)[i], m.name)) return false;
    return true;
}

void WriteIntLists(RecordWriter& w, const TailMember& m, const RecordContext*) {
    for (int32_t i = 0; i < m.count; ++i) WriteIntList(w, IntLists(m)[i]);
}

void VisitOneIntList(RecordVisitor& v, const TailMember& m) { VisitIntList(v, m.name, *IntLists(m)); }

// Every list of the array under the array's name.
void VisitIntListArray(RecordVisitor& v, const TailMember& m) {
    v.BeginList(m.name, static_cast<size_t>(m.count));
    for (int32_t i = 0; i < m.count; ++i) VisitIntList(v, m.name, IntLists(m)[i]);
    v.EndList();
}

}  // namespace

// Both kinds share one stream form, since an array stores no count of its lists; they differ only
// in the dump, where an array is wrapped in a list.
const TailKind kIntList{&ReadIntLists, &WriteIntLists, &VisitOneIntList};
const TailKind kIntListArray{&ReadIntLists, &WriteIntLists, &VisitIntListArray};

}  // namespace record_tail
