/*
 * Moves basic values, texts and lists between memory and a binary stream in their little-endian
 * memory form. Each writer method has a reader method of the same name that takes back the same
 * bytes, and the list forms are built from a count followed by the single-value forms. The reader
 * measures the stream's end once, when it is created, and Count uses that mark to refuse sizes the
 * rest of the stream cannot hold. Every variable-length read goes through Count before it
 * allocates.
 */
#include "model/archive/ArchiveStream.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the layouts are little-endian and written as in memory");

void ArchiveWriter::Byte(bool value) {
    const std::uint8_t b = value ? 1 : 0;
    m_archive.saveBinary(&b, 1);
}

void ArchiveWriter::Int32(std::int32_t value) {
    m_archive.saveBinary(&value, sizeof value);
}

void ArchiveWriter::Float64(double value) {
    m_archive.saveBinary(&value, sizeof value);
}

// Fixed at 64 bits, so the stored width does not depend on the platform's size_t.
void ArchiveWriter::Count(std::uint64_t count) {
    m_archive.saveBinary(&count, sizeof count);
}

void ArchiveWriter::Text(const std::string& text) {
    Count(text.size());
    if (!text.empty())
        m_archive.saveBinary(text.data(), static_cast<std::streamsize>(text.size()));
}

void ArchiveWriter::WideText(const std::wstring& text) {
    // The stored form is 16-bit units, whatever the width of wchar_t.
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    for (wchar_t ch : text) {
        const auto code = static_cast<std::uint32_t>(ch);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            // Codes above 0xFFFF are split into two units: 0x1F600 gives v = 0xF600, stored as
            // 0xD83D and 0xDE00.
            const std::uint32_t v = code - 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    // Counts units, not characters, so a split character counts as 2.
    Count(units.size());
    if (!units.empty())
        m_archive.saveBinary(units.data(), static_cast<std::streamsize>(units.size() * 2));
}

// The w is left out, which makes a stored point 12 bytes long.
void ArchiveWriter::Point(const Position3D& p) {
    const float xyz[3] = {p.X(), p.Y(), p.Z()};
    m_archive.saveBinary(xyz, sizeof xyz);
}

void ArchiveWriter::Floats(const std::vector<float>& values) {
    Count(values.size());
    if (!values.empty())
        m_archive.saveBinary(values.data(), static_cast<std::streamsize>(values.size() * sizeof(float)));
}

void ArchiveWriter::Ints(const std::vector<int>& values) {
    static_assert(sizeof(int) == 4);
    Count(values.size());
    if (!values.empty())
        m_archive.saveBinary(values.data(), static_cast<std::streamsize>(values.size() * sizeof(int)));
}

void ArchiveWriter::Points(const std::vector<Position3D>& points) {
    Count(points.size());
    for (const Position3D& p : points)
        Point(p);
}

void ArchiveWriter::Texts(const std::vector<std::string>& texts) {
    Count(texts.size());
    for (const std::string& t : texts)
        Text(t);
}

void ArchiveWriter::WideTexts(const std::vector<std::wstring>& texts) {
    Count(texts.size());
    for (const std::wstring& t : texts)
        WideText(t);
}

ArchiveReader::ArchiveReader(std::istream& in) : m_in(in), m_archive(in) {
    const std::istream::pos_type here = in.tellg();
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    // Back to where the caller had the stream, since the archive may start after other data.
    in.seekg(here);
    // tellg answers -1 on failure, so a stream that cannot seek is turned away here rather than
    // giving a wrong end mark.
    if (here < 0 || end < here)
        throw ArchiveCountError("The archive's stream cannot be measured");
    m_end = static_cast<std::uint64_t>(end);
}

std::uint64_t ArchiveReader::BytesLeft() {
    const std::istream::pos_type here = m_in.tellg();
    // With no known position nothing counts as left, so Count refuses every non-zero count that
    // has a least record size.
    if (here < 0)
        return 0;
    const auto at = static_cast<std::uint64_t>(here);
    return at < m_end ? m_end - at : 0;
}

bool ArchiveReader::Byte() {
    std::uint8_t b = 0;
    m_archive.loadBinary(&b, 1);
    // Any non-zero byte reads as true, though the writer stores only 0 or 1.
    return b != 0;
}

std::int32_t ArchiveReader::Int32() {
    std::int32_t v = 0;
    m_archive.loadBinary(&v, sizeof v);
    return v;
}

double ArchiveReader::Float64() {
    double v = 0;
    m_archive.loadBinary(&v, sizeof v);
    return v;
}

// leastRecordBytes is the smallest size one record can have; 0 turns the test off. With 20 bytes
// left and records of at least 8, 20 / 8 = 2, so a count of 3 throws.
std::uint64_t ArchiveReader::Count(std::uint64_t leastRecordBytes) {
    std::uint64_t count = 0;
    m_archive.loadBinary(&count, sizeof count);
    // Division, not multiplication: a damaged count cannot overflow the test.
    if (leastRecordBytes > 0 && count > BytesLeft() / leastRecordBytes)
        throw ArchiveCountError("Count " + std::to_string(count) + " exceeds the " + std::to_string(BytesLeft()) +
                                " bytes left");
    return count;
}

std::string ArchiveReader::Text() {
    std::string text(Count(1), '\0');
    if (!text.empty())
        m_archive.loadBinary(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

std::wstring ArchiveReader::WideText() {
    std::vector<std::uint16_t> units(Count(2));
    if (!units.empty())
        m_archive.loadBinary(units.data(), static_cast<std::streamsize>(units.size() * 2));
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        // Only a first-half unit directly followed by a second-half unit is combined. A lone half,
        // also one at the very end, is kept as a character of its own.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            const std::uint32_t low = units[++i];
            text.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        } else {
            text.push_back(static_cast<wchar_t>(u));
        }
    }
    return text;
}

// Leaves w as the caller set it; the overload below starts from w = 1.
void ArchiveReader::Point(Position3D& p) {
    float xyz[3];
    m_archive.loadBinary(xyz, sizeof xyz);
    p.setX(xyz[0]);
    p.setY(xyz[1]);
    p.setZ(xyz[2]);
}

Position3D ArchiveReader::Point() {
    Position3D p(0.0f, 0.0f, 0.0f, 1.0f);
    Point(p);
    return p;
}

std::vector<float> ArchiveReader::Floats() {
    std::vector<float> values(Count(sizeof(float)));
    if (!values.empty())
        m_archive.loadBinary(values.data(), static_cast<std::streamsize>(values.size() * sizeof(float)));
    return values;
}

std::vector<int> ArchiveReader::Ints() {
    std::vector<int> values(Count(sizeof(int)));
    if (!values.empty())
        m_archive.loadBinary(values.data(), static_cast<std::streamsize>(values.size() * sizeof(int)));
    return values;
}

std::vector<Position3D> ArchiveReader::Points() {
    // kPointBytes bounds the count, so the reserve cannot ask for more points than the stream
    // could hold.
    const std::uint64_t count = Count(kPointBytes);
    std::vector<Position3D> points;
    points.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        points.push_back(Point());
    return points;
}

std::vector<std::string> ArchiveReader::Texts() {
    // An empty text still takes its count, so kCountBytes is the least size of an entry; Text then
    // checks each length again.
    const std::uint64_t count = Count(kCountBytes);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        texts.push_back(Text());
    return texts;
}

std::vector<std::wstring> ArchiveReader::WideTexts() {
    const std::uint64_t count = Count(kCountBytes);
    std::vector<std::wstring> texts;
    texts.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        texts.push_back(WideText());
    return texts;
}
