/*
 * Builds plotter command text by appending to one string, cutting each coordinate down to a 32-bit
 * integer on the way. Two flags carry the pen state between calls: the pen-up flag picks the word
 * of the next move, and the chain flag makes the next chained coordinate open a pen-down list. A
 * value that does not fit sets a fault that no later write clears, so a caller can test it once,
 * after its last write.
 */
#include "cutting/PltCommandWriter.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The TB26 header's fixed last field.
constexpr int kTB26Width = 1520;

}  // namespace

bool PltCommandWriter::Truncate(double value, std::int32_t& out) {
    if (!std::isfinite(value))
        return false;
    const double t = std::trunc(value);
    // The test runs on the truncated value, so 2147483647.9 still fits as 2147483647, and it comes
    // before the cast, which is undefined for a double out of range.
    if (t < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        t > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return false;
    out = static_cast<std::int32_t>(t);
    return true;
}

std::int32_t PltCommandWriter::Checked(double value) {
    std::int32_t n = 0;
    if (!Truncate(value, n))
        inRange = false;
    return n;
}

void PltCommandWriter::WriteNumber(double value) {
    std::int32_t n = 0;
    if (!Truncate(value, n)) {
        inRange = false;
        return;
    }
    AppendInt(n);
}

void PltCommandWriter::WritePair(double x, double y, const char* between, const char* after) {
    WriteNumber(x);
    text += between;
    WriteNumber(y);
    text += after;
}

const char* PltCommandWriter::TakePenWord() {
    if (!penUp)
        return "PD";
    penUp = false;
    return "PU";
}

void PltCommandWriter::MoveTo(double x, double y) {
    text += TakePenWord();
    WritePair(x, y, ",", ";");
}

void PltCommandWriter::MoveToSpaced(double x, double y) {
    text += TakePenWord();
    WritePair(x, y, " ", " ;");
}

void PltCommandWriter::ChainTo(double x, double y, bool last) {
    // The pen-up pair leaves chain set, so the next call opens the list: after StartPath, the
    // points 0,0 then 40,0 then 40,80 as the last give "PU0,0 PD40,0,40,80 ".
    if (penUp) {
        penUp = false;
        text += "PU";
        WritePair(x, y, ",", " ");
        return;
    }
    if (chain) {
        chain = false;
        text += "PD";
    }
    WritePair(x, y, ",", last ? " " : ",");
}

void PltCommandWriter::WritePen(std::string pen, bool write) {
    if (!write)
        return;
    text += "SP";
    text += pen;
    text += ";";
}

void PltCommandWriter::WritePlateHeader(int a, int b) {
    text += "PU0,0 I";
    AppendInt(a);
    text += ",";
    AppendInt(b);
    text += " PU0,0 PD0,0,0,40 ";
}

void PltCommandWriter::WriteTB26Header(int length) {
    text += "TB26,0,";
    AppendInt(length);
    text += ",";
    AppendInt(kTB26Width);
    text += ";";
}

void PltCommandWriter::WriteText(const std::string& words) {
    text += words;
}

void PltCommandWriter::AppendInt(std::int64_t n) {
    // The longest 64-bit value is a sign and 19 digits, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text.append(digits, end);
}
