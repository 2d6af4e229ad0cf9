/*
 * Checks saving and loading of the model, its undo history, and the text form of the clipboard.
 * History entries are pairs of a kind and stored bytes: kind 0 holds the whole project, kind 1
 * only the selected pieces. The newest entry is the current state, so undo steps to the entry
 * before it and redo to the one after. Several tests move a piece by a known distance between
 * entries, so that its min x tells which state was restored. Unreadable data must leave the model
 * as it was.
 */
#include "model/CGLCurveModel.h"

#include "ModelFixture.h"
#include "model/ProjectArchive.h"

#include <sstream>
#include <stdexcept>

namespace {

using CGLCurveModelHistoryTest = ModelFixture;

// The inner block destroys the writer before the string is taken, so the text is read only once
// writing has ended.
std::string SaveToString(CGLCurveModel& model) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        ArchiveWriter out(stream);
        model.SaveArchive(out);
    }
    return stream.str();
}

// Nothing is caught here: a read error reaches the caller, which the test of a broken archive
// relies on.
void LoadFromString(CGLCurveModel& model, const std::string& data) {
    std::istringstream stream(data, std::ios::in | std::ios::binary);
    ArchiveReader in(stream);
    model.LoadArchive(in);
}

float MinX(CGLCurveGroup& piece) {
    return static_cast<float>(piece.GetGroupMinBox().getMinX());
}

TEST_F(CGLCurveModelHistoryTest, ArchiveRoundTripAndABrokenReadLeavesTheModel) {
    const std::string first = AddPiece(Rect(0, 0, 10, 10), true);
    const std::string second = AddPiece(Rect(20, 0, 30, 10));
    // The box is saved as a value of its own; it covers only the selected first piece, hence the
    // max x of 10 after loading.
    model->selectionBox = model->GetSelectedMinBox();
    model->userStringA = "shop";
    const std::string bytes = SaveToString(*model);

    CGLCurveModel other;
    LoadFromString(other, bytes);
    EXPECT_EQ(other.GetGroupMap().size(), 2u);
    EXPECT_TRUE(other.GetGroupMap().at(first).IsSelected());
    EXPECT_FALSE(other.GetGroupMap().at(second).IsSelected());
    EXPECT_EQ(other.userStringA, "shop");
    EXPECT_EQ(other.userStringB, "VORSKUSER");
    EXPECT_FLOAT_EQ(static_cast<float>(other.selectionBox.getMaxX()), 10.0f);

    // Cut before the selection box: both groups were read, yet nothing is taken.
    CGLCurveModel target;
    target.userStringA = "kept";
    // The source has "shop" in this string and the target "kept", so a partly accepted load would
    // show.
    EXPECT_THROW(LoadFromString(target, bytes.substr(0, bytes.size() - 20)), std::exception);
    EXPECT_TRUE(target.GetGroupMap().empty());
    EXPECT_EQ(target.userStringA, "kept");
}

TEST_F(CGLCurveModelHistoryTest, FiftyOneStepsKeepTheLastFifty) {
    const std::string id = AddPiece(Rect(0, 0, 10, 10));
    // The entries hold min x = 1, 2, ... 51. The limit of 50 drops the first, leaving 2 to 51.
    for (int step = 0; step < 51; ++step) {
        model->TranslateAllModel(1.0, 0.0);
        model->AddHistory(0);
    }
    ASSERT_EQ(History(), 50);
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 51.0f);
    // Fifty entries allow 49 undo steps, because the newest one is the state already shown.
    for (int step = 0; step < 49; ++step)
        ASSERT_EQ(model->UnDo(), 1) << step;
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 2.0f);  // the state after the first step is gone
    EXPECT_EQ(model->UnDo(), 0);
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 2.0f);
}

TEST_F(CGLCurveModelHistoryTest, ANewStepDropsTheRedoEntries) {
    const std::string id = AddPiece(Rect(0, 0, 10, 10));
    // The three entries have min x 10, 20 and 30.
    for (int step = 0; step < 3; ++step) {
        model->TranslateAllModel(10.0, 0.0);
        model->AddHistory(0);
    }
    EXPECT_EQ(model->UnDo(), 1);
    EXPECT_EQ(model->UnDo(), 1);
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 10.0f);
    EXPECT_EQ(model->ReDo(), 1);
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 20.0f);
    EXPECT_EQ(model->UnDo(), 1);

    model->TranslateAllModel(0.0, 5.0);
    model->AddHistory(0);
    // After the undo the position is at entry 10. The new step cuts off 20 and 30 and adds itself,
    // which leaves two entries.
    EXPECT_EQ(History(), 2);
    EXPECT_EQ(model->ReDo(), 0);
    EXPECT_EQ(model->UnDo(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(Piece(id).GetGroupMinBox().getMinY()), 0.0f);
}

TEST_F(CGLCurveModelHistoryTest, SameStateStoredOnceAndTheEndsAnswerZero) {
    const std::string id = AddPiece(Rect(0, 0, 10, 10));
    // The second call finds the state unchanged and adds nothing. With a single entry there is
    // nothing before or after it.
    model->AddHistory(0);
    model->AddHistory(0);
    EXPECT_EQ(History(), 1);
    EXPECT_EQ(model->UnDo(), 0);
    EXPECT_EQ(model->ReDo(), 0);
    EXPECT_EQ(history.GetIndex(), 0);

    // Kind 1 without a selected piece records nothing.
    model->AddHistory(1);
    EXPECT_EQ(History(), 1);

    // Recording changes nothing of the editor.
    Piece(id).SetSelected(true);
    model->CopySelectedGroup();
    model->AddHistory(0);
    model->AddHistory(1);
    // Selecting the piece changed the project state, so kind 0 adds a second entry, and kind 1
    // adds a third.
    EXPECT_EQ(History(), 3);
    EXPECT_EQ(model->groupOperation, 2);
    EXPECT_EQ(model->clipboardGroups.size(), 1u);
    EXPECT_TRUE(Piece(id).IsSelected());
}

TEST_F(CGLCurveModelHistoryTest, UndoInPointModeAnswersTwoAndLeavesGroupMode) {
    const std::string id = AddPiece(Rect(0, 0, 10, 10), true);
    model->AddHistory(0);
    model->TranslateAllModel(10.0, 0.0);
    model->AddHistory(0);
    // Mode 1 is point editing. Undo returns to mode 0 and reports that change with 2 instead of 1.
    ASSERT_EQ(model->SetSelectMode(1), 1);
    // The reference lines are set after both entries were recorded, so a plain restore of the
    // older state would lose them.
    model->referencePolylines = {{1.0f, 2.0f, 0.0f}};
    model->referenceBoxes = {BoundBox()};

    EXPECT_EQ(model->UnDo(), 2);
    EXPECT_EQ(model->selectMode, 0);
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 0.0f);
    EXPECT_EQ(model->referencePolylines.size(), 1u);  // kept across the restore
    EXPECT_EQ(model->ReDo(), 1);
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 10.0f);
}

TEST_F(CGLCurveModelHistoryTest, AnUnreadableEntryLeavesTheDrawing) {
    const std::string id = AddPiece(Rect(0, 0, 10, 10));
    model->AddHistory(0);
    const std::string good = history.GetEntries().back().second;
    // Entries are ordered from oldest to newest. Undo from the intact last one meets the kind 1
    // garbage first and then the shortened project.
    history.SetEntries({{0, good.substr(0, 30)}, {1, "\x05garbage"}, {0, good}});
    // The shift to 5 makes the current drawing differ from the stored state at 0, so an accidental
    // restore would be noticed.
    model->TranslateAllModel(5.0, 0.0);

    EXPECT_EQ(model->UnDo(), 0);  // the group list
    EXPECT_EQ(model->UnDo(), 0);  // the cut project archive
    EXPECT_FLOAT_EQ(MinX(Piece(id)), 5.0f);
    EXPECT_EQ(model->GetGroupMap().size(), 1u);
}

TEST_F(CGLCurveModelHistoryTest, KindOneEntriesRestoreTheSelectedPieces) {
    const std::string moved = AddPiece(Rect(0, 0, 10, 10), true);
    const std::string still = AddPiece(Rect(50, 0, 60, 10));
    model->AddHistory(1);
    // Only this piece is selected and recorded. The other must keep its place through undo and
    // redo, although no entry contains it.
    Piece(moved).Translate(Vector3D(20.0f, 0.0f, 0.0f, 0.0f));
    model->AddHistory(1);
    ASSERT_EQ(History(), 2);
    EXPECT_EQ(history.GetEntries()[0].first, 1);

    EXPECT_EQ(model->UnDo(), 1);
    EXPECT_FLOAT_EQ(MinX(Piece(moved)), 0.0f);
    EXPECT_FLOAT_EQ(MinX(Piece(still)), 50.0f);
    // The selection box follows the restored piece: its max x is 10 again, not 30.
    EXPECT_FLOAT_EQ(static_cast<float>(model->selectionBox.getMaxX()), 10.0f);

    // Redo brings a piece back even when it was removed meanwhile.
    model->RemoveGroup(moved);
    EXPECT_EQ(model->ReDo(), 1);
    ASSERT_TRUE(model->GetGroupMap().count(moved));
    EXPECT_FLOAT_EQ(MinX(Piece(moved)), 20.0f);
    EXPECT_EQ(model->GetGroupMap().size(), 2u);
}

TEST_F(CGLCurveModelHistoryTest, WithoutAHistoryObjectNothingIsRecorded) {
    // Only the model's pointer is cleared. The fixture's own history object still exists and must
    // stay empty.
    model->history = nullptr;
    AddPiece(Rect(0, 0, 10, 10));
    model->AddHistory(0);
    EXPECT_TRUE(model->GetHistory().empty());
    EXPECT_EQ(model->UnDo(), 0);
    EXPECT_EQ(History(), 0);
}

TEST_F(CGLCurveModelHistoryTest, ClipboardStringMovesPiecesToAnotherEditor) {
    const std::string a = AddPiece(Rect(0, 0, 10, 10), true);
    const std::string b = AddPiece(Rect(30, 0, 40, 20), true);
    AddPiece(Rect(100, 100, 110, 110));
    std::string text = "kept";
    model->SaveSelectedGroupCurve2String(text);
    // With nothing copied, the output string is not even cleared.
    EXPECT_EQ(text, "kept");  // empty clipboard

    model->CopySelectedGroup();
    model->UnSelectAllGroup();  // the string holds the clipboard, not the selection
    model->SaveSelectedGroupCurve2String(text);
    ASSERT_NE(text, "kept");

    CGLCurveModel other(frame.get());
    EXPECT_FALSE(other.OpenString2SelectedGroupCurve(""));
    EXPECT_FALSE(other.OpenString2SelectedGroupCurve("\x07not a list"));
    // A failed read must not leave a paste pending.
    EXPECT_EQ(other.groupOperation, 0);

    ASSERT_TRUE(other.OpenString2SelectedGroupCurve(text));
    // After a successful read the model is in the same state as after a copy, with the paste still
    // to come.
    EXPECT_EQ(other.groupOperation, 2);
    EXPECT_EQ(other.clipboardKind, 1);
    ASSERT_EQ(other.clipboardGroups.size(), 2u);
    EXPECT_TRUE(other.GetGroupMap().empty());  // only the paste inserts them
    // The box spans both copied pieces, 0 to 40 by 0 to 20; the unselected third piece at 100 was
    // never in the text.
    const BoundBox box = other.selectionBox;
    EXPECT_FLOAT_EQ(static_cast<float>(box.getMinX()), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(box.getMaxX()), 40.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(box.getMaxY()), 20.0f);
    for (const CGLCurveGroup& group : other.clipboardGroups)
        EXPECT_TRUE(group.GetGroupGuid() == a || group.GetGroupGuid() == b);

    // With this flag set the pieces land at their stored coordinates, so max x is still 40.
    other.pasteFixed = true;
    other.PasteSelectedGroup();
    EXPECT_EQ(other.GetGroupMap().size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<float>(other.GetModelMinBox().getMaxX()), 40.0f);

    // An empty list is still a list: true, and no placement starts.
    EXPECT_TRUE(other.OpenString2SelectedGroupCurve(SaveCurveGroupListToString({})));
    EXPECT_TRUE(other.clipboardGroups.empty());
    EXPECT_EQ(other.groupOperation, 0);
}

}  // namespace
