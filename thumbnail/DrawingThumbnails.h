// The workspace's thumbnail pictures: 350 by 180 JPEGs of drawings, pieces coloured by their
// class. The text and file forms load the drawing into a scratch view made per call on the
// calling thread, so the user's design view, its undo history and saved car-type curves are
// never touched; any thread may call them.
#pragma once

#include "thumbnail/ThumbnailRenderer.h"
#include "view/CGLDrawView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace thumbnail {

// Packed colour (red in the low byte) of a piece's class text: "1" to "5", else dark grey.
std::uint32_t ThumbnailColourOf(const std::string& colourText);

// Per entry in key order, per record: the outer loop, then each hole, in the record's colour.
std::vector<ThumbPolyline> ThumbnailPolylinesOf(const BlockLoopWireMap& groups);
// The JPEG of those polylines on grey; jpeg stays as it was when there are none.
void RenderCurveGroupsThumbnail(const BlockLoopWireMap& groups, std::string& jpeg);
// The drawing text loaded into the cutting preview view (its drawing is replaced); an empty
// text pictures the view's current drawing. Black on white, the film outline red withFilm.
void RenderThumbnailInCutView(CGLDrawView& cutView, const std::string& drawingText, double& area, std::string& jpeg,
                              bool withFilm);
// The same for a drawing text, in a scratch view; area as the design view measures it.
void RenderThumbnailInDesignView(const std::string& drawingText, double& area, std::string& jpeg, bool withFilm);
// A project file's car-type groups, or, without any, its groups on the film, in a scratch
// view; area in square metres. jpeg stays as it was when there is nothing to draw. The path is
// in the ANSI code page.
void RenderProjectFileThumbnail(const std::string& path, double& area, std::string& jpeg, bool unused);
// The extents of the view's selected pieces along x and y, "%.2lf" followed by "mm", in the
// model's millimetres whatever the display unit.
void GetUsefullDataSizeText(CGLDrawView& view, std::string& width, std::string& length);

}  // namespace thumbnail
