// Where the new thumbnail of a library drawing goes once the service has taken its changed
// file: the design list's cache, which sits above this folder and sets the sink when the
// global data object is built.
//
// Thread rule: the sink is swapped and called under a mutex of its own, so a sink must not
// set the sink again.
#pragma once

#include <functional>
#include <string>

using DrawingThumbnailSink = std::function<void(const std::string& urlid, const std::string& picture)>;

// None set: the change goes nowhere.
void SetDrawingThumbnailSink(DrawingThumbnailSink sink);
void UpdateDrawingThumbnail(const std::string& urlid, const std::string& picture);
