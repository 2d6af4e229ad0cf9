/*
 * Runs one program on an X server of its own and works it from outside. StartServer has to succeed
 * first, as the input, the window list and the pictures name its display; StartProgram then keeps
 * the child's pid in program_, which the waits watch. Input goes out as xdotool commands, windows
 * are read over a short Xlib connection for each call, and pictures come from an xwd pipe that is
 * parsed into ARGB pixels. WaitUntil ties these together by polling until a condition holds, time
 * is up or the program ends.
 */
#include "tests/desktop/DesktopSession.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "platform/ui/UITestDriver.h"
#include "platform/win32/CodePage.h"

extern char** environ;

namespace {

// An xwd header stores its numbers with the high byte first, whatever the machine: 00 00 00 64 is
// 100. The widening comes before the shift, as a byte moved up 24 places could overflow an int.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Counts the zero bits below the mask: 0x00FF0000 gives 16. An empty mask gives 0 instead of
// looping for ever.
int Shift(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// An xwd dump of a 24- or 32-bit TrueColor screen as ARGB pixels.
TWindowImage ParseXwd(const std::vector<unsigned char>& data) {
    TWindowImage image;
    if (data.size() < 100)
        return image;
    const unsigned char* h = data.data();
    const std::uint32_t headerSize = BigEndian(h), format = BigEndian(h + 8), width = BigEndian(h + 16),
                        height = BigEndian(h + 20), byteOrder = BigEndian(h + 28), bitsPerPixel = BigEndian(h + 44),
                        bytesPerLine = BigEndian(h + 48), redMask = BigEndian(h + 56), greenMask = BigEndian(h + 60),
                        blueMask = BigEndian(h + 64), colours = BigEndian(h + 76);
    // The pixels follow the header and a colour table of 12 bytes an entry: a 104 byte header with
    // 256 colours puts them at 3176.
    const std::size_t pixels = std::size_t{headerSize} + std::size_t{colours} * 12;
    const std::size_t bytesPerPixel = bitsPerPixel / 8;  // Xvfb's depth 24 dumps 3 bytes a pixel
    // Format 2 is ZPixmap, whole pixels side by side. A dump that does not fit leaves the image
    // empty, which Shot checks for.
    if (format != 2 || (bytesPerPixel != 3 && bytesPerPixel != 4) || width == 0 || height == 0 ||
        data.size() < pixels + std::size_t{bytesPerLine} * height)
        return image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.argb.resize(std::size_t{width} * height);
    const int r = Shift(redMask), g = Shift(greenMask), b = Shift(blueMask);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine, since they can be padded: five pixels of 3 bytes
            // take 15 bytes, but 16 when rows are padded to 32 bits.
            const unsigned char* p = data.data() + pixels + std::size_t{y} * bytesPerLine + x * bytesPerPixel;
            std::uint32_t v = 0;
            // Byte order 0 means the low byte comes first: 33 22 11 gives 0x112233. The other
            // order is read from the far end, so 11 22 33 gives the same value.
            for (std::size_t i = 0; i < bytesPerPixel; ++i)
                v |= std::uint32_t{p[byteOrder == 0 ? i : bytesPerPixel - 1 - i]} << (8 * i);
            image.argb[std::size_t{y} * width + x] =
                0xFF000000u | (((v & redMask) >> r) << 16) | (((v & greenMask) >> g) << 8) | ((v & blueMask) >> b);
        }
    return image;
}

}  // namespace

void DesktopSession::BindKeysFor(const std::string& text) {
    // xdotool types a character that no key gives by binding a spare key for the one press and
    // taking the binding back at once; a program that reads the press after that (a loaded
    // machine) finds no character on the key. The characters keep keys of their own here.
    std::vector<std::uint32_t> points;
    for (wchar_t point : ardenix::FromUtf8(text))
        if (point >= 0x80)
            points.push_back(static_cast<std::uint32_t>(point));
    if (points.empty())
        return;
    Display* display = XOpenDisplay(server_.Display().c_str());
    if (display == nullptr)
        return;
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    // One row of perKey symbols for each key code: with first 8 and perKey 7, the row of key 10
    // begins at index 14.
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    // Also finds what this call has bound so far, because the new rows are written into map; a
    // character that comes twice takes one key.
    const auto bound = [&](KeySym symbol) {
        for (int i = 0; i < (last - first + 1) * perKey; ++i)
            if (map[i] == symbol)
                return true;
        return false;
    };
    // Kept from one character to the next: a key just filled is no longer empty, so the search
    // goes on below it.
    int spare = last;
    for (std::uint32_t point : points) {
        // Latin-1 characters are their own key symbols; others carry the Unicode mark, so U+5E97
        // becomes 0x01005E97.
        KeySym symbol = point < 0x100 ? point : 0x01000000 | point;
        if (bound(symbol))
            continue;
        // The highest key with nothing on it.
        for (; spare >= first; --spare) {
            const KeySym* row = map + static_cast<std::ptrdiff_t>(spare - first) * perKey;
            if (std::all_of(row, row + perKey, [](KeySym s) { return s == NoSymbol; }))
                break;
        }
        if (spare < first)
            break;
        KeySym* row = map + static_cast<std::ptrdiff_t>(spare - first) * perKey;
        // On every level, so that a held modifier does not change the character.
        for (int level = 0; level < perKey; ++level)
            row[level] = symbol;
        XChangeKeyboardMapping(display, spare, perKey, row, 1);
    }
    // The server has to have taken the new keys before xdotool starts.
    XSync(display, False);
    XFree(map);
    XCloseDisplay(display);
}

DesktopSession::~DesktopSession() {
    // The check matters: kill with -1 would signal every process the user may signal. The program
    // goes before its server, and waitpid leaves no zombie.
    if (program_ > 0) {
        kill(program_, SIGKILL);
        waitpid(program_, nullptr, 0);
    }
    server_.Stop();
}

bool DesktopSession::StartServer(int width, int height) {
    return server_.Start(width, height);
}

bool DesktopSession::StartProgram(const std::filesystem::path& program, const std::vector<std::string>& environment,
                                  const std::filesystem::path& folder, const std::filesystem::path& errors) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    // Taken out before the additions are applied, so a caller can still set them. An inherited
    // WAYLAND_DISPLAY would point the program at the desktop the tests are run from.
    variables.erase("ARDENIX_SESSION");
    variables.erase("ARDENIX_DISPLAY");
    variables.erase("WAYLAND_DISPLAY");
    variables["DISPLAY"] = server_.Display();
    for (const std::string& text : environment) {
        // Each addition has to be NAME=value. The first equals sign splits it, so the value may
        // hold more of them.
        const std::size_t equals = text.find('=');
        variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables)
        texts.push_back(name + "=" + value);
    // The pointers lead into texts, so they are taken only when it is complete: a growing vector
    // would move its strings.
    std::vector<char*> env;
    for (std::string& text : texts)
        env.push_back(text.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errorFile = errors.string(), where = folder.string(), path = program.string();
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in order, so a relative errors path is opened from the test's own folder,
    // while a relative program path is looked up after the change to `folder`.
    posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
    std::vector<char*> arguments = {const_cast<char*>(path.c_str()), nullptr};
    const int spawned = posix_spawn(&program_, path.c_str(), &actions, nullptr, arguments.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves the pid undefined; -1 keeps the waits and the destructor away from it.
    if (spawned != 0)
        program_ = -1;
    return spawned == 0;
}

bool DesktopSession::ProgramRunning() {
    // With WNOHANG, 0 means the child still runs. A pid of -1 would ask about any child of the
    // test, hence the first check.
    return program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0;
}

int DesktopSession::WaitForExit(std::chrono::milliseconds timeout) {
    if (program_ <= 0)
        return -1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (waitpid(program_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // After the kill a blocking waitpid collects the child. program_ is then cleared, so
            // that the destructor does not signal a pid the system may have given to another
            // process.
            kill(program_, SIGKILL);
            waitpid(program_, &status, 0);
            program_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    program_ = -1;
    // An end by a signal has no exit code and gives -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<ShownWindow> DesktopSession::Windows() {
    std::vector<ShownWindow> shown;
    Display* display = XOpenDisplay(server_.Display().c_str());
    if (display == nullptr)
        return shown;
    // Xlib's default handler ends the whole test process on an error. The handler is shared by the
    // process, so the previous one is put back below.
    auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window may go meanwhile
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            ShownWindow window;
            window.id = children[i];
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name != nullptr)
                window.title = name;
            if (name != nullptr)
                XFree(name);
            // Children of the root have their place in screen coordinates. Right and bottom lie
            // just outside: x 80 and width 1280 give right 1360.
            window.rect =
                RECT{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
            shown.push_back(window);
        }
        if (children != nullptr)
            XFree(children);
    }
    // Brings in errors still on their way while the ignoring handler is set.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return shown;
}

// The condition is tried at least once, even with no time given, and once more at the end, as it
// may have come true during the last pause. A program that has ended, or was never started, stops
// the wait early. The condition's own running time can carry the wait past the time-out.
bool DesktopSession::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline || !ProgramRunning())
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool DesktopSession::WaitForWindow(const std::string& title, ShownWindow& found, std::chrono::milliseconds timeout) {
    // A window is mapped before the program centres it: it counts once two polls in a row see
    // it at the same place.
    bool seen = false;
    ShownWindow last;
    return WaitUntil(
        [&] {
            for (const ShownWindow& window : Windows())
                if (window.title == title) {
                    // Polls that see left 0, then 80, then 80 succeed at the third. Only the
                    // lowest window of that title is compared, and `found` stays untouched until
                    // then.
                    const bool settled = seen && window.id == last.id && window.rect.left == last.rect.left &&
                                         window.rect.top == last.rect.top && window.rect.right == last.rect.right &&
                                         window.rect.bottom == last.rect.bottom;
                    seen = true;
                    last = window;
                    if (settled)
                        found = window;
                    return settled;
                }
            // A window that went away starts over, so two sightings with a gap between them do not
            // count.
            seen = false;
            return false;
        },
        timeout);
}

// When xwd cannot run or stops early, the data is too short and ParseXwd returns an empty image.
TWindowImage DesktopSession::Screen() {
    const std::string command = "xwd -root -silent -display " + server_.Display();
    std::vector<unsigned char> data;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        unsigned char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            data.insert(data.end(), buffer, buffer + n);
        pclose(pipe);
    }
    return ParseXwd(data);
}

TWindowImage DesktopSession::Shot(const RECT& rect, const std::string& png) {
    TWindowImage screen = Screen();
    TWindowImage part;
    // The picture is cut to the screen and begins at the cut corner: a window from x -20 to 100
    // gives 100 columns, and column 0 is screen x 0, not the window's edge.
    const int left = std::max<int>(rect.left, 0), top = std::max<int>(rect.top, 0);
    const int right = std::min<int>(rect.right, screen.width), bottom = std::min<int>(rect.bottom, screen.height);
    if (!screen || right <= left || bottom <= top)
        return part;
    part.width = right - left;
    part.height = bottom - top;
    part.argb.resize(static_cast<std::size_t>(part.width) * part.height);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            part.argb[static_cast<std::size_t>(y) * part.width + x] =
                screen.argb[static_cast<std::size_t>(top + y) * screen.width + left + x];
    if (!png.empty()) {
        std::filesystem::create_directories(CUITestDriver::ScreenshotFolder());
        // A PNG that cannot be written is only reported; the caller still gets the picture.
        if (!ardenix::WriteWindowImagePng(part, CUITestDriver::ScreenshotFolder() + "/" + png))
            std::fprintf(stderr, "cannot write %s\n", png.c_str());
    }
    return part;
}

// The arguments pass through a shell, so quoting is the caller's part. The call returns when
// xdotool has ended, which keeps the input steps in order.
bool DesktopSession::Xdotool(const std::string& arguments) {
    const std::string command = "DISPLAY=" + server_.Display() + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void DesktopSession::MoveTo(int x, int y) {
    // With --sync xdotool waits until the pointer has moved, so a click that follows lands there.
    Xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
}

void DesktopSession::Click(int x, int y) {
    MoveTo(x, y);
    Xdotool("click 1");
}

void DesktopSession::DoubleClick(int x, int y) {
    MoveTo(x, y);
    Xdotool("click --repeat 2 --delay 80 1");
}

void DesktopSession::Drag(int fromX, int fromY, int toX, int toY) {
    MoveTo(fromX, fromY);
    // The button stays down over five moves. Multiplying before dividing makes the last one land
    // exactly: 100 to 207 goes over 121, 142, 164 and 185 to 207.
    Xdotool("mousedown 1");
    // In steps, as a hand moves.
    for (int step = 1; step <= 5; ++step)
        MoveTo(fromX + (toX - fromX) * step / 5, fromY + (toY - fromY) * step / 5);
    Xdotool("mouseup 1");
}

void DesktopSession::Wheel(int x, int y, int notches) {
    MoveTo(x, y);
    // X reports the wheel as buttons, 4 for up and 5 for down: -3 becomes three clicks of button
    // 5.
    Xdotool("click --repeat " + std::to_string(notches < 0 ? -notches : notches) + " " + (notches > 0 ? "4" : "5"));
}

void DesktopSession::Type(const std::string& text) {
    // Has to come first, so that xdotool finds the characters already on keys. The single quotes
    // below keep spaces and dollar signs from the shell; the text must hold no single quote
    // itself.
    BindKeysFor(text);
    Xdotool("type --delay 30 -- '" + text + "'");  // a text may begin with "-"
}

void DesktopSession::Key(const std::string& keys) {
    Xdotool("key --delay 30 " + keys);
}

int DifferingPixels(const TWindowImage& a, const TWindowImage& b, const RECT& within) {
    // -1 sets pictures that cannot be compared apart from equal ones, which give 0.
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (int y = std::max<int>(within.top, 0); y < std::min<int>(within.bottom, a.height); ++y)
        for (int x = std::max<int>(within.left, 0); x < std::min<int>(within.right, a.width); ++x)
            count += (a.argb[static_cast<std::size_t>(y) * a.width + x] & 0xFFFFFF) !=
                     (b.argb[static_cast<std::size_t>(y) * b.width + x] & 0xFFFFFF);
    return count;
}

int PixelsOfColour(const TWindowImage& image, const RECT& within, std::uint32_t rgb, int tolerance) {
    int count = 0;
    for (int y = std::max<int>(within.top, 0); y < std::min<int>(within.bottom, image.height); ++y)
        for (int x = std::max<int>(within.left, 0); x < std::min<int>(within.right, image.width); ++x) {
            const std::uint32_t p = image.argb[static_cast<std::size_t>(y) * image.width + x];
            bool near = true;
            // Each channel is held to the tolerance by itself: 0xD7D7D7 with 6 takes D1 to DD in
            // red, green and blue, and one channel at DE rules the pixel out.
            for (int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                        static_cast<int>((rgb >> shift) & 0xFF)) <= tolerance;
            count += near;
        }
    return count;
}
