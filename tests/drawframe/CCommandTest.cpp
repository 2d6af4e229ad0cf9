#include "drawframe/CCommand.h"

#include "FrameFixture.h"
#include "drawframe/TipsText.h"

#include <cmath>

namespace {

// A tool with nothing of its own, so the base's snapping and constraint can be driven.
class ProbeTool : public CCommand {
public:
    using CCommand::CCommand;
    int OnMButtonDown(unsigned, const CPoint&) override { return 0; }
    int OnMButtonUp(unsigned, const CPoint&) override { return 0; }
    int OnRButtonDown(unsigned, const CPoint&) override { return 0; }
    int OnRButtonUp(unsigned, const CPoint&) override { return 0; }

    void SetMouse(const Position3D& p) { snapPoint = p; }
    const Position3D& Snapped() const { return snapPoint; }
};

// World point at the centre of window pixel (x, y) of the fixture's frame.
Position3D AtPixel(double x, double y) {
    return Position3D(static_cast<float>((x + 0.5 - 200.0) * 2.5), static_cast<float>((200.0 - y - 0.5) * 2.5), 0.0f,
                      1.0f);
}

class CCommandSnap : public FrameFixture {};

TEST_F(CCommandSnap, LaterTargetInsideTheShrunkSquareWins) {
    const struct {
        std::vector<std::pair<int, int>> offsets;  // pixel offsets of the targets, in set order
        int expected;                              // index of the target taken, -1 none
    } cases[] = {
        {{{0, 4}, {3, 3}}, 1},  // (3, 3) lies inside the square of half-width 4: farther, still taken
        {{{3, 3}, {0, 4}}, 1},
        {{{0, 4}, {4, 0}}, 0},  // on the square's edge: not taken
        {{{4, 0}, {0, 4}}, 0},
        {{{5, 0}}, -1},  // exactly the radius away
        {{}, -1},
    };
    for (const auto& c : cases) {
        ProbeTool tool(frame.get());
        const Position3D mouse = AtPixel(100, 100);
        std::vector<Position3D> targets;
        for (const auto& [dx, dy] : c.offsets)
            targets.push_back(AtPixel(100 + dx, 100 + dy));
        tool.SetSnapPointSet(targets);
        tool.SetMouse(mouse);
        const bool snapped = tool.SnapPoint(5.0);
        EXPECT_EQ(snapped, c.expected >= 0) << c.offsets.size();
        const Position3D want = c.expected >= 0 ? targets[static_cast<size_t>(c.expected)] : mouse;
        EXPECT_TRUE(tool.Snapped().isEqual(want)) << c.expected;
    }
}

TEST_F(CCommandSnap, OnePointAndCurveSnaps) {
    ProbeTool tool(frame.get());
    tool.SetMouse(AtPixel(100, 100));
    EXPECT_FALSE(tool.SnapPoint(AtPixel(105, 100), 5.0));
    EXPECT_TRUE(tool.SnapPoint(AtPixel(104, 96), 5.0));
    EXPECT_TRUE(tool.Snapped().isEqual(AtPixel(104, 96)));

    // Camera scale 0.5: radius 20 searches within 40 world units.
    frame->camera->scale = 0.5;
    tool.SetMouse(Position3D(0, 0, 0, 1));
    const std::vector<float> far{41.0f, 0.0f, 0.0f};
    const std::vector<float> near{39.0f, 0.0f, 7.0f, 30.0f, 0.0f, 0.0f};
    std::vector<std::pair<BoundBox, std::vector<float>>> curves{{BoundBox(far), far}};
    EXPECT_FALSE(tool.SnapPoint(curves, 20.0));
    curves.emplace_back(BoundBox(near), near);
    ASSERT_TRUE(tool.SnapPoint(curves, 20.0));
    EXPECT_TRUE(tool.Snapped().isEqual(Position3D(30.0f, 0.0f, 0.05f, 1.0f)));
}

TEST(CCommandPolarAxis, SectorLimits) {
    const double pi = 3.14159265358979323846;
    // Float points put the diagonals at 3pi/4 and 7pi/4 a hair off the limit, so those
    // two are taken from just below.
    const double above = 1e-4;
    const struct {
        double angle;
        bool horizontal;
    } cases[] = {
        {0.0, true},
        {pi, true},
        {pi / 4, true},
        {pi / 4 + above, false},
        {3 * pi / 4 - above, false},
        {3 * pi / 4 + above, true},
        {5 * pi / 4, true},
        {5 * pi / 4 + above, false},
        {7 * pi / 4 - above, false},
        {7 * pi / 4 + above, true},
    };
    for (const auto& c : cases) {
        ProbeTool tool(nullptr);
        const Position3D p1(10.0f, 20.0f, 0.0f, 1.0f);
        Position3D p2(static_cast<float>(10.0 + 100.0 * std::cos(c.angle)),
                      static_cast<float>(20.0 + 100.0 * std::sin(c.angle)), 0.0f, 1.0f);
        const Position3D before = p2;
        tool.ConstrainToPolarAxis(p1, p2);
        EXPECT_EQ(tool.GetHorAxis(), c.horizontal) << c.angle;
        if (c.horizontal)
            EXPECT_TRUE(p2.Y() == p1.Y() && p2.X() == before.X()) << c.angle;
        else
            EXPECT_TRUE(p2.X() == p1.X() && p2.Y() == before.Y()) << c.angle;
    }
}

TEST(CCommandTips, MissingKeyGivesNoName) {
    tipDictionary[L"CSM_THETIPS"] = L"Choose a command";
    EXPECT_EQ(GetTipsText(L"CSM_THETIPS"), L"Choose a command");
    EXPECT_EQ(GetTipsText(L"CSM_NoSuchTip"), L"NoName");
    tipDictionary.clear();
}

}  // namespace
