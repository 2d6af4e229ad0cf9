/*
 * Checks how pieces are marked normal or in conflict, on fixed layouts, on scattered ones with
 * different thread counts, and while a background refresh runs between removals. Pieces are built
 * locally, copied into a model keyed by their id, and their status is read back from the model's
 * map. The model works on the frame's film, which the fixture sets before a test body runs. Thread
 * counts are process-wide OpenMP settings, so the tests that change them put the old value back.
 */
#include "model/GroupStatusRefresh.h"

#include "CGLCurveModelProbe.h"
#include "CurveShapes.h"
#include "drawframe/CGLDrawFrame.h"
#include "model/CGLCurveModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <omp.h>
#include <random>

namespace {

CGLCurveGroup SquarePiece(float x, float y, float side) {
    CGLCurveGroup piece;
    CGLCurveDomain domain;
    domain.SetDomainOuterCurve(Rect(x, y, x + side, y + side), true);
    piece.AddDomain2Group(domain);
    return piece;
}

// A film box x -300..300, y -200..200 and pieces scattered over and around it, every
// other one selected; a fixed seed so that failures repeat.
class GroupStatusRefreshTest : public ::testing::Test {
protected:
    // The film has to be in place before a status is computed, since pieces are also judged
    // against its border. The 400 is the y extent and the 600 the x extent.
    void SetUp() override {
        frame.carFilmRect = std::make_unique<CarFilmRect>();
        frame.carFilmRect->Set(400.0, 600.0);
    }

    // Halving y keeps the pieces' corners within -200..200 while x runs to 400 on both sides, so
    // with a side of 40 some pieces lie across or beyond the film's border and others within it.
    static CGLCurveModel::GroupMap Scatter(int count) {
        std::mt19937 random(20261216);
        std::uniform_real_distribution<float> position(-400.0f, 400.0f);
        CGLCurveModel::GroupMap groups;
        for (int i = 0; i < count; ++i) {
            CGLCurveGroup piece = SquarePiece(position(random), position(random) / 2.0f, 40.0f);
            piece.SetSelected(i % 2 == 0);
            groups.emplace(piece.GetGroupGuid(), piece);
        }
        return groups;
    }

    // Uses a new model for each run and leaves the groups passed in unchanged, so two calls start
    // from the same state and differ only in thread count.
    std::map<std::string, GroupStatic> StatusesWith(int threads, const CGLCurveModel::GroupMap& groups) {
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        CGLCurveModel run(&frame);
        run.SetAllGroup(groups);
        run.UpdateSelectedGroupStatic();
        omp_set_num_threads(before);
        std::map<std::string, GroupStatic> out;
        for (auto& [id, piece] : run.GetGroupMap())
            out[id] = piece.GetGroupStatic();
        return out;
    }

    // The frame is declared before the model because the model keeps using its address: members
    // are built in this order and destroyed in reverse.
    CGLDrawFrame frame{nullptr};
    CGLCurveModel model{&frame};
};

// Pieces a (0..20) and b (10..30) overlap, and c overlaps a piece that is not selected, which must
// be marked as well. The two domains of the last piece overlap each other at 110..120, so a piece
// can conflict with itself. One piece spans x 290..310 across the border at 300; only inOrder is
// clear of everything.
TEST_F(GroupStatusRefreshTest, SelectedStatusesFromOverlapsAndTheFilm) {
    CGLCurveGroup inOrder = SquarePiece(-250, -150, 20);
    CGLCurveGroup crossingFilm = SquarePiece(290, 0, 20);
    CGLCurveGroup a = SquarePiece(0, 0, 20);
    CGLCurveGroup b = SquarePiece(10, 10, 20);
    CGLCurveGroup touchedUnselected = SquarePiece(-100, 0, 20);
    CGLCurveGroup c = SquarePiece(-90, 10, 20);
    for (CGLCurveGroup* selected : {&inOrder, &crossingFilm, &a, &b, &c})
        selected->SetSelected(true);
    CGLCurveGroup twoDomains = SquarePiece(100, -100, 20);
    CGLCurveDomain second;
    second.SetDomainOuterCurve(Rect(110, -90, 130, -70), true);
    twoDomains.AddDomain2Group(second);
    twoDomains.SetSelected(true);
    // The map takes copies, so selection is set beforehand, and the local pieces serve afterwards
    // only to supply ids.
    for (CGLCurveGroup* piece : {&inOrder, &crossingFilm, &a, &b, &touchedUnselected, &c, &twoDomains})
        model.GetGroupMap().emplace(piece->GetGroupGuid(), *piece);

    model.UpdateSelectedGroupStatic();
    const struct {
        const CGLCurveGroup* piece;
        GroupStatic status;
    } expected[] = {
        {&inOrder, GroupStaticNormal},     {&crossingFilm, GroupStaticConflict},      {&a, GroupStaticConflict},
        {&b, GroupStaticConflict},         {&touchedUnselected, GroupStaticConflict}, {&c, GroupStaticConflict},
        {&twoDomains, GroupStaticConflict}};
    for (const auto& e : expected)
        EXPECT_EQ(model.GetGroupMap().at(e.piece->GetGroupGuid()).GetGroupStatic(), e.status)
            << e.piece->GetGroupMinBox().getMinX();
}

// Neighbours share a strip 5 wide, at 15..20 and 30..35, while a and d are 10 apart. A pair must
// therefore not be skipped because one of its pieces is marked already, or the third piece would
// stay normal.
TEST_F(GroupStatusRefreshTest, OnePieceOverlappingAnAlreadyMarkedOneIsMarkedToo) {
    // a-b overlap and b-d overlap; whichever pair the threads reach first, all three end 2.
    CGLCurveGroup a = SquarePiece(0, 0, 20), b = SquarePiece(15, 0, 20), d = SquarePiece(30, 0, 20);
    for (CGLCurveGroup* piece : {&a, &b, &d}) {
        piece->SetSelected(true);
        piece->SetGroupStatic(GroupStaticNormal);
    }
    std::vector<CGLCurveGroup*> selected{&a, &b, &d};
    // Works directly on the local pieces through their pointers, without the model, so the result
    // is read from them.
    UpdateSelectedGroupStatusPairs(selected);
    EXPECT_EQ(a.GetGroupStatic(), GroupStaticConflict);
    EXPECT_EQ(b.GetGroupStatic(), GroupStaticConflict);
    EXPECT_EQ(d.GetGroupStatic(), GroupStaticConflict);
}

TEST_F(GroupStatusRefreshTest, StatusLoopsGiveTheSameAnswerOnOneAndEightThreads) {
    const CGLCurveModel::GroupMap groups = Scatter(120);
    const auto serial = StatusesWith(1, groups);
    const auto parallel = StatusesWith(8, groups);
    EXPECT_EQ(serial, parallel);
    int conflicts = 0;
    for (const auto& [id, status] : serial)
        conflicts += status == GroupStaticConflict;
    // Equal maps would prove little if every piece had the same status, so the scatter must yield
    // both kinds.
    EXPECT_GT(conflicts, 0);
    EXPECT_LT(conflicts, static_cast<int>(serial.size()));
}

// Fifteen is three times the five points of the rectangle, whose first point is repeated at its
// end. A piece meshed twice by appending would show more, and one missed by the threads would show
// none.
TEST_F(GroupStatusRefreshTest, MeshRefreshBuildsEveryPieceOnce) {
    const int before = omp_get_max_threads();
    omp_set_num_threads(8);
    model.SetAllGroup(Scatter(50));
    omp_set_num_threads(before);
    for (auto& [id, piece] : model.GetGroupMap()) {
        std::vector<CGLCurveDomain*> domains;
        piece.GetAllDomain(domains);
        EXPECT_EQ(domains[0]->GetMeshVertices().size(), 15u);
        const BoundBox box = domains[0]->GetDomainMinBox();
        EXPECT_FLOAT_EQ(domains[0]->GetGravityPt().X(), float(box.getCenterPt().X()) - 10.0f);
    }
}

// Starts a refresh and at once removes pieces, twenty times over, so removals meet refreshes that
// may still be running. Two of every four ids go, which leaves 40 of 80.
TEST_F(GroupStatusRefreshTest, StatusThreadsNeverOverlapRemovals) {
    model.SetAllGroup(Scatter(80));
    // The ids are collected first because removing pieces while walking the map would disturb the
    // iteration.
    std::vector<std::string> ids;
    for (auto& [id, piece] : model.GetGroupMap())
        ids.push_back(id);
    for (size_t i = 0; i < ids.size(); i += 4) {
        ASSERT_TRUE(model.StartStatusThread());
        model.RemoveGroup(ids[i]);
        model.RemoveGroup(ids[i + 1]);
    }
    // The thread has to end before the map is read below without its lock.
    CGLCurveModelProbe::JoinStatusThread(model);
    EXPECT_EQ(model.GetGroupMap().size(), ids.size() / 2);
    // The last refresh ran after the last removal: a refresh now changes nothing.
    std::map<std::string, GroupStatic> threaded;
    for (auto& [id, piece] : model.GetGroupMap())
        threaded[id] = piece.GetGroupStatic();
    {
        // The refresh is called directly here, so the test takes the group lock itself and frees
        // it before reading the statuses.
        std::lock_guard<std::mutex> lock(model.GetGroupMutex());
        model.UpadteAllGroupStatic();
    }
    for (auto& [id, piece] : model.GetGroupMap())
        EXPECT_EQ(piece.GetGroupStatic(), threaded[id]);
}

}  // namespace
