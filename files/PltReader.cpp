/*
 * Turns HP-GL plotter text into contours in millimetres. The text is loaded first, up to its first
 * NUL; ReadContours then splits it into two-letter commands and passes the known ones to
 * ProcessCommand, which updates the pen, mode and scaling state and draws through Arc, Circle and
 * MoveTo. MoveTo gathers the points of a pen-down run, and EndStroke files the run as a polyline.
 * The pen position is kept in millimetres, so relative moves and arcs divide it back into plotter
 * units. A refused command or a passed limit sets failure, and the read then delivers nothing.
 */
#include "files/PltReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// 40 plotter units make a millimetre, so a move of 1000 units is 25 mm.
constexpr double kMillimetresPerUnit = 0.025;
// Coordinates saturate here (25,000 km of plotter travel).
constexpr double kMaxCoordinate = 1e12;
// Ends the text of a label.
constexpr char kLabelTerminator = '\x03';
constexpr char kEscape = '\x1b';
constexpr double kPi = 3.14159265358979323846;
// Default and smallest chord angle of arcs and circles, degrees.
constexpr double kDefaultChordAngle = 5.0;
constexpr double kLeastChordAngle = 0.5;

// Commands that would change or add strokes in a way not read here.
bool IsRefused(char a, char b) {
    // One of these ends the whole read, whereas a command that is merely unknown is skipped.
    static constexpr const char* kRefused[] = {"PE", "AT", "RT", "EA", "ER", "RA", "RR", "EW", "WG", "BZ", "BR"};
    for (const char* r : kRefused) {
        if (r[0] == a && r[1] == b)
            return true;
    }
    return false;
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsNumberStart(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+' || c == '.';
}

// Reads the numbers of a parameter text, at most maxValues of them; each saturates instead
// of overflowing.
std::vector<double> Numbers(std::string_view text, size_t maxValues) {
    std::vector<double> values;
    size_t i = 0;
    while (i < text.size() && values.size() < maxValues) {
        // Whatever cannot start a number separates numbers, so commas, blanks and line ends all
        // serve.
        if (!IsNumberStart(text[i])) {
            ++i;
            continue;
        }
        double sign = 1.0;
        // A sign also starts a new number without a separator: "10-5" gives 10 and -5.
        if (text[i] == '-' || text[i] == '+') {
            sign = text[i] == '-' ? -1.0 : 1.0;
            ++i;
        }
        double value = 0.0;
        bool digits = false;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Clamped at every digit, so a digit string of any length stays finite.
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
        // A lone sign or point yields no value; the index has moved past it, so the loop still
        // advances.
        if (digits)
            values.push_back(sign * value);
    }
    return values;
}

}  // namespace

PltReader::PltReader(const std::string& path, const ImportLimits& readLimits) : PltReader(readLimits) {
    std::error_code error;
    // The error_code form does not throw. When the size cannot be had, the read loop below
    // enforces the limit by itself.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    // Content stays empty, which ReadContours answers with false.
    if (!file)
        return;
    bool tooLarge = !error && size > limits.fileBytes;
    if (!error && !tooLarge)
        content.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    while (file && !tooLarge) {
        file.read(buffer, sizeof buffer);
        const std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        // Tested before the append, so content never grows past the limit, even if the file is
        // longer than its reported size.
        tooLarge = content.size() + static_cast<size_t>(got) > limits.fileBytes;
        if (!tooLarge)
            content.append(buffer, static_cast<size_t>(got));
    }
    // After a read error the part already loaded is dropped, so that half a drawing is not
    // imported as a whole one.
    if (file.bad() || tooLarge)
        content.clear();
    if (tooLarge)
        failure = FileTooLargeText("PLT", limits.fileBytes);
    const size_t zero = content.find('\0');
    if (zero != std::string::npos)
        content.resize(zero);
}

PltReader PltReader::FromText(std::string_view text, const ImportLimits& readLimits) {
    PltReader reader(readLimits);
    // Cut before measuring, so text after the first NUL does not count towards the limit.
    text = text.substr(0, text.find('\0'));
    if (text.size() > readLimits.fileBytes)
        reader.failure = FileTooLargeText("PLT", readLimits.fileBytes);
    else
        reader.content = std::string(text);
    return reader;
}

// Keeps the first reason; later refusals do not replace it.
void PltReader::Refuse(std::string_view command) {
    if (failure.empty())
        failure = "The PLT file uses the HP-GL command " + std::string(command) + ", which cannot be imported.";
}

// Maps user units linearly onto P1 and P2. With P1 x 0, P2 x 4000 and a user range of 0 to 100, x
// = 50 becomes 2000. Scale has refused ranges of zero width, so the divisors are not 0.
void PltReader::ToPlotter(double& x, double& y) const {
    if (!scaling)
        return;
    x = p1[0] + (x - user[0]) * (p2[0] - p1[0]) / (user[1] - user[0]);
    y = p1[1] + (y - user[2]) * (p2[1] - p1[1]) / (user[3] - user[2]);
}

// SC xmin,xmax,ymin,ymax[,0]: user units mapped onto P1 and P2; SC alone ends scaling.
void PltReader::Scale(const std::vector<double>& values) {
    if (values.empty()) {
        scaling = false;
        return;
    }
    // A fifth value is accepted only as 0; other forms would map the units in a way ToPlotter does
    // not compute.
    if (values.size() != 4 && !(values.size() == 5 && values[4] == 0.0)) {
        Refuse("SC");
        return;
    }
    // Scaling needs P1 and P2 from the file itself, as there are no default points to fall back on
    // here.
    if (!pointsSet || values[0] == values[1] || values[2] == values[3]) {
        Refuse("SC");
        return;
    }
    for (int i = 0; i < 4; ++i)
        user[i] = values[static_cast<size_t>(i)];
    scaling = true;
}

// An arc about (cx, cy) in plotter units from the pen's position, sweep in degrees
// (positive counter-clockwise), in chords of at most the chord angle.
void PltReader::Arc(double cx, double cy, double sweep, double chord) {
    const double x0 = position.x / kMillimetresPerUnit;
    const double y0 = position.y / kMillimetresPerUnit;
    const double radius = std::hypot(x0 - cx, y0 - cy);
    // More than a full turn would only retrace the circle.
    sweep = std::clamp(sweep, -360.0, 360.0);
    // The lower bound also covers a chord angle of 0 and holds a full turn to 720 chords.
    chord = std::clamp(std::fabs(chord), kLeastChordAngle, 180.0);
    if (radius == 0.0 || sweep == 0.0)
        return;
    const double start = std::atan2(y0 - cy, x0 - cx);
    // A sweep of 92 degrees with chords of 5 rounds up to 19 steps of about 4.84 degrees, so the
    // last chord ends exactly on the sweep.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / chord)));
    for (int i = 1; i <= steps && !budget.IsOver(); ++i) {
        // Each angle is worked out from the start, so rounding errors do not add up along the arc.
        const double a = start + sweep * kPi / 180.0 * i / steps;
        MoveTo(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
}

// A circle about the pen's position, drawn with the pen down; the pen then stands at
// the centre again, up or down as before.
void PltReader::Circle(double radius, double chord) {
    const double cx = position.x / kMillimetresPerUnit;
    const double cy = position.y / kMillimetresPerUnit;
    if (!(radius != 0.0))
        return;
    const bool wasDown = penDown;
    // The pen-up move ends any stroke in progress and sets the start on the circle's right-hand
    // side, so the circle becomes a contour of its own. A chord angle of 5 gives 72 chords and 73
    // points.
    penDown = false;
    MoveTo(cx + std::fabs(radius), cy);
    penDown = true;
    Arc(cx, cy, 360.0, chord);
    penDown = false;
    // Moving with the pen up files the circle through EndStroke; a stroke drawn afterwards starts
    // at the centre.
    MoveTo(cx, cy);
    penDown = wasDown;
}

// A stroke is a pen-down run; a lone pen-up position draws nothing.
void PltReader::EndStroke() {
    // The size is tested first, so a run too short to draw is not charged to the contour budget.
    if (currentPolyline.size() >= 2 && budget.AddContours(1))
        polylines.push_back(std::move(currentPolyline));
    // Needed after the move as well, since a moved-from vector has no promised content.
    currentPolyline.clear();
}

void PltReader::MoveTo(double x, double y) {
    const ImportPoint p(x * kMillimetresPerUnit, y * kMillimetresPerUnit, 0.0);
    if (penDown) {
        // The first drawn move makes two points, the pen's position and the target; later ones
        // make one. Past the limit neither the stroke nor the position changes.
        if (!budget.AddPoints(currentPolyline.empty() ? 2 : 1))
            return;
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
    // Two values a point: no more than the budget can still take are read.
    const std::vector<double> values = Numbers(parameters, 2 * budget.PointsLeft() + 8);
    const auto at = [&values](size_t i, double absent) { return i < values.size() ? values[i] : absent; };
    if (first == 'S' && second == 'P') {
        // Numbers saturate far beyond int; the pen number is kept in range.
        pen = static_cast<int>(std::clamp(at(0, 0.0), -1e9, 1e9));
        return;
    }
    if ((first == 'I' && second == 'N') || (first == 'D' && second == 'F')) {
        // Both go back to absolute, unscaled plotting; IN also forgets P1 and P2.
        relative = false;
        scaling = false;
        pointsSet = pointsSet && first == 'D';
        return;
    }
    if (first == 'I' && second == 'P') {
        // IP alone restores the default points; scaling then needs them given again.
        pointsSet = values.size() == 4 || (values.size() == 2 && pointsSet);
        if (values.size() >= 2) {
            // With two values P2 keeps its offset from P1: P1 (0, 0) and P2 (4000, 3000) with IP
            // 100,200 give P2 (4100, 3200). P2 has to be computed before P1 is overwritten.
            p2[0] = values.size() == 4 ? values[2] : p2[0] + values[0] - p1[0];
            p2[1] = values.size() == 4 ? values[3] : p2[1] + values[1] - p1[1];
            p1[0] = values[0];
            p1[1] = values[1];
        }
        return;
    }
    if (first == 'S' && second == 'C') {
        Scale(values);
        return;
    }
    if (first == 'R' && second == 'O') {
        // Full turns and RO alone leave the drawing as it is; another angle would turn every later
        // stroke, so it is refused.
        if (std::fmod(at(0, 0.0), 360.0) != 0.0)
            Refuse("RO");
        return;
    }
    if (first == 'C' && second == 'I') {
        // The radius is in user units; with scaling on, its x scale is taken.
        double r = at(0, 0.0);
        // The factor is negative when the x axis is mirrored; Circle takes the absolute radius.
        if (scaling)
            r *= (p2[0] - p1[0]) / (user[1] - user[0]);
        Circle(r, at(1, kDefaultChordAngle));
        return;
    }
    if (first == 'A' && (second == 'A' || second == 'R')) {
        // The centre and the sweep are required; only the chord angle has a default.
        if (values.size() < 3)
            return;
        double cx = values[0];
        double cy = values[1];
        if (second == 'R') {
            // Scaling shifts as well as stretches, so the image of the origin is subtracted to
            // leave a pure offset. With users 10 to 20 on 0 to 1000, an offset of 5 maps to -500
            // and the origin to -1000, leaving 500.
            double ox = 0.0, oy = 0.0;
            ToPlotter(ox, oy);
            ToPlotter(cx, cy);
            cx += position.x / kMillimetresPerUnit - ox;
            cy += position.y / kMillimetresPerUnit - oy;
        } else {
            ToPlotter(cx, cy);
        }
        Arc(cx, cy, values[2], at(3, kDefaultChordAngle));
        return;
    }
    if (first != 'P' || (second != 'U' && second != 'D' && second != 'A' && second != 'R'))
        return;
    // PU and PD keep the absolute or relative mode, and PA and PR keep the pen, so PD after PR
    // still takes relative pairs.
    if (second == 'U')
        penDown = false;
    else if (second == 'D')
        penDown = true;
    else
        relative = second == 'R';
    // A lifted pen leaves the stroke even without a move.
    if (!penDown)
        EndStroke();
    double ox = 0.0, oy = 0.0;
    ToPlotter(ox, oy);
    // Coordinates go in pairs; an odd last value is ignored.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        double x = values[i];
        double y = values[i + 1];
        ToPlotter(x, y);
        // MoveTo updates the position on each pass, so every relative pair counts from the point
        // before it: PR 10,0,10,0 moves 20 units in all.
        if (relative) {
            x += position.x / kMillimetresPerUnit - ox;
            y += position.y / kMillimetresPerUnit - oy;
        }
        MoveTo(x, y);
    }
}

bool PltReader::ReadContours(std::vector<ImportContour>& out, double) {
    // Returns before failure is cleared, so a refusal for size set while loading is still there
    // for the caller.
    if (content.empty())
        return false;
    // Everything a former read left is reset, so the same content can be read again. P1, P2 and
    // the user range may stay, as pointsSet and scaling are what allow their use.
    budget = ImportBudget(limits);
    currentPolyline.clear();
    polylines.clear();
    penDown = false;
    position = ImportPoint(0.0, 0.0, 0.0);
    relative = false;
    scaling = false;
    pointsSet = false;
    failure.clear();
    // Commands are two letters and their parameters, up to ';', a newline or the next
    // command's letters. Labels run to their terminator; anything else is skipped.
    const std::string_view text(content);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == kEscape) {
            // Printer-language escape sequences end with an upper-case letter.
            ++i;
            // An '@' ends the sequence too. Without this skip, letters inside it could be taken
            // for commands.
            while (i < text.size() && !(text[i] >= 'A' && text[i] <= 'Z') && text[i] != '@')
                ++i;
            ++i;
            continue;
        }
        // A command needs two letters in a row; a single one is passed over.
        if (!IsLetter(text[i]) || i + 1 >= text.size() || !IsLetter(text[i + 1])) {
            ++i;
            continue;
        }
        const size_t start = i;
        const bool label = std::toupper(static_cast<unsigned char>(text[i])) == 'L' &&
                           std::toupper(static_cast<unsigned char>(text[i + 1])) == 'B';
        i += 2;
        if (label) {
            // Label text may hold letters and semicolons that look like commands, so only the
            // terminator counts. Without one, the rest of the file is label.
            const size_t end = text.find(kLabelTerminator, i);
            i = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[start])));
        const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(text[start + 1])));
        // Must name the same commands that ProcessCommand handles; one missing here never reaches
        // it.
        const bool known = (a == 'P' && (b == 'U' || b == 'D' || b == 'A' || b == 'R')) ||
                           (a == 'S' && (b == 'P' || b == 'C')) || (a == 'I' && (b == 'P' || b == 'N')) ||
                           (a == 'D' && b == 'F') || (a == 'R' && b == 'O') || (a == 'C' && b == 'I') ||
                           (a == 'A' && (b == 'A' || b == 'R'));
        if (IsRefused(a, b)) {
            const char name[] = {a, b, '\0'};
            Refuse(name);
            break;
        }
        if (!known) {
            while (i < text.size() && text[i] != ';' && !IsLetter(text[i]) && text[i] != kEscape) {
                // A quoted string may contain ';' or letters, so it is jumped as a whole; an
                // unclosed one runs to the end of the text.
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
        // Checked after every command, so an oversized drawing stops here instead of being parsed
        // to its end.
        if (budget.IsOver())
            failure = budget.Failure();
        if (!failure.empty())
            break;
    }
    // Text may end with the pen still down. Filing that last stroke can itself pass the contour
    // limit, hence the second check.
    EndStroke();
    if (budget.IsOver())
        failure = budget.Failure();
    // Nothing has been added to out yet, so a failed read leaves it as the caller passed it.
    if (polylines.empty() || !failure.empty()) {
        polylines.clear();
        return false;
    }
    for (std::vector<ImportPoint>& stroke : polylines) {
        ImportContour contour;
        // The stroke's block is handed over without copying, and SetPoints works out the length
        // and box.
        contour.SetPoints(ImportPointList(std::move(stroke)));
        out.push_back(std::move(contour));
    }
    polylines.clear();
    return !out.empty();
}
