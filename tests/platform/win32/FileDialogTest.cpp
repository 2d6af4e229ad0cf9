/*
 * Tests the open, save and folder dialogs when a script answers in place of a user. Each test
 * queues choices or cancels, calls the Windows function, then checks the returned buffer and the
 * records of what was shown. Answers are taken in the order queued, and one dialog may use up
 * several when a choice is refused. The save test also scripts a message box, because the
 * overwrite question goes through the same script. Script and records are shared state, so the
 * fixture resets them before and after each test.
 */
#include "platform/win32/FileDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win32/Com.h"
#include "platform/win32/DialogScript.h"
#include "platform/win32/MessageBox.h"

namespace fs = std::filesystem;

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ardenix::ResetDialogScript();
        const char* base = std::getenv("ARDENIX_TEST_TMP");
        // The folder carries the test's name so that tests do not touch each other's files.
        // Removing it first clears what an interrupted run may have left.
        folder_ = fs::path(base ? base : fs::temp_directory_path().c_str()) /
                  ("FileDialogTest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        ardenix::ResetDialogScript();
        fs::remove_all(folder_);
    }
    // Makes a real file and returns its full path; PathOf below gives a path without creating
    // anything, for choices that must not exist yet.
    std::wstring Touch(const std::string& name) {
        std::ofstream(folder_ / name) << "x";
        return (folder_ / name).wstring();
    }
    std::wstring PathOf(const std::string& name) { return (folder_ / name).wstring(); }

    fs::path folder_;
};

// Pairs of label and pattern, each ended by a null character. The literal's own final null
// supplies the extra one that ends the list, so this reads as two filters.
constexpr wchar_t kProjectFilter[] = L"cardata File(*.quorla)\0*.quorla\0All(*.*)\0*.*\0";

// The buffer must outlive the returned structure, which merely points at it. The size counts wide
// characters, including the terminating null.
OPENFILENAMEW OpenDialog(wchar_t* buffer, DWORD size, DWORD flags) {
    OPENFILENAMEW dialog;
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(0x42);
    dialog.lpstrFilter = kProjectFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = size;
    dialog.Flags = flags;
    return dialog;
}

}  // namespace

TEST_F(FileDialogTest, OpenDialogsAnswerInOrderAndRecordWhatWasShown) {
    const std::wstring first = Touch("a.quorla");
    const std::wstring second = Touch("b.txt");
    ardenix::ScriptFileDialogChoice(first);
    // Confirmed, with this path and the second filter selected, which is why nFilterIndex changes
    // from 1 to 2 after the second call.
    ardenix::ScriptFileDialogAnswer({true, second, 2});
    ardenix::ScriptFileDialogCancel();

    wchar_t buffer[MAX_PATH] = {};
    OPENFILENAMEW dialog = OpenDialog(buffer, MAX_PATH, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    ASSERT_TRUE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(std::wstring(buffer), first);
    // Both offsets count characters from the start of the buffer. For /tmp/x/a.quorla they would
    // be 7, at the a, and 9, just after the dot.
    EXPECT_EQ(std::wstring(buffer + dialog.nFileOffset), L"a.quorla");
    EXPECT_EQ(std::wstring(buffer + dialog.nFileExtension), L"quorla");

    // The buffer is input as well as output, so the previous path is cleared before the structure
    // is used again.
    buffer[0] = L'\0';
    ASSERT_TRUE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(std::wstring(buffer), second);
    EXPECT_EQ(dialog.nFilterIndex, 2u);

    buffer[0] = L'\0';
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), 0u);  // a cancel, not a failure
    EXPECT_EQ(buffer[0], L'\0');

    const auto shown = ardenix::FileDialogRecords();
    // The cancelled dialog is recorded too, with confirmed false, hence three records for two
    // chosen files.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, ardenix::FileDialogKind::Open);
    EXPECT_EQ(shown[0].owner, reinterpret_cast<HWND>(0x42));
    ASSERT_EQ(shown[0].filters.size(), 2u);
    EXPECT_EQ(shown[0].filters[0].first, L"cardata File(*.quorla)");
    EXPECT_EQ(shown[0].filters[1].second, L"*.*");
    EXPECT_EQ(shown[0].title, L"Open");
    EXPECT_TRUE(shown[0].confirmed);
    EXPECT_FALSE(shown[2].confirmed);
}

TEST_F(FileDialogTest, OpenDialogWithoutScriptCancels) {
    wchar_t buffer[MAX_PATH] = L"keep";
    OPENFILENAMEW dialog = OpenDialog(buffer, MAX_PATH, OFN_EXPLORER);
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    // A cancel must leave the caller's text as it was.
    EXPECT_EQ(std::wstring(buffer), L"keep");
}

TEST_F(FileDialogTest, MissingFileIsRefusedAndTheNextAnswerTaken) {
    const std::wstring real = Touch("real.plt");
    ardenix::ScriptFileDialogChoice(PathOf("missing.plt"));
    ardenix::ScriptFileDialogChoice(real);
    wchar_t buffer[MAX_PATH] = {};
    OPENFILENAMEW dialog = OpenDialog(buffer, MAX_PATH, OFN_FILEMUSTEXIST);
    // A single call uses up both answers: the missing path is turned down because of
    // OFN_FILEMUSTEXIST, and the dialog goes on to the next.
    ASSERT_TRUE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(std::wstring(buffer), real);
}

TEST_F(FileDialogTest, SaveDialogAsksBeforeReplacingAnExistingFile) {
    const std::wstring existing = Touch("old.quorla");
    const std::wstring fresh = PathOf("new.quorla");
    ardenix::ScriptFileDialogChoice(existing);  // declined at the prompt
    ardenix::ScriptFileDialogChoice(fresh);
    // Answers the overwrite question raised by the existing file. The second choice is not on
    // disk, so it raises no question and one scripted answer is enough.
    ardenix::ScriptMessageBoxAnswer(IDNO);

    wchar_t buffer[MAX_PATH] = L"20261216.quorla";
    OPENFILENAMEW dialog = OpenDialog(buffer, MAX_PATH, OFN_OVERWRITEPROMPT);
    dialog.lpstrTitle = L"New Project";
    ASSERT_TRUE(GetSaveFileNameW(&dialog));
    EXPECT_EQ(std::wstring(buffer), fresh);

    const auto prompts = ardenix::MessageBoxRecords();
    ASSERT_EQ(prompts.size(), 1u);
    // The question takes its caption from the title given to the dialog.
    EXPECT_EQ(prompts[0].caption, L"New Project");
    EXPECT_NE(prompts[0].text.find(L"old.quorla"), std::wstring::npos);
    EXPECT_EQ(prompts[0].type & MB_TYPEMASK, MB_YESNO);

    const auto shown = ardenix::FileDialogRecords();
    // Two choices were used but one dialog was shown: records count dialogs, not answers. The
    // initial name is what the buffer held before the call, and the result is the final choice.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ardenix::FileDialogKind::Save);
    EXPECT_EQ(shown[0].initialName, L"20261216.quorla");
    EXPECT_EQ(shown[0].result, fresh);
}

TEST_F(FileDialogTest, SaveDialogAddsTheDefaultExtensionOnlyWhenAsked) {
    ardenix::ScriptFileDialogChoice(PathOf("plain"));
    ardenix::ScriptFileDialogChoice(PathOf("plain"));
    wchar_t buffer[MAX_PATH] = {};
    OPENFILENAMEW dialog = OpenDialog(buffer, MAX_PATH, 0);
    ASSERT_TRUE(GetSaveFileNameW(&dialog));
    EXPECT_EQ(std::wstring(buffer), PathOf("plain"));
    // The same choice is scripted twice, so the added extension can come from nothing but this
    // field.
    dialog.lpstrDefExt = L"quorla";
    ASSERT_TRUE(GetSaveFileNameW(&dialog));
    EXPECT_EQ(std::wstring(buffer), PathOf("plain.quorla"));
}

TEST_F(FileDialogTest, PathLongerThanTheBufferFails) {
    ardenix::ScriptFileDialogChoice(PathOf("a-rather-long-file-name.quorla"));
    // Room for seven characters and the terminating null, which the file name alone exceeds.
    wchar_t buffer[8] = {};
    OPENFILENAMEW dialog = OpenDialog(buffer, 8, 0);
    EXPECT_FALSE(GetSaveFileNameW(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(FileDialogTest, FolderPickerAnswersFromTheScript) {
    // The trailing slash must be dropped from the result. With it, the last path component would
    // be empty and the display name could not match.
    ardenix::ScriptFileDialogChoice(folder_.wstring() + L"/");
    ardenix::ScriptFileDialogCancel();

    wchar_t name[MAX_PATH] = {};
    BROWSEINFOW info;
    info.hwndOwner = reinterpret_cast<HWND>(0x7);
    info.pszDisplayName = name;
    info.lpszTitle = L"\u8BF7\u9009\u62E9\u6587\u4EF6\u5939";
    info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    wchar_t path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListW(chosen, path));
    // The item list belongs to the caller and is released once the path has been read out of it.
    CoTaskMemFree(chosen);
    EXPECT_EQ(std::wstring(path), folder_.wstring());
    EXPECT_EQ(std::wstring(name), folder_.filename().wstring());

    // A cancelled picker returns null, so there is no list to free.
    EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
    const auto shown = ardenix::FileDialogRecords();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, ardenix::FileDialogKind::Folder);
    EXPECT_EQ(shown[0].title, L"\u8BF7\u9009\u62E9\u6587\u4EF6\u5939");
    EXPECT_EQ(shown[0].flags, BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
    EXPECT_FALSE(shown[1].confirmed);
}
