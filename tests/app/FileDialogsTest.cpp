// The program's file dialogs over the platform's dialogs, answered by the dialog script: what
// each asks the platform for, and what comes back after a choice or a cancel.
#include "app/FileDialogs.h"

#include "platform/win32/DialogScript.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/MessageBox.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Filters = std::vector<std::pair<std::wstring, std::wstring>>;

// A made-up handle that belongs to no window. The dialogs are scripted, so it is merely passed
// through and compared with the owner in the records.
const HWND kOwner = reinterpret_cast<HWND>(0x5a5a);

// Answers are queued in the dialog script before a dialog is opened, and the records are read
// afterwards. Script and records outlive a single test, so they are reset on both sides of it: no
// answer left over from one test can reach another.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ardenix::ResetDialogScript(); }
    void TearDown() override { ardenix::ResetDialogScript(); }

    // Creates a real file for a dialog that demands an existing one. The stream is a temporary and
    // closes at the end of its statement, so the file is complete before its path is returned.
    std::wstring Touch(const char* name) {
        const auto file = folder.path() / name;
        std::ofstream(file) << "x";
        return file.wstring();
    }

    TestFolder folder;
};

// Shared by the project's open and save dialogs, which must offer the same choice. The order
// counts, as the first entry is the one preselected.
const Filters kProjectFilters = {{L"cardata File(*.quorla)", L"*.quorla"}, {L"All(*.*)", L"*.*"}};

// Runs each open dialog twice, once with a choice and once with a cancel. The path must be
// replaced by the choice, and "earlier" must survive the cancel.
TEST_F(FileDialogsTest, OpenDialogsAskWithTheirFiltersAndFlagsAndKeepThePathOnCancel) {
    struct Case {
        const char* name;
        std::function<void(HWND, std::wstring&)> open;
        Filters filters;
    };
    const std::vector<Case> cases = {
        {"drawing",
         OpenDrawingFileDialog,
         {{L"DrawingFiles(*.plt)", L"*.plt"},
          {L"DrawingFiles(*.dxf)", L"*.dxf"},
          {L"DrawingFiles(*.svg)", L"*.svg"},
          {L"ImageFile(*.png)", L"*.png"},
          {L"ImageFile(*.jpg)", L"*.jpg"},
          {L"ALLFile(*.*)", L"*.*"}}},
        {"project", OpenProjectFileDialog, kProjectFilters},
        {"picture",
         OpenPictureFileDialog,
         {{L"Picture File(*.png)", L"*.png"}, {L"Picture File(*.jpg)", L"*.jpg"}, {L"All(*.*)", L"*.*"}}},
        {"csv", OpenCsvFileDialog, {{L"文本文件(*.csv)", L"*.csv"}, {L"所有文件(*.*)", L"*.*"}}},
    };
    const std::wstring chosen = Touch("chosen.any");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with empty records; otherwise the count of two would hold for the first
        // case alone.
        ardenix::ResetDialogScript();
        // The answers are used in the order they are queued: the first call of `open` gets the
        // file, the second the cancel.
        ardenix::ScriptFileDialogChoice(chosen);
        ardenix::ScriptFileDialogCancel();
        std::wstring path;
        c.open(kOwner, path);
        EXPECT_EQ(path, chosen);
        std::wstring kept = L"earlier";
        c.open(kOwner, kept);
        EXPECT_EQ(kept, L"earlier");

        const auto records = ardenix::FileDialogRecords();
        ASSERT_EQ(records.size(), 2u);
        const ardenix::FileDialogRecord& asked = records[0];
        EXPECT_EQ(asked.kind, ardenix::FileDialogKind::Open);
        EXPECT_EQ(asked.owner, kOwner);
        EXPECT_EQ(asked.filters, c.filters);
        // Filter indexes count from 1, so this is the first filter of the list.
        EXPECT_EQ(asked.filterIndex, 1u);
        EXPECT_EQ(asked.initialName, L"");
        EXPECT_EQ(asked.title, L"Open");  // the system's own
        EXPECT_EQ(asked.bufferSize, 260u);
        // Compared as a whole, so a flag added to one of the dialogs fails here too.
        EXPECT_EQ(asked.flags, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
        EXPECT_FALSE(records[1].confirmed);
    }
}

// The preset becomes a name without path separators, reserved characters or control characters,
// and the extension is added even if the preset contains a dot: "v1.2" gives "v1.2.quorla". In the
// third case the six characters between c and d become six underscores.
TEST_F(FileDialogsTest, SaveDialogOffersTheSafeNameAndAnswersFalseOnCancel) {
    struct Case {
        std::wstring preset;
        std::wstring offered;
    };
    const std::vector<Case> cases = {
        {L"10086", L"10086.quorla"},
        {L"../a/b", L"__a_b.quorla"},
        {L"a\\b:c*?\"<>|d", L"a_b_c______d.quorla"},
        {std::wstring(L"x\ny\x01", 4), L"x_y_.quorla"},
        {L"v1.2", L"v1.2.quorla"},
        // Cut so that the name and the extension fill the 260-character buffer with its NUL.
        {std::wstring(300, L'n'), std::wstring(252, L'n') + L".quorla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.offered));
        ardenix::ResetDialogScript();
        ardenix::ScriptFileDialogCancel();
        std::wstring path = L"earlier";
        EXPECT_FALSE(SaveProjectFileDialog(kOwner, c.preset, path));
        EXPECT_EQ(path, L"earlier");
        const auto records = ardenix::FileDialogRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].kind, ardenix::FileDialogKind::Save);
        EXPECT_EQ(records[0].initialName, c.offered);
        EXPECT_EQ(records[0].title, L"New Project");
        EXPECT_EQ(records[0].owner, kOwner);
        EXPECT_EQ(records[0].filters, kProjectFilters);
        EXPECT_EQ(records[0].bufferSize, 260u);
        EXPECT_EQ(records[0].flags, OFN_OVERWRITEPROMPT);
    }
    EXPECT_EQ(SafeFileName(L"../a/b").find(L'/'), std::wstring::npos);
}

TEST_F(FileDialogsTest, SaveDialogReturnsTheChosenPathAsTypedWithoutForcingTheExtension) {
    const std::wstring typed = (folder.path() / "plain").wstring();
    ardenix::ScriptFileDialogChoice(typed);
    std::wstring path;
    EXPECT_TRUE(SaveProjectFileDialog(kOwner, L"id", path));
    EXPECT_EQ(path, typed);
}

TEST_F(FileDialogsTest, TimeNameIsUnpaddedAndTwoTimesCanShareIt) {
    // Takes calendar values and converts them to what std::tm holds, years since 1900 and months
    // from 0: March 2026 is stored as 126 and 2.
    const auto at = [](int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        return ProjectFileNameByTime(local);
    };
    // The parts 2026, 3, 7, 9, 5 and 2 are joined without leading zeros.
    EXPECT_EQ(at(2026, 3, 7, 9, 5, 2), L"202637952.quorla");
    EXPECT_EQ(at(2026, 12, 31, 23, 59, 59), L"20261231235959.quorla");
    // 1 November 10:00 and 11 January 10:00 of one year write the same digits.
    EXPECT_EQ(at(2026, 11, 1, 10, 4, 5), at(2026, 1, 11, 10, 4, 5));
}

TEST_F(FileDialogsTest, TimeNamedSaveOffersTheCurrentTimeAndPromptsBeforeReplacing) {
    const auto nameNow = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return ProjectFileNameByTime(local);
    };
    // The clock may move on to the next second while the dialog opens, so the names from before
    // and after the call are both accepted.
    const std::wstring before = nameNow();
    ardenix::ScriptFileDialogCancel();
    std::wstring path;
    EXPECT_FALSE(SaveProjectFileDialogByTime(kOwner, path));
    const std::wstring after = nameNow();
    auto records = ardenix::FileDialogRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].initialName == before || records[0].initialName == after) << records[0].initialName;
    EXPECT_EQ(records[0].title, L"New Project");
    EXPECT_EQ(path, L"");

    // A file of that name exists: No goes back to the dialog, which is then cancelled; Yes replaces.
    const std::wstring existing = (folder.path() / before).wstring();
    std::ofstream(folder.path() / before) << "older";
    // Drops the record of the first dialog. There is no reset between the two saves below, so the
    // two message boxes counted at the end are one from each.
    ardenix::ResetDialogScript();
    ardenix::ScriptFileDialogChoice(existing);
    ardenix::ScriptMessageBoxAnswer(IDNO);
    ardenix::ScriptFileDialogCancel();
    EXPECT_FALSE(SaveProjectFileDialogByTime(kOwner, path));
    ardenix::ScriptFileDialogChoice(existing);
    ardenix::ScriptMessageBoxAnswer(IDYES);
    EXPECT_TRUE(SaveProjectFileDialogByTime(kOwner, path));
    EXPECT_EQ(path, existing);
    const auto boxes = ardenix::MessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    // Masked, because the type can carry an icon and other flags beside the buttons.
    EXPECT_EQ(boxes[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes[0].owner, kOwner);
}

TEST_F(FileDialogsTest, FolderPickerStartsAtTheDesktopAndAnswersFalseOnCancel) {
    ardenix::ScriptFileDialogCancel();
    std::wstring path;
    EXPECT_FALSE(BrowseForFolder(kOwner, path));
    EXPECT_EQ(path, L"");
    // The choice ends in a slash and must come back without it, so that callers can append a file
    // name with a separator of their own.
    ardenix::ScriptFileDialogChoice(folder.path().wstring() + L"/");
    EXPECT_TRUE(BrowseForFolder(kOwner, path));
    EXPECT_EQ(path, folder.path().wstring());
    const auto records = ardenix::FileDialogRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, ardenix::FileDialogKind::Folder);
    EXPECT_EQ(records[0].title, L"请选择文件夹");
    EXPECT_EQ(records[0].owner, kOwner);
    EXPECT_EQ(records[0].bufferSize, static_cast<DWORD>(MAX_PATH));
    EXPECT_EQ(records[0].flags, BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
}

}  // namespace
