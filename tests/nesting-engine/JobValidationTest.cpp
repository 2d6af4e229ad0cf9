/*
 * Checks which jobs ValidateJob accepts and that each refusal carries a reason. Every case starts
 * from a fresh sound Job, spoils or alters it through a small function and then calls Check, so
 * one case cannot affect the next. The tables go from plain range errors to curves and settings
 * that overflow, then to rings that cross themselves or leave their outline. Values at the limits
 * are checked as accepted too.
 */
#include "nesting-engine/job/JobValidation.h"

#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

nx_contour* Square(double side) {
    auto* contour = new nx_contour;
    contour->points = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    return contour;
}

// A small valid job that each case spoils in one way.
struct Job {
    nx_strip_with_hole sheet;
    // Keeps the records alive while parts holds plain pointers to them, so a case can null or
    // clear entries of parts without losing a record.
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;
    double gap = 2.0;

    Job() {
        // Width first, then length. Of the margins below, the first two count along the length and
        // the last two across the width, leaving 1520 - 5 - 5 = 1510 of usable width.
        sheet.set_size(1520, 15000);
        sheet.set_margins(5, 5, 5, 5);
        for (int id : {1, 2}) {
            auto part = std::make_unique<nx_part>();
            part->id = id;
            part->quantity = 3;
            part->outline = Square(100);
            parts.push_back(part.get());
            owned.push_back(std::move(part));
        }
    }
    // Validates the job as it stands now, so a test can change a record and check again.
    JobCheck Check() const { return ValidateJob(&sheet, &parts, gap); }
};

}  // namespace

TEST(ValidateJob, AcceptsASoundJob) {
    Job job;
    const JobCheck check = job.Check();
    EXPECT_TRUE(check.ok) << check.reason;
    EXPECT_TRUE(check.reason.empty());

    // Quantities of 0 or less are skipped, ids at both ends of the range are fine.
    job.parts[0]->quantity = 0;
    job.parts[0]->id = 0;
    job.parts[1]->id = 65535;
    job.parts[1]->quantity = 65536;
    // A contour of one point with a radius is a full circle, here of radius 10 about (50, 50), so
    // the three-point minimum does not apply to it.
    job.parts[1]->holes.push_back(new nx_contour{{{50, 50, false, 10}}});
    EXPECT_TRUE(job.Check().ok) << job.Check().reason;
}

TEST(ValidateJob, RefusesWhatTheEngineCannotHold) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Job&)> spoil;
    };
    // A placement's id carries the part id above its low 16 bits, which leaves 65536 values for
    // the copies; hence the bounds on id and quantity. The margin cases fail by their sum: 7000 +
    // 8010 = 15010 against a length of 15000, and 800 + 800 = 1600 against a width of 1520.
    const Case cases[] = {
        {"id above 65535", [](Job& j) { j.parts[0]->id = 65536; }},
        {"negative id", [](Job& j) { j.parts[0]->id = -1; }},
        {"two types with one id", [](Job& j) { j.parts[1]->id = 1; }},
        {"more than 65536 copies", [](Job& j) { j.parts[0]->quantity = 65537; }},
        {"quantities summing to 0",
         [](Job& j) {
             j.parts[0]->quantity = 0;
             // A negative quantity counts as no copies, so with the other part at 0 nothing is
             // left to place.
             j.parts[1]->quantity = -2;
         }},
        {"no outline",
         [](Job& j) {
             // Freed first, since the null set next drops the record's only pointer to it.
             delete j.parts[0]->outline;
             j.parts[0]->outline = nullptr;
         }},
        {"empty outline", [](Job& j) { j.parts[0]->outline->points.clear(); }},
        {"two-point outline",
         [](Job& j) {
             j.parts[0]->outline->points.erase(j.parts[0]->outline->points.begin() + 2,
                                               j.parts[0]->outline->points.end());
         }},
        {"collinear outline",
         [](Job& j) {
             // Three points are enough in number, but on one line they enclose no area.
             j.parts[0]->outline->points = {{0, 0}, {5, 0}, {10, 0}};
         }},
        {"circle of radius 0",
         [](Job& j) {
             j.parts[0]->outline->points = {{0, 0, false, 0}};
         }},
        {"NaN coordinate", [nan](Job& j) { j.parts[0]->outline->points[1].x = nan; }},
        {"huge coordinate", [](Job& j) { j.parts[0]->outline->points[1].x = 1e9; }},
        {"empty hole", [](Job& j) { j.parts[0]->holes.push_back(new nx_contour); }},
        {"null part", [](Job& j) { j.parts[1] = nullptr; }},
        {"no parts", [](Job& j) { j.parts.clear(); }},
        {"negative gap", [](Job& j) { j.gap = -1; }},
        {"NaN gap", [nan](Job& j) { j.gap = nan; }},
        {"zero width", [](Job& j) { j.sheet.set_size(0, 15000); }},
        {"margins beyond the length", [](Job& j) { j.sheet.set_margins(7000, 8010, 5, 5); }},
        {"margins beyond the width", [](Job& j) { j.sheet.set_margins(5, 5, 800, 800); }},
        {"negative margin", [](Job& j) { j.sheet.margin_bottom = -5; }},
        {"degenerate defect",
         [](Job& j) {
             j.sheet.add_defect(new nx_contour{{{1, 1}, {2, 2}}});
         }},
    };
    for (const Case& c : cases) {
        Job job;
        c.spoil(job);
        const JobCheck check = job.Check();
        EXPECT_FALSE(check.ok) << c.name;
        EXPECT_FALSE(check.reason.empty()) << c.name;
    }
    const Job job;
    // The parts are sound, so only the null sheet can cause the refusal.
    EXPECT_FALSE(ValidateJob(nullptr, &job.parts, 2).ok);
}

// Records whose vertices are in range but whose curves, intervals or material are not.
TEST(ValidateJob, RefusesCurvesAndSettingsBeyondTheEngineIntegers) {
    // From (100, 0) through a point just off the line beyond (200, 0) back to (200, 0): the arc
    // runs almost all the way round a circle of radius about sagitta⁻¹.
    auto arcPast = [](double sagitta) {
        // The circle's centre lies near (150, 10000 / sagitta): 1e-7 gives a radius of about 1e11,
        // and 1e-200 one of about 1e204, whose square no longer fits a double.
        return std::vector<nx_point>{{0, 0}, {100, 0}, {300, sagitta, true}, {200, 0}, {200, 100}, {0, 100}};
    };
    struct Case {
        const char* name;
        std::function<void(Job&)> spoil;
    };
    const Case cases[] = {
        {"arc round an enormous circle", [&](Job& j) { j.parts[0]->outline->points = arcPast(1e-7); }},
        {"arc round a circle beyond doubles", [&](Job& j) { j.parts[0]->outline->points = arcPast(1e-200); }},
        {"hole arc round an enormous circle",
         [&](Job& j) { j.parts[0]->holes.push_back(new nx_contour{arcPast(1e-9)}); }},
        {"circle reaching out of range",
         [](Job& j) {
             // Centre and radius are each in range, but the circle reaches x = 90000 + 20000 =
             // 110000.
             j.parts[0]->outline->points = {{90000, 0, false, 20000}};
         }},
        {"bar interval 1e300", [](Job& j) { j.sheet.bar_interval = 1e300; }},
        {"hole equal to its outline", [](Job& j) { j.parts[0]->holes.push_back(Square(100)); }},
        {"holes covering their outline",
         [](Job& j) {
             // Each hole takes 5000 of the outline's 10000, so either alone leaves material; only
             // the two together use it up.
             j.parts[0]->holes.push_back(new nx_contour{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}});
             j.parts[0]->holes.push_back(new nx_contour{{{0, 50}, {100, 50}, {100, 100}, {0, 100}}});
         }},
        {"gap beyond the usable width", [](Job& j) { j.gap = 1511; }},
        {"gap of 100000", [](Job& j) { j.gap = 100000; }},
    };
    for (const Case& c : cases) {
        Job job;
        c.spoil(job);
        const JobCheck check = job.Check();
        EXPECT_FALSE(check.ok) << c.name;
        EXPECT_FALSE(check.reason.empty()) << c.name;
    }

    // At the limits and short of them the job stands.
    Job job;
    // The largest values that still pass: the interval equals the coordinate limit and the gap
    // equals the usable width of 1510, where 1511 was refused above.
    job.sheet.bar_interval = kLargestCoordinate;
    job.gap = 1510;
    job.parts[0]->holes.push_back(new nx_contour{{{10, 10}, {90, 10}, {90, 90}, {10, 90}}});
    // The point marked true lies on the arc: from (100, 0) through (150, 50) to (100, 100) is a
    // half circle of radius 50, an ordinary curve that must pass.
    job.parts[1]->outline->points = {{0, 0}, {100, 0}, {150, 50, true}, {100, 100}, {0, 100}};
    const JobCheck check = job.Check();
    EXPECT_TRUE(check.ok) << check.reason;
}

// Outlines and holes that would let copies overlap once placed are refused; sound ones with a
// touching neck or a hole against the edge stand.
TEST(ValidateJob, RefusesOutlinesThatCrossThemselvesAndHolesOutsideThem) {
    struct Case {
        const char* name;
        std::function<void(Job&)> spoil;
        bool accepted;
    };
    const Case cases[] = {
        {"figure eight with unequal lobes",
         [](Job& j) {
             // The unequal lobes leave a net area of -2000, so a test for zero area alone would
             // not notice the crossing.
             j.parts[0]->outline->points = {{0, 0}, {100, 100}, {100, 0}, {0, 60}};
         },
         false},
        {"loop wound twice",
         [](Job& j) {
             // Both turns run counter-clockwise, so their areas add up to 16300, more than the
             // 10000 of the square around them.
             j.parts[0]->outline->points = {{0, 0},   {100, 0}, {100, 100}, {0, 100}, {0, 10},
                                            {90, 10}, {90, 90}, {10, 90},   {10, 0}};
         },
         false},
        {"hole larger than its outline", [](Job& j) { j.parts[0]->holes.push_back(Square(150)); }, false},
        {"hole outside its outline",
         [](Job& j) {
             j.parts[0]->holes.push_back(new nx_contour{{{200, 0}, {250, 0}, {250, 50}, {200, 50}}});
         },
         false},
        {"hole across the edge",
         [](Job& j) {
             // The hole spans x from 80 to 130 while the outline ends at 100, so it is partly
             // inside.
             j.parts[0]->holes.push_back(new nx_contour{{{80, 20}, {130, 20}, {130, 60}, {80, 60}}});
         },
         false},
        {"self-crossing defect",
         [](Job& j) {
             j.sheet.add_defect(new nx_contour{{{100, 100}, {200, 200}, {200, 100}, {100, 160}}});
         },
         false},
        {"hole against the edge",
         [](Job& j) {
             // Shares the edge x = 0 from y = 20 to 60 without passing it; touching is allowed.
             j.parts[0]->holes.push_back(new nx_contour{{{0, 20}, {50, 20}, {50, 60}, {0, 60}}});
         },
         true},
        {"two squares meeting at a corner",
         [](Job& j) {
             // The corner (50, 50) is visited twice, but the ring only touches itself there and
             // does not cross.
             j.parts[0]->outline->points = {{0, 0},     {50, 0},   {50, 50}, {100, 50},
                                            {100, 100}, {50, 100}, {50, 50}, {0, 50}};
         },
         true},
        {"clockwise outline with a circular hole",
         [](Job& j) {
             // The direction in which the caller lists the points is no ground for refusal.
             j.parts[0]->outline->points = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
             j.parts[0]->holes.push_back(new nx_contour{{{50, 50, false, 30}}});
         },
         true},
    };
    for (const Case& c : cases) {
        Job job;
        c.spoil(job);
        const JobCheck check = job.Check();
        // Compares both ways, so a sound shape refused fails as much as a bad one accepted, and
        // the reason shows which rule was applied.
        EXPECT_EQ(check.ok, c.accepted) << c.name << ": " << check.reason;
    }
}
