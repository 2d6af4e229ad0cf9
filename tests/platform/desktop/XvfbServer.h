// A virtual X server for one test program: Xvfb on a display number it picks itself (a free
// one), DISPLAY pointing at it while it runs, stopped at the end.
#pragma once

#include <string>

class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { Stop(); }

    // False when Xvfb is not installed or does not start.
    bool Start(int width = 1024, int height = 768);
    void Stop();
    const std::string& Display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};
