#pragma once

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CGLCurveDomain;
class CGLCurveModel;

// A domain to cut with its key, the right edge of its outer curve's box. The domain
// belongs to the model editor's pieces or outline domains.
using PltDomainEntry = std::pair<double, CGLCurveDomain*>;

// The drawing view's pick of the next piece in nearest mode: among the candidates not yet
// used it takes the one nearest to from, marks it used, orders the unused candidates lying
// in its holes into inner, and prepares the curves in place (rotated starts, reversed open
// outlines, reordered holes); it returns the chosen entry's index and where the knife ends.
// It runs with the model's group lock held and must not take it again.
using NearestDomainPicker = std::function<bool(
    const Position3D& from, Vector3D& direction, std::vector<std::pair<bool, int>>& candidates,
    std::vector<PltDomainEntry>& entries, Position3D& end, int& index, std::vector<PltDomainEntry>& inner)>;

// The plotter text of the pieces lying wholly on the film and of the outline domains, in
// the dialect of dialectCode: the domains in order of their right edges (equal edges keep
// their order), or in nearest order when segment is below 0, each domain's holes from
// the left before its outer curve. The curves are copied under the model's group lock and
// the text is built from that copy. out is replaced when a generator writes text and left
// as it was otherwise. Arguments as the drawing view's Curve2PLTString takes them.
void WritePltTextOfFilm(CGLCurveModel* model, const NearestDomainPicker& picker, int stop, std::string& out,
                        double segment, double endOffset, double startOffset, int dialectCode, double sx, double sy);

// Hands WritePltTextOfFilm and FindLoopStartPt to the drawing views (Curve2PLTString and
// its nearest order); the program calls it at start-up (InstallProgramParts), beside
// RegisterPltGenerators.
void RegisterViewPltText();
