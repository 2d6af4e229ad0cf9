// The numbers of the nesting dialog's inputs and what Start makes of them: the film across
// the roll and the margin, the split length of split mode, and the order of the pieces.
// Millimetres unless said otherwise. Pure functions, any thread.
#pragma once

#include "model/BlockLoopWire.h"

#include <optional>
#include <string>
#include <vector>

// A text the dialog takes as a number: not empty, converted completely, and finite in single
// precision (an overflow to infinity either way and "nan" are refused).
std::optional<float> ReadNestNumber(const std::wstring& text);
// A run time in whole seconds: a number whose truncated value fits an int.
std::optional<int> ReadWholeSeconds(const std::wstring& text);

// The film across the roll for a cut width, and the margin each long edge keeps.
struct NestFilmWidth {
    double filmWidth = 0.0;
    double margin = 0.0;
};
// The width of the roll the design view's film stands for when it has none of its own.
constexpr double kDefaultRollWidth = 1520.0;
// Wider than the roll (by more than 0.001) makes the film as wide as the cut, else it is the
// roll's width: the design view's film across, so that the layout stays on it.
NestFilmWidth FilmWidthForCut(double cutWidth, double rollWidth = kDefaultRollWidth);
// The cut width Start accepts: at least 10 and within the film.
bool IsCutWidthAccepted(double cutWidth, double rollWidth = kDefaultRollWidth);
// The gap Start accepts: 0.5 to 20.
bool IsGapAccepted(double gap);
// The shortest run Start accepts, in seconds.
constexpr double kShortestNestRun = 30.0;

// The split length of a split text: a number is metres (inches in imperial display, where
// scale is 1/25.4) and must give 500 to 10000; a preset text gives its length; any other
// text gives the automatic length of the parts. Empty when the number is refused.
std::optional<double> SplitLengthOf(const std::wstring& text, bool imperial, double scale,
                                    const std::vector<BlockLoopWire>& parts);
// The automatic split length: D the largest diagonal of the parts' boxes; when more than a
// quarter of the parts (largest first by area plus box area) reach the mean, 1.25 D above
// 2500 and 1.75 D otherwise, else D but at least 5000.
double AutoSplitLengthOf(const std::vector<BlockLoopWire>& parts);
// The length of a preset of the split combo ("3m" ... "16.4ft"), or empty.
std::optional<double> PresetSplitLength(const std::wstring& text);

// The pieces in nesting order and how many lead as the first group: in big-piece mode (two
// or more pieces over 0.5 m²) the large pieces first, then the small ones.
struct NestPieceOrder {
    std::vector<BlockLoopWire> parts;
    unsigned firstGroupCount = 0;
};
NestPieceOrder OrderNestPieces(const std::vector<BlockLoopWire>& exported);
// Under 300 across both ways, or under 50000 mm² with the shorter side at least 0.2 of the longer.
bool IsSmallNestPiece(const BlockLoopWire& piece);
