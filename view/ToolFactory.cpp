/*
 * Keeps one table of tool makers, indexed by the numeric value of CreateObject, and builds tools
 * from it. MakeTool looks up the entry and calls it with the frame, while SetToolFactory
 * overwrites an entry for later calls. The table has no lock, so replacing and making must not
 * overlap across threads.
 */
#include "view/ToolFactory.h"

#include "view/CCreateArc.h"
#include "view/CCreateCircle.h"
#include "view/CCreateCurve.h"
#include "view/CCreateEllipse.h"
#include "view/CCreateLine.h"
#include "view/CCreateMeasure.h"
#include "view/CCreatePen.h"
#include "view/CCreatePolyLine.h"
#include "view/CCreateRect.h"
#include "view/CCreateText.h"
#include "view/CCreateTriangle.h"

#include <array>

namespace {
// Pen must stay the highest kind: one numbered above it would fall outside the table.
constexpr int kToolKinds = static_cast<int>(CreateObject::Pen) + 1;

// Filled on the first call, so even a registration during static initialisation finds the built-in
// makers already in place and isn't overwritten by them.
std::array<ToolMaker, kToolKinds>& Makers() {
    static std::array<ToolMaker, kToolKinds> makers = [] {
        std::array<ToolMaker, kToolKinds> builtIn;
        builtIn[static_cast<int>(CreateObject::Line)] = &MakeLineTool;
        builtIn[static_cast<int>(CreateObject::PolyLine)] = &MakePolyLineTool;
        builtIn[static_cast<int>(CreateObject::Triangle)] = &MakeTriangleTool;
        builtIn[static_cast<int>(CreateObject::Rect)] = &MakeRectTool;
        builtIn[static_cast<int>(CreateObject::Circle)] = &MakeCircleTool;
        builtIn[static_cast<int>(CreateObject::Ellipse)] = &MakeEllipseTool;
        builtIn[static_cast<int>(CreateObject::Arc)] = &MakeArcTool;
        builtIn[static_cast<int>(CreateObject::Curve)] = &MakeCurveTool;
        builtIn[static_cast<int>(CreateObject::Measure)] = &MakeMeasureTool;
        builtIn[static_cast<int>(CreateObject::Text)] = &MakeTextTool;
        builtIn[static_cast<int>(CreateObject::Pen)] = &MakePenTool;
        return builtIn;
    }();
    return makers;
}
}  // namespace

// A kind outside the table is ignored silently. An empty maker clears the entry, after which
// MakeTool returns null for that kind.
void SetToolFactory(CreateObject kind, ToolMaker maker) {
    const int index = static_cast<int>(kind);
    if (index >= 0 && index < kToolKinds)
        Makers()[index] = std::move(maker);
}

std::unique_ptr<CCommand> MakeTool(CreateObject kind, CGLDrawFrame* frame) {
    const int index = static_cast<int>(kind);
    // The range test must come first, as it guards the index used to test for an empty maker.
    if (index < 0 || index >= kToolKinds || !Makers()[index])
        return nullptr;
    return Makers()[index](frame);
}
