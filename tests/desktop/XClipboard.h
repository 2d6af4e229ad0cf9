// The X clipboard (the CLIPBOARD selection) as another program on the same X server uses it:
// reading what the program under test offers, and offering a text for it to paste. Xlib, with
// a display connection of their own (DISPLAY).
#pragma once

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>

// The clipboard's text as UTF-8, asked of its owner; nullopt when no program holds it or the
// owner does not answer within seconds.
std::optional<std::string> ReadXClipboard();

// Holds the clipboard with a text and answers every program asking for it (UTF8_STRING,
// STRING, TARGETS) until destroyed or another program takes the clipboard.
class XClipboardOffer {
public:
    explicit XClipboardOffer(std::string text);
    XClipboardOffer(const XClipboardOffer&) = delete;
    XClipboardOffer& operator=(const XClipboardOffer&) = delete;
    ~XClipboardOffer();
    // The clipboard was taken when the offer began.
    bool Holding() const { return holding_; }

private:
    void Serve(std::promise<bool>& started);

    const std::string text_;
    std::atomic<bool> stop_{false};
    bool holding_ = false;  // set before the constructor returns
    std::thread thread_;
};
