/*
 * Saves and loads drawing records, text lists and thumbnails as binary archives, in files or in
 * strings. Record lists pass through m_block: SetProjectDataList fills it and prepares the UTF-8
 * texts, SaveList writes it, OpenList reads it back and GetProjectDataList restores the wide texts
 * and copies the records out. Texts and thumbnails bypass m_block and go straight through the
 * small read and write helpers, which turn exceptions into false. Two plain text functions at the
 * end use no archive at all.
 */
#include "files/records/CProjectDataMess.h"

#include <fstream>
#include <sstream>

#include "files/records/ProjectDataRecord.h"
#include "model/archive/ArchiveStream.h"

namespace {

// id, seven texts, the area and six texts.
constexpr std::uint64_t kRecordBytes = 4 + 7 * kCountBytes + 8 + 6 * kCountBytes;

// Fixes the field order of a stored record; ReadRecord has to take the fields in the same order,
// and kRecordBytes has to be changed with them. Only these fifteen fields are stored, so counters,
// flags and share data do not survive a save. The texts come from the UTF-8 members, which
// ComputeUtf8Texts must have filled before.
void WriteRecord(ArchiveWriter& out, const ProjectDataRecord& r) {
    out.Int32(r.id);
    out.Text(r.fileNameUtf8);
    out.Text(r.typeNameUtf8);
    out.Text(r.brandUtf8);
    out.Text(r.yearUtf8);
    out.Text(r.carSysUtf8);
    out.Text(r.carTypeUtf8);
    out.Text(r.carTypeChildUtf8);
    out.Float64(r.area);
    out.Text(r.thumbnail);
    out.Text(r.remarkUtf8);
    out.Text(r.extraText);
    out.Text(r.url);
    out.Text(r.urlid);
    out.Text(r.pdrawid);
}

// Mirrors WriteRecord field by field. It fills the UTF-8 members only, so the wide texts are not
// usable until RestoreWideTexts has run.
void ReadRecord(ArchiveReader& in, ProjectDataRecord& r) {
    r.id = in.Int32();
    r.fileNameUtf8 = in.Text();
    r.typeNameUtf8 = in.Text();
    r.brandUtf8 = in.Text();
    r.yearUtf8 = in.Text();
    r.carSysUtf8 = in.Text();
    r.carTypeUtf8 = in.Text();
    r.carTypeChildUtf8 = in.Text();
    r.area = in.Float64();
    r.thumbnail = in.Text();
    r.remarkUtf8 = in.Text();
    r.extraText = in.Text();
    r.url = in.Text();
    r.urlid = in.Text();
    r.pdrawid = in.Text();
}

std::stringstream BinaryStringStream() {
    return std::stringstream(std::ios::in | std::ios::out | std::ios::binary);
}

// Runs write over a binary output file; false on any error.
template <typename Write> bool WriteFile(const std::string& path, Write write) {
    try {
        std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        ArchiveWriter out(file);
        write(out);
        // Flushed before the state is tested, so that an error in writing the buffered bytes still
        // turns the result to false.
        file.flush();
        return static_cast<bool>(file);
    } catch (const std::exception&) {
        return false;
    }
}

// Runs write over a memory stream. data is assigned only after write has finished, so a failure
// inside it leaves the old content in place.
template <typename Write> bool WriteString(std::string& data, Write write) {
    try {
        std::stringstream stream = BinaryStringStream();
        {
            ArchiveWriter out(stream);
            write(out);
        }
        data = stream.str();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs read over the stream and turns a thrown std::exception into false. What read had already
// stored by then stays stored, which is why the text and thumbnail readers below fill a local
// value first.
template <typename Read> bool ReadStream(std::istream& stream, Read read) {
    try {
        ArchiveReader in(stream);
        read(in);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

template <typename Read> bool ReadFile(const std::string& path, Read read) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    return file && ReadStream(file, read);
}

template <typename Read> bool ReadString(const std::string& data, Read read) {
    std::istringstream stream(data, std::ios::in | std::ios::binary);
    return ReadStream(stream, read);
}

// Writes the two texts, the number of entries and then key and value of each entry. The map is
// walked in key order, so equal contents give the same sequence of writes.
void WriteThumbnails(ArchiveWriter& out, const std::string& first, const std::string& second,
                     const std::map<std::string, std::string>& entries) {
    out.Text(first);
    out.Text(second);
    out.Count(entries.size());
    for (const auto& [key, value] : entries) {
        out.Text(key);
        out.Text(value);
    }
}

struct Thumbnails {
    std::string first;
    std::string second;
    std::map<std::string, std::string> entries;
};

void ReadThumbnails(ArchiveReader& in, Thumbnails& t) {
    t.first = in.Text();
    t.second = in.Text();
    // An entry is two texts, hence two count fields as its least size.
    const std::uint64_t count = in.Count(2 * kCountBytes);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key = in.Text();
        std::string value = in.Text();
        // try_emplace keeps the first value when a key occurs twice.
        t.entries.try_emplace(std::move(key), std::move(value));
    }
}

// Hands the result over only when the read succeeded, so a broken archive leaves the caller's
// values alone. An archive that reads well but has no entries does replace them, and still returns
// false.
bool TakeThumbnails(bool read, Thumbnails& t, std::string& first, std::string& second,
                    std::map<std::string, std::string>& entries) {
    if (!read)
        return false;
    entries = std::move(t.entries);
    first = std::move(t.first);
    second = std::move(t.second);
    return !entries.empty();
}

}  // namespace

// The list between two steps: set and then saved, or opened and then fetched. It lives as long as
// the object, so one call's list is still there for the next.
struct CProjectDataMess::Block {
    std::vector<ProjectDataRecord> records;
    std::string name;
};

CProjectDataMess::CProjectDataMess() : m_block(std::make_unique<Block>()) {}

// Defaulted here, after Block's definition, because destroying a unique_ptr needs the complete
// type.
CProjectDataMess::~CProjectDataMess() = default;

// Replaces the held records. An empty input is ignored and leaves the earlier list in place, and
// the held name is not touched in either case. ComputeUtf8Texts has to run on each copy, since
// WriteRecord stores the UTF-8 texts and not the wide ones.
void CProjectDataMess::SetProjectDataList(const std::vector<CProjectData>& records) {
    if (records.empty())
        return;
    m_block->records.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        m_block->records[i] = ProjectDataRecord(records[i]);
        m_block->records[i].ComputeUtf8Texts();
    }
}

// Takes the records in key order and drops the keys. Loading keys them by urlid again, so a map
// comes back with the same keys only if each key equals its record's urlid.
void CProjectDataMess::SetProjectDataList(const std::string& name, const std::map<std::string, CProjectData>& records) {
    if (records.empty())
        return;
    m_block->name = name;
    m_block->records.resize(records.size());
    std::size_t i = 0;
    for (const auto& [key, record] : records) {
        m_block->records[i] = ProjectDataRecord(record);
        m_block->records[i].ComputeUtf8Texts();
        ++i;
    }
}

// Replaces records with the held list in its stored order; an empty list returns false and leaves
// records as it was.
bool CProjectDataMess::GetProjectDataList(std::vector<CProjectData>& records) {
    if (m_block->records.empty())
        return false;
    records.resize(m_block->records.size());
    for (std::size_t i = 0; i < m_block->records.size(); ++i) {
        m_block->records[i].RestoreWideTexts();
        records[i] = m_block->records[i];
    }
    return true;
}

bool CProjectDataMess::GetProjectDataList(std::string& name, std::map<std::string, CProjectData>& records) {
    if (m_block->records.empty())
        return false;
    for (ProjectDataRecord& record : m_block->records) {
        // A record without a urlid has no key to be filed under and is left out; the result is
        // still true.
        if (record.urlid.empty())
            continue;
        record.RestoreWideTexts();
        // records is not cleared first, and try_emplace never overwrites: an entry the caller
        // already has wins over a loaded one, and the first of two records with the same urlid
        // wins over the second.
        records.try_emplace(record.urlid, record);
    }
    name = m_block->name;
    return true;
}

// Writes the name, the record count and the records, the order OpenList expects. An empty list can
// be written here; the refusal of empty lists sits in SaveListToFile and SaveListToString.
bool CProjectDataMess::SaveList(std::ostream& stream) {
    try {
        ArchiveWriter out(stream);
        out.Text(m_block->name);
        out.Count(m_block->records.size());
        for (const ProjectDataRecord& record : m_block->records)
            WriteRecord(out, record);
        stream.flush();
        return static_cast<bool>(stream);
    } catch (const std::exception&) {
        return false;
    }
}

bool CProjectDataMess::OpenList(std::istream& stream) {
    return ReadStream(stream, [this](ArchiveReader& in) {
        m_block->name = in.Text();
        // The vector is sized from the stored count before the loop, which then reads exactly that
        // many records.
        m_block->records.resize(in.Count(kRecordBytes));
        for (ProjectDataRecord& record : m_block->records)
            ReadRecord(in, record);
    });
}

bool CProjectDataMess::SaveListToFile(const std::string& path) {
    // Tested before the file is opened, because trunc would wipe an existing file even with
    // nothing to save.
    if (m_block->records.empty())
        return false;
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    return file && SaveList(file);
}

bool CProjectDataMess::SaveListToString(std::string& out) {
    std::stringstream stream = BinaryStringStream();
    if (m_block->records.empty() || !SaveList(stream))
        return false;
    out = stream.str();
    return true;
}

bool CProjectDataMess::SaveProjectDataFile(const std::vector<CProjectData>& records, const std::string& path) {
    if (records.empty() || path.empty())
        return false;
    SetProjectDataList(records);
    return SaveListToFile(path);
}

bool CProjectDataMess::SaveProjectDataFile(const std::string& name, const std::map<std::string, CProjectData>& records,
                                           const std::string& path) {
    if (records.empty() || path.empty())
        return false;
    SetProjectDataList(name, records);
    return SaveListToFile(path);
}

// out is cleared first and assigned again only by a successful save, so it is empty after a
// failure.
bool CProjectDataMess::SaveProjectData2String(const std::vector<CProjectData>& records, std::string& out) {
    out.clear();
    if (records.empty())
        return false;
    SetProjectDataList(records);
    return SaveListToString(out);
}

bool CProjectDataMess::SaveProjectData2String(const std::string& name,
                                              const std::map<std::string, CProjectData>& records, std::string& out) {
    out.clear();
    if (records.empty())
        return false;
    SetProjectDataList(name, records);
    return SaveListToString(out);
}

// The chain stops at the first step that fails, so records changes only when the whole list was
// read and holds at least one record. The format is the same as for named lists: a file saved with
// a name opens here too, the name just stays in m_block.
bool CProjectDataMess::OpenProjectDataFile(const std::string& path, std::vector<CProjectData>& records) {
    if (path.empty())
        return false;
    std::ifstream file(path, std::ios::in | std::ios::binary);
    return file && OpenList(file) && GetProjectDataList(records);
}

bool CProjectDataMess::OpenProjectDataFile(const std::string& path, std::string& name,
                                           std::map<std::string, CProjectData>& records) {
    if (path.empty())
        return false;
    std::ifstream file(path, std::ios::in | std::ios::binary);
    return file && OpenList(file) && GetProjectDataList(name, records);
}

bool CProjectDataMess::OpenProjectDataByString(const std::string& data, std::vector<CProjectData>& records) {
    if (data.empty())
        return false;
    std::istringstream stream(data, std::ios::in | std::ios::binary);
    return OpenList(stream) && GetProjectDataList(records);
}

bool CProjectDataMess::OpenProjectDataByString(const std::string& data, std::string& name,
                                               std::map<std::string, CProjectData>& records) {
    if (data.empty())
        return false;
    std::istringstream stream(data, std::ios::in | std::ios::binary);
    return OpenList(stream) && GetProjectDataList(name, records);
}

bool CProjectDataMess::SaveTextDataFile(const std::vector<std::string>& texts, const std::string& path) {
    if (texts.empty() || path.empty())
        return false;
    return WriteFile(path, [&](ArchiveWriter& out) { out.Texts(texts); });
}

bool CProjectDataMess::OpenTextDataFile(const std::string& path, std::vector<std::string>& texts) {
    if (path.empty())
        return false;
    std::vector<std::string> read;
    if (!ReadFile(path, [&](ArchiveReader& in) { read = in.Texts(); }))
        return false;
    // Taken over once the whole read has succeeded. An empty list also replaces texts, though the
    // call then returns false.
    texts = std::move(read);
    return !texts.empty();
}

bool CProjectDataMess::SaveOneThumDataFile(const std::string& data, const std::string& path) {
    if (data.empty() || path.empty())
        return false;
    return WriteFile(path, [&](ArchiveWriter& out) { out.Text(data); });
}

bool CProjectDataMess::OpenOneThumDataFile(const std::string& path, std::string& data) {
    if (path.empty())
        return false;
    std::string read;
    if (!ReadFile(path, [&](ArchiveReader& in) { read = in.Text(); }))
        return false;
    data = std::move(read);
    return !data.empty();
}

// The string form of a single thumbnail is the bare bytes without an archive around them, unlike
// the file written by SaveOneThumDataFile, so both directions are a plain copy.
bool CProjectDataMess::OpenOneThumDataFileByString(const std::string& in, std::string& out) {
    if (in.empty())
        return false;
    if (&in != &out)
        out = in;
    return true;
}

bool CProjectDataMess::SaveOneThumDataFileByString(const std::string& in, std::string& out) {
    return OpenOneThumDataFileByString(in, out);
}

bool CProjectDataMess::SaveThumDataFile(const std::string& first, const std::string& second,
                                        const std::map<std::string, std::string>& entries, const std::string& path) {
    if (entries.empty() || path.empty())
        return false;
    return WriteFile(path, [&](ArchiveWriter& out) { WriteThumbnails(out, first, second, entries); });
}

bool CProjectDataMess::OpenThumDataFile(const std::string& path, std::string& first, std::string& second,
                                        std::map<std::string, std::string>& entries) {
    if (path.empty())
        return false;
    Thumbnails t;
    return TakeThumbnails(ReadFile(path, [&](ArchiveReader& in) { ReadThumbnails(in, t); }), t, first, second, entries);
}

// Writes the same layout as SaveThumDataFile, so OpenThumDataByString can also read bytes taken
// from such a file. out keeps its old content on failure.
bool CProjectDataMess::SaveThumData2String(const std::string& first, const std::string& second,
                                           const std::map<std::string, std::string>& entries, std::string& out) {
    if (entries.empty())
        return false;
    return WriteString(out, [&](ArchiveWriter& w) { WriteThumbnails(w, first, second, entries); });
}

bool CProjectDataMess::OpenThumDataByString(const std::string& data, std::string& first, std::string& second,
                                            std::map<std::string, std::string>& entries) {
    if (data.empty())
        return false;
    Thumbnails t;
    return TakeThumbnails(ReadString(data, [&](ArchiveReader& in) { ReadThumbnails(in, t); }), t, first, second,
                          entries);
}

// Writes plain text and no archive; returns 0 on success and -1 when the file cannot be opened or
// written. The stream is binary, so the line ends are made here: "a\nb" goes out as the four bytes
// a, CR, LF, b.
int CProjectDataMess::write_string_to_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file)
        return -1;
    // The text mode of the program's platform: every line feed becomes CR LF.
    std::string crlf;
    crlf.reserve(text.size());
    for (char ch : text) {
        if (ch == '\n')
            crlf.push_back('\r');
        crlf.push_back(ch);
    }
    file << crlf;
    file.flush();
    return file ? 0 : -1;
}

int CProjectDataMess::read_string_to_file(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        return -1;
    file >> text;
    return 0;
}
