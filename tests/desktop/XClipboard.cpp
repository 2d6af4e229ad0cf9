/*
 * Implements both ends of an X selection transfer, each on its own display connection. The reading
 * side asks the clipboard's owner to write the text into a property of a throwaway window, then
 * polls for the owner's notice and fetches the bytes. The offering side runs Serve on a thread:
 * the constructor waits for a promise saying whether the clipboard was taken, and the thread then
 * answers requests until the destructor raises the stop flag and joins it, or another program
 * becomes owner.
 */
#include "tests/desktop/XClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <future>

std::optional<std::string> ReadXClipboard() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "ARDENIX_TEST_PASTE", False);
    std::optional<std::string> text;
    if (XGetSelectionOwner(display, clipboard) != None) {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
        XFlush(display);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            XEvent event;
            // A non-blocking check, so the deadline holds even when the owner never answers;
            // XNextEvent would wait without limit.
            if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            // An owner that refuses the conversion sends None as the property; the loop then ends
            // with text still nullopt.
            if (event.xselection.property == property) {
                Atom type = None;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                // The length counts 32-bit units, so one read covers up to 4 MiB. True deletes the
                // property once it is read to its end.
                if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                       &count, &after, &data) == Success &&
                    data != nullptr) {
                    text = std::string(reinterpret_cast<const char*>(data), count);
                    XFree(data);
                }
            }
            break;
        }
        XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
    return text;
}

XClipboardOffer::XClipboardOffer(std::string text) : text_(std::move(text)) {
    std::promise<bool> started;
    std::future<bool> taken = started.get_future();
    thread_ = std::thread([this, &started] { Serve(started); });
    // Blocks until Serve has tried to take the clipboard or failed to open the display, so Holding
    // is settled when the constructor returns.
    holding_ = taken.get();
}

XClipboardOffer::~XClipboardOffer() {
    stop_ = true;
    // The thread reads text_ and stop_, so it must end before the members are destroyed.
    thread_.join();
}

void XClipboardOffer::Serve(std::promise<bool>& started) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        started.set_value(false);
        return;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    // XSetSelectionOwner returns no useful result, so success is learned by asking who owns the
    // selection now.
    const bool holding = XGetSelectionOwner(display, clipboard) == window;
    started.set_value(holding);
    bool owner = holding;
    while (owner && !stop_) {
        // XNextEvent blocks on an empty queue and would keep the thread from seeing stop_; polling
        // notices it after about 10 ms.
        if (XPending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear) {
            owner = false;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent answer{};
            answer.type = SelectionNotify;
            answer.display = request.display;
            answer.requestor = request.requestor;
            answer.selection = request.selection;
            answer.target = request.target;
            answer.time = request.time;
            // Older clients may leave the property as None; by convention the target's name then
            // serves as the property.
            answer.property = request.property != None ? request.property : request.target;
            if (request.target == targets) {
                const Atom offered[] = {targets, utf8, XA_STRING};
                XChangeProperty(display, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 3);
            } else if (request.target == utf8 || request.target == XA_STRING) {
                XChangeProperty(display, request.requestor, answer.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
            } else {
                // None tells the requestor that this target is not offered.
                answer.property = None;
            }
            // Sent after the property is written, because the requestor reads it as soon as the
            // notice arrives.
            XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
            XFlush(display);
        }
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}
