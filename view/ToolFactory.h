#pragma once

#include "drawframe/CCommand.h"
#include "view/DrawViewTypes.h"

#include <functional>
#include <memory>

class CGLDrawFrame;

// Makes the drawing tool of one kind for a frame. The built-in tools' makers are there from
// the start; a test may replace one; a kind without one makes nothing. Registered at
// start-up (or by a test) before any view switches tools; read on the UI thread.
using ToolMaker = std::function<std::unique_ptr<CCommand>(CGLDrawFrame*)>;

void SetToolFactory(CreateObject kind, ToolMaker maker);
// The tool of the kind, null for a kind without a maker or above Pen.
std::unique_ptr<CCommand> MakeTool(CreateObject kind, CGLDrawFrame* frame);
