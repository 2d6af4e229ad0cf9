/*
 * Turns the nesting inputs into checked values and puts the pieces in order. Texts pass through
 * ReadNestNumber, on which both the run time and the split length rest. SplitLengthOf tries a
 * number first, then a preset, then the automatic length worked out from the parts. A refused text
 * gives an empty optional, and no function keeps state between calls.
 */
#include "ui/design/NestStartChecks.h"

#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

namespace {

constexpr double kWiderThanRoll = 0.001;
constexpr double kNarrowestCut = 10.0;
// Both limits are themselves accepted, for the gap as for the split length below.
constexpr double kSmallestGap = 0.5;
constexpr double kLargestGap = 20.0;
constexpr double kShortestSplit = 500.0;
constexpr double kLongestSplit = 10000.0;
constexpr double kBigPieceArea = 500000.0;  // mm², 0.5 m²
constexpr double kSmallSide = 300.0;
constexpr double kSmallArea = 50000.0;
constexpr double kSmallRatio = 0.2;
// The automatic split length: from the largest diagonal, by the share of the larger parts.
constexpr double kFewLargeShare = 0.25;
constexpr double kLongDiagonal = 2500.0;
constexpr double kShortestAutoSplit = 5000.0;

// The text must match a preset exactly. The foot lengths are converted at 304.8 mm, so "9.84ft"
// gives 2999.232, slightly less than "3m".
const std::array<std::pair<const wchar_t*, double>, 8> kPresets = {{
    {L"3m", 3000.0},
    {L"3.5m", 3500.0},
    {L"4m", 4000.0},
    {L"5m", 5000.0},
    {L"9.84ft", 9.84 * 304.8},
    {L"11.84ft", 11.84 * 304.8},
    {L"13.12ft", 13.12 * 304.8},
    {L"16.4ft", 16.4 * 304.8},
}};

}  // namespace

std::optional<float> ReadNestNumber(const std::wstring& text) {
    if (text.empty())
        return std::nullopt;
    const std::string utf8 = UnicodeToUtf8(text);
    if (!IsNumber(utf8))
        return std::nullopt;
    const double value = std::strtod(utf8.c_str(), nullptr);
    // The range is checked before the cast, because a finite double beyond the float range, such
    // as 1e39, has no defined conversion to float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::optional<int> ReadWholeSeconds(const std::wstring& text) {
    const std::optional<float> value = ReadNestNumber(text);
    if (!value)
        return std::nullopt;
    // Truncation goes towards zero: 30.9 gives 30 and -0.5 gives 0. The value has already been
    // rounded to a float, so 2147483647 arrives as 2147483648 and is refused.
    const double whole = std::trunc(static_cast<double>(*value));
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(whole);
}

NestFilmWidth FilmWidthForCut(double cutWidth, double rollWidth) {
    NestFilmWidth film;
    // For a roll of 1520, a cut of 1500 keeps the film at 1520 with a margin of 10, and a cut of
    // 1600 makes the film 1600 with no margin. A cut of 1520.0005 lies within the tolerance, so
    // the film stays at 1520 and the margin turns slightly negative, which IsCutWidthAccepted
    // refuses.
    film.filmWidth = cutWidth - rollWidth > kWiderThanRoll ? cutWidth : rollWidth;
    film.margin = (film.filmWidth - cutWidth) * 0.5;
    return film;
}

bool IsCutWidthAccepted(double cutWidth, double rollWidth) {
    return FilmWidthForCut(cutWidth, rollWidth).margin >= 0.0 && cutWidth >= kNarrowestCut;
}

bool IsGapAccepted(double gap) {
    return gap >= kSmallestGap && gap <= kLargestGap;
}

std::optional<double> PresetSplitLength(const std::wstring& text) {
    for (const auto& [preset, length] : kPresets) {
        if (text == preset)
            return length;
    }
    return std::nullopt;
}

std::optional<double> SplitLengthOf(const std::wstring& text, bool imperial, double scale,
                                    const std::vector<BlockLoopWire>& parts) {
    // A text that reads as a number is settled here: out of range it is refused and does not fall
    // through to the presets. The sign is dropped. "3" in metric gives 3000, "0.4" gives 400 and
    // is refused, and "100" in imperial with scale 1/25.4 gives 2540.
    if (const std::optional<float> number = ReadNestNumber(text)) {
        const double v = std::fabs(static_cast<double>(*number));
        const double split = imperial ? v / scale : v * 1000.0;
        if (split > kLongestSplit || split < kShortestSplit)
            return std::nullopt;
        return split;
    }
    if (const std::optional<double> preset = PresetSplitLength(text))
        return preset;
    return AutoSplitLengthOf(parts);
}

double AutoSplitLengthOf(const std::vector<BlockLoopWire>& parts) {
    if (parts.empty())
        return kShortestAutoSplit;
    double diagonal = -1.0;
    std::vector<double> keys;
    for (const BlockLoopWire& part : parts) {
        const double x = part.box.Width();
        const double y = part.box.Length();
        diagonal = std::max(diagonal, std::sqrt(x * x + y * y));
        keys.push_back(part.area + x * y);
    }
    // With the keys in descending order, those that reach the mean stand at the front, and
    // counting can stop at the first one below it.
    std::sort(keys.begin(), keys.end(), std::greater<>());
    double sum = 0.0;
    for (double key : keys)
        sum += key;
    const double mean = sum / static_cast<double>(keys.size());
    std::size_t leading = 0;
    while (leading < keys.size() && keys[leading] >= mean)
        ++leading;
    const double share = static_cast<double>(leading) / static_cast<double>(keys.size());
    // Keys 10, 10, 2, 2 have mean 6 and share 0.5, so a diagonal of 2600 gives 3250 and one of
    // 2000 gives 3500. Keys 10, 2, 2, 2, 2 have mean 3.6 and share 0.2, so the diagonal is used,
    // raised to 5000 if shorter.
    if (share > kFewLargeShare)
        return diagonal > kLongDiagonal ? diagonal * 1.25 : diagonal * 1.75;
    return std::max(diagonal, kShortestAutoSplit);
}

bool IsSmallNestPiece(const BlockLoopWire& piece) {
    const double x = piece.box.Width();
    const double y = piece.box.Length();
    // A box of 200 by 200 is small by this test. One of 400 by 100 passes the second test with
    // 40000 mm² and ratio 0.25, while 600 by 60 fails it because its ratio is 0.1.
    if (x < kSmallSide && y < kSmallSide)
        return true;
    const double longer = std::max(x, y);
    const double ratio = longer > 0.0 ? std::min(x, y) / longer : 0.0;
    return x * y < kSmallArea && ratio >= kSmallRatio;
}

NestPieceOrder OrderNestPieces(const std::vector<BlockLoopWire>& exported) {
    NestPieceOrder order;
    const auto big = std::count_if(exported.begin(), exported.end(),
                                   [](const BlockLoopWire& piece) { return piece.area > kBigPieceArea; });
    // With fewer than two big pieces the exported order stays, and all pieces form the first
    // group.
    if (big < 2) {
        order.parts = exported;
        order.firstGroupCount = static_cast<unsigned>(exported.size());
        return order;
    }
    std::vector<BlockLoopWire> small;
    // Each group keeps the exported order: large A, small B, large C become A, C, B with
    // firstGroupCount 2.
    for (const BlockLoopWire& piece : exported) {
        if (IsSmallNestPiece(piece))
            small.push_back(piece);
        else
            order.parts.push_back(piece);
    }
    order.firstGroupCount = static_cast<unsigned>(order.parts.size());
    order.parts.insert(order.parts.end(), small.begin(), small.end());
    return order;
}
