// A fixture for a road through the shipped program on a virtual X server: a fresh install
// folder with the settings a new install has, the test service, the program started there and
// the steps a person's hands take (clicks relative to a window, typing into a field until it
// shows). Points are taken from the layouts at 96 DPI.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

class DesktopProgramTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kWindowTime{30000};  // a loaded machine's start and sign-in
    static constexpr std::chrono::milliseconds kStepTime{15000};

    // Xvfb of that size, the program copied into the install folder, the service started; the
    // program is started by StartProgram.
    void StartDesktop(int screenWidth, int screenHeight);
    bool StartProgram(const std::vector<std::string>& environment = {});
    void TearDown() override;

    std::filesystem::path install() const { return folder.path() / "Programs" / "Film"; }
    std::filesystem::path errorsFile() const { return folder.path() / "stderr.txt"; }
    std::string Errors() const;
    bool Requested(const std::string& path) const;
    int CountTitled(const std::string& title);
    // A mapped window without a title (a drop list) that was not up before.
    bool NewUntitledWindow(const std::vector<ShownWindow>& before, ShownWindow& found);
    void ClickIn(const ShownWindow& w, int x, int y) { desktop.Click(w.rect.left + x, w.rect.top + y); }
    // The field centred at x, y is clicked, emptied and typed into again until it shows a
    // change (a window that just showed may not take the keyboard yet).
    void TypeIntoField(const ShownWindow& window, int x, int y, const std::string& text, int halfWidth);
    // Signs in through the login window; the main window once it shows, settled and centred.
    bool SignInToMainWindow(const std::string& user, const std::string& password, ShownWindow& main);
    // Lets a window that just showed, or an edit that just took the focus, take its input.
    void Settle(int ms = 300);
    // The window's picture once the rectangle holds more than `atLeast` pixels of the colour.
    bool WaitForColour(const ShownWindow& window, const RECT& within, std::uint32_t rgb, int tolerance, int atLeast,
                       std::chrono::milliseconds timeout);
    // The window's rectangle changed in more than `atLeast` pixels from `before`.
    bool WaitForChange(const ShownWindow& window, const TWindowImage& before, const RECT& within, int atLeast,
                       std::chrono::milliseconds timeout);

    static int WidthOf(const RECT& r) { return r.right - r.left; }
    static int HeightOf(const RECT& r) { return r.bottom - r.top; }

    int screenWidth_ = 0, screenHeight_ = 0;
    TestFolder folder;
    WebTestService service;
    DesktopSession desktop;
};
