/*
 * Checks how selected pieces are regrouped by the colour text of their domains, and which pieces
 * lie wholly on the film. The tests add pieces, call the model, and compare the ids left in its
 * group map. Side groups are recognised by an id that starts with '#', while ordinary pieces have
 * ids without it. Building replaces selected pieces with side groups, cancelling turns side groups
 * back into pieces, and clearing deletes them.
 */
#include "model/CGLCurveModel.h"

#include "ModelFixture.h"

#include <set>

namespace {

class CGLCurveModelCarTypeTest : public ModelFixture {
protected:
    // A selected one-domain piece whose domain carries the colour text.
    std::string AddColoured(const CGLCurve& outer, const std::string& colour, bool selected = true) {
        // The id is read from the local piece after the insert; tests use it as the key of the
        // stored piece.
        CGLCurveGroup piece;
        CGLCurveDomain domain;
        domain.SetDomainOuterCurve(outer, true);
        domain.SetDomainClr(colour);
        piece.AddDomain2Group(domain);
        piece.SetSelected(selected);
        EXPECT_TRUE(model->AddCurveGroup(piece, false));
        return piece.GetGroupGuid();
    }
    std::set<std::string> Ids() {
        std::set<std::string> ids;
        for (const auto& [id, group] : model->GetGroupMap())
            ids.insert(id);
        return ids;
    }
};

TEST_F(CGLCurveModelCarTypeTest, BuildMakesOneSideGroupPerCodeUnderOneTag) {
    const std::string front = AddColoured(Rect(0, 0, 100, 100), "1");
    const std::string left = AddColoured(Rect(200, 0, 300, 100), "3");
    AddColoured(Rect(400, 0, 500, 100), "7");
    AddColoured(Rect(600, 0, 700, 100), "12");
    const std::string kept = AddColoured(Rect(0, 300, 100, 400), "1", false);
    model->AddHistory(0);
    const int before = History();

    model->BuildCarTypeCurvePt();
    const std::set<std::string> ids = Ids();
    // Five pieces become three groups: codes "1" and "3" give the sides F and L, the selected "7"
    // and "12" disappear without a side, and the unselected "1" stays as it was.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(ids.count(kept));
    std::vector<std::string> sides;
    for (const std::string& id : ids) {
        if (id != kept)
            sides.push_back(id);
    }
    ASSERT_EQ(sides.size(), 2u);
    // The 19 characters are '#', sixteen of tag, '#' at position 17 and the side letter at 18.
    ASSERT_EQ(sides[0].size(), 19u);
    EXPECT_EQ(sides[0].substr(0, 18), sides[1].substr(0, 18));  // one tag
    EXPECT_EQ(sides[0][0], '#');
    EXPECT_EQ(sides[0][17], '#');
    EXPECT_EQ(std::set<char>({sides[0][18], sides[1][18]}), std::set<char>({'F', 'L'}));
    EXPECT_TRUE(model->HasCarTypeCurve());
    EXPECT_FALSE(model->IsCarTypeCurveSelected());
    EXPECT_TRUE(model->IsCarTypeCurveInCarFilm());
    EXPECT_EQ(History(), before + 1);

    // One undo step restores the four pieces; redo brings the sides back.
    EXPECT_GE(model->UnDo(), 1);
    EXPECT_EQ(Ids().size(), 5u);
    EXPECT_TRUE(Ids().count(front) && Ids().count(left));
    EXPECT_FALSE(model->HasCarTypeCurve());
    EXPECT_GE(model->ReDo(), 1);
    EXPECT_EQ(Ids(), ids);

    // Clearing removes the side groups without bringing the source pieces back.
    model->ClearCarTypeCurvePt();
    EXPECT_EQ(Ids(), std::set<std::string>({kept}));
}

TEST_F(CGLCurveModelCarTypeTest, CancelTurnsEachSideDomainIntoAPiece) {
    AddColoured(Rect(0, 0, 100, 100), "2");
    AddColoured(Rect(200, 0, 300, 100), "2");
    AddColoured(Rect(400, 0, 500, 100), "2");
    model->BuildCarTypeCurvePt();
    ASSERT_EQ(Ids().size(), 1u);
    const std::string side = *Ids().begin();
    // Three pieces with the same code share one side group, one domain per piece.
    ASSERT_EQ(model->GetGroupMap().at(side).DomainCount(), 3u);
    const std::string ordinary = AddColoured(Rect(0, 300, 100, 400), "", true);
    model->GetGroupMap().at(side).SetSelected(true);
    EXPECT_TRUE(model->IsCarTypeCurveSelected());

    model->CancelSelectedCarTypeCurvePt();
    const std::set<std::string> ids = Ids();
    // Three domains become three pieces, and the selected ordinary piece is left alone: 3 + 1 = 4.
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_FALSE(ids.count(side));
    EXPECT_TRUE(ids.count(ordinary));
    for (const std::string& id : ids) {
        EXPECT_NE(id[0], '#');
        EXPECT_EQ(model->GetGroupMap().at(id).DomainCount(), 1u);
    }
    EXPECT_FALSE(model->HasCarTypeCurve());
}

TEST_F(CGLCurveModelCarTypeTest, RemoveOutCarFilmGroupKeepsOnlyPiecesWhollyOnTheFilm) {
    // The film runs from x = -7500 to 7500.
    const std::string inside = AddPiece(Rect(0, 0, 100, 100));
    AddPiece(Rect(7400, 0, 7600, 100));  // crosses the film's end
    AddPiece(Rect(8000, 0, 8100, 100));
    model->RemoveOutCarFilmGroup();
    EXPECT_EQ(Ids(), std::set<std::string>({inside}));
}

}  // namespace
