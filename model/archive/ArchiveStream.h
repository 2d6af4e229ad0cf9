#pragma once

// The building blocks of the drawing's binary layouts (project archive, group lists,
// the older project format, the project-data lists) over cereal's binary archive:
// little-endian, unsigned 64-bit counts before every text, list and map, texts as raw
// bytes, wide texts as UTF-16 code units, points as three float32 without w.
//
// Failures throw std::exception: cereal's short-read and short-write errors, and
// ArchiveCountError for a count that cannot fit in the bytes left. Every count is checked
// before anything is allocated for it, so damaged data never asks for more memory than
// the data itself could hold.

#include <cereal/archives/binary.hpp>

#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/Position3D.h"

// A count larger than the bytes left could ever hold.
class ArchiveCountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArchiveWriter {
public:
    explicit ArchiveWriter(std::ostream& out) : m_archive(out) {}

    void Byte(bool value);
    void Int32(std::int32_t value);
    void Float64(double value);
    void Count(std::uint64_t count);
    void Text(const std::string& text);
    // UTF-16 code units: characters beyond U+FFFF become surrogate pairs.
    void WideText(const std::wstring& text);
    void Point(const Position3D& p);
    void Floats(const std::vector<float>& values);
    void Ints(const std::vector<int>& values);
    void Points(const std::vector<Position3D>& points);
    void Texts(const std::vector<std::string>& texts);
    void WideTexts(const std::vector<std::wstring>& texts);

private:
    cereal::BinaryOutputArchive m_archive;
};

class ArchiveReader {
public:
    // The stream must be seekable: the bytes left bound every count.
    explicit ArchiveReader(std::istream& in);

    bool Byte();
    std::int32_t Int32();
    double Float64();
    // A count of records each taking at least leastRecordBytes; throws when that many
    // cannot fit in the bytes left.
    std::uint64_t Count(std::uint64_t leastRecordBytes);
    std::string Text();
    // A pair of surrogates becomes one character; a lone surrogate stays as its unit.
    std::wstring WideText();
    // Into an existing point: its w stays as it was.
    void Point(Position3D& p);
    // A new point (w = 1).
    Position3D Point();
    std::vector<float> Floats();
    std::vector<int> Ints();
    std::vector<Position3D> Points();
    std::vector<std::string> Texts();
    std::vector<std::wstring> WideTexts();

    std::uint64_t BytesLeft();

private:
    std::istream& m_in;
    cereal::BinaryInputArchive m_archive;
    std::uint64_t m_end = 0;
};

// Least sizes of the records that follow a count, for ArchiveReader::Count.
inline constexpr std::uint64_t kCountBytes = 8;
inline constexpr std::uint64_t kPointBytes = 12;
