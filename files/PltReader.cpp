#include "files/PltReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

constexpr double kMillimetresPerUnit = 0.025;
// Coordinates saturate here (25,000 km of plotter travel).
constexpr double kMaxCoordinate = 1e12;
// Ends the text of a label.
constexpr char kLabelTerminator = '\x03';
constexpr char kEscape = '\x1b';

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsNumberStart(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+' || c == '.';
}

// Reads the numbers of a parameter text; each saturates instead of overflowing.
std::vector<double> Numbers(std::string_view text) {
    std::vector<double> values;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsNumberStart(text[i])) {
            ++i;
            continue;
        }
        double sign = 1.0;
        if (text[i] == '-' || text[i] == '+') {
            sign = text[i] == '-' ? -1.0 : 1.0;
            ++i;
        }
        double value = 0.0;
        bool digits = false;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = std::min(value * 10.0 + (text[i] - '0'), kMaxCoordinate);
            digits = true;
            ++i;
        }
        if (i < text.size() && text[i] == '.') {
            ++i;
            double scale = 0.1;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                value += (text[i] - '0') * scale;
                scale *= 0.1;
                digits = true;
                ++i;
            }
        }
        if (digits)
            values.push_back(sign * value);
    }
    return values;
}

}  // namespace

PltReader::PltReader(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
        content.clear();
    const size_t zero = content.find('\0');
    if (zero != std::string::npos)
        content.resize(zero);
}

PltReader PltReader::FromText(std::string_view text) {
    PltReader reader;
    reader.content = std::string(text.substr(0, text.find('\0')));
    return reader;
}

// A stroke is a pen-down run; a lone pen-up position draws nothing.
void PltReader::EndStroke() {
    if (currentPolyline.size() >= 2)
        polylines.push_back(std::move(currentPolyline));
    currentPolyline.clear();
}

void PltReader::MoveTo(double x, double y) {
    const ImportPoint p(x * kMillimetresPerUnit, y * kMillimetresPerUnit, 0.0);
    if (penDown) {
        if (currentPolyline.empty())
            currentPolyline.push_back(position);
        currentPolyline.push_back(p);
    } else {
        EndStroke();
    }
    position = p;
}

void PltReader::ProcessCommand(const char* command, size_t length) {
    if (length < 2)
        return;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(command[0])));
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(command[1])));
    const std::string_view parameters(command + 2, length - 2);
    if (first == 'S' && second == 'P') {
        const std::vector<double> values = Numbers(parameters);
        pen = values.empty() ? 0 : static_cast<int>(values.front());
        return;
    }
    if (first != 'P' || (second != 'U' && second != 'D' && second != 'A'))
        return;
    if (second == 'U')
        penDown = false;
    else if (second == 'D')
        penDown = true;
    // A lifted pen leaves the stroke even without a move.
    if (!penDown)
        EndStroke();
    const std::vector<double> values = Numbers(parameters);
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        MoveTo(values[i], values[i + 1]);
}

bool PltReader::ReadContours(std::vector<ImportContour>& out, double) {
    if (content.empty())
        return false;
    currentPolyline.clear();
    polylines.clear();
    penDown = false;
    position = ImportPoint(0.0, 0.0, 0.0);
    // Commands are two letters and their parameters, up to ';', a newline or the next
    // command's letters. Labels run to their terminator; anything else is skipped.
    const std::string_view text(content);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == kEscape) {
            // Printer-language escape sequences end with an upper-case letter.
            ++i;
            while (i < text.size() && !(text[i] >= 'A' && text[i] <= 'Z') && text[i] != '@')
                ++i;
            ++i;
            continue;
        }
        if (!IsLetter(text[i]) || i + 1 >= text.size() || !IsLetter(text[i + 1])) {
            ++i;
            continue;
        }
        const size_t start = i;
        const bool label = std::toupper(static_cast<unsigned char>(text[i])) == 'L' &&
                           std::toupper(static_cast<unsigned char>(text[i + 1])) == 'B';
        i += 2;
        if (label) {
            const size_t end = text.find(kLabelTerminator, i);
            i = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[start])));
        const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(text[start + 1])));
        const bool known = (a == 'P' && (b == 'U' || b == 'D' || b == 'A')) || (a == 'S' && b == 'P');
        if (a == 'P' && b == 'E') {
            // Encoded polylines: their bytes include letters, so only ';' ends them.
            const size_t end = text.find(';', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        if (!known) {
            while (i < text.size() && text[i] != ';' && !IsLetter(text[i]) && text[i] != kEscape) {
                if (text[i] == '"') {
                    const size_t end = text.find('"', i + 1);
                    i = end == std::string_view::npos ? text.size() : end;
                }
                ++i;
            }
            continue;
        }
        while (i < text.size() && text[i] != ';' && !IsLetter(text[i]) && text[i] != kEscape)
            ++i;
        ProcessCommand(text.data() + start, i - start);
    }
    EndStroke();
    if (polylines.empty())
        return false;
    for (const std::vector<ImportPoint>& stroke : polylines) {
        ImportContour contour;
        contour.SetPoints(ImportPointList(stroke.begin(), stroke.end()));
        out.push_back(std::move(contour));
    }
    return !out.empty();
}
