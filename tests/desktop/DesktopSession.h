// The shipped program on a virtual X server, seen and driven from outside as a person would:
// Xvfb on a free display, the program started there against the test service, xdotool for the
// mouse and the keyboard, the X server's own picture (xwd) for what is shown, and the X
// window list for which windows are up.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/WindowImage.h"
#include "tests/platform/desktop/XvfbServer.h"

struct ShownWindow {
    unsigned long id = 0;
    std::string title;
    RECT rect{};  // on the screen
};

class DesktopSession {
public:
    DesktopSession() = default;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    ~DesktopSession();

    // Xvfb with a screen of that size; false when it cannot start.
    bool StartServer(int width, int height);
    // Starts the program with the given environment additions, in `folder`, its standard
    // error to `errors`.
    bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& environment,
                      const std::filesystem::path& folder, const std::filesystem::path& errors);
    // Waits for the program to end; its exit code, -1 when it had to be killed.
    int WaitForExit(std::chrono::milliseconds timeout);
    bool ProgramRunning();

    // The mapped top-level windows, lowest first.
    std::vector<ShownWindow> Windows();
    // The first mapped window whose title is `title`, once two polls in a row find it at the
    // same place (the program centres a window after mapping it), polled until the time-out.
    bool WaitForWindow(const std::string& title, ShownWindow& found, std::chrono::milliseconds timeout);
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    // The screen as the X server shows it (xwd -root), 0xFFRRGGBB.
    TWindowImage Screen();
    // A part of the screen; written as PNG when a name is given (under the screenshot folder).
    TWindowImage Shot(const RECT& rect, const std::string& png = "");

    // xdotool, with the given arguments; true when it succeeded.
    bool Xdotool(const std::string& arguments);
    void MoveTo(int x, int y);
    void Click(int x, int y);
    void DoubleClick(int x, int y);
    void Drag(int fromX, int fromY, int toX, int toY);
    void Wheel(int x, int y, int notches);  // positive: away from the user
    void Type(const std::string& text);
    void Key(const std::string& keys);

private:
    void BindKeysFor(const std::string& text);

    XvfbServer server_;
    pid_t program_ = -1;
};

// Pixels of an image within a rectangle that differ from another image of the same size.
int DifferingPixels(const TWindowImage& a, const TWindowImage& b, const RECT& within);
// Pixels within a rectangle of that colour (0xRRGGBB, each channel within `tolerance`).
int PixelsOfColour(const TWindowImage& image, const RECT& within, std::uint32_t rgb, int tolerance = 0);
