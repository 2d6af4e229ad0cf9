/*
 * Plays a scripted session on the UI thread: text is parsed into steps, and the hooks of the
 * message loop and of modal windows run them through the test driver. Nested Play calls share one
 * position in the list, so a step that opens a modal window has the following steps played inside
 * that window's loop before it returns itself. A wait cut short by the end of its modal loop is
 * wound back and played again in the next loop. A failing step ends the session and asks the
 * thread's top-level windows to close. A detached thread turns SIGINT into the same close
 * requests.
 */
#include "platform/ui/SessionPlayer.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/ui/MessageClock.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRender.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/WindowTable.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/MessageBox.h"

namespace ardenix {
namespace {

// A step's wait without a time of its own: a safety net that a passing session never reaches.
constexpr std::chrono::milliseconds kDefaultWait{60000};

// ParseSession holds each step to these counts, so RunStep may index the required arguments
// without checking the size.
struct StepShape {
    std::size_t required;
    std::size_t most;
    bool lastTakesRest;  // the last argument is the rest of the line, blanks included
};

const std::map<std::wstring, StepShape>& StepShapes() {
    static const std::map<std::wstring, StepShape> shapes = {
        {L"wait", {1, 2, false}},       {L"type", {2, 2, true}},      {L"click", {1, 1, false}},
        {L"select", {1, 2, false}},     {L"key", {1, 1, false}},      {L"box", {1, 1, false}},
        {L"screenshot", {1, 1, true}},  {L"close", {0, 1, false}},    {L"shown", {1, 2, false}},
        {L"expect", {2, 2, true}},      {L"choose", {2, 2, true}},    {L"clickat", {3, 3, false}},
        {L"dblclickat", {3, 3, false}}, {L"drag", {5, 5, false}},     {L"file", {1, 1, true}},
        {L"title", {1, 1, true}},       {L"boxtext", {1, 1, true}},   {L"closed", {0, 1, false}},
        {L"notext", {1, 1, true}},      {L"dblclick", {1, 1, false}}, {L"pause", {1, 1, false}},
        {L"read", {1, 1, false}},       {L"waittext", {2, 2, true}},  {L"waitnottext", {2, 2, true}},
        {L"texts", {0, 0, false}},      {L"waitholds", {2, 2, true}},
    };
    return shapes;
}

// A carriage return counts as blank, because the session is read in binary mode and getline leaves
// the one of a CRLF line end in place.
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r';
}

// The second scan stops where the first one ended, so a text of nothing but blanks gives an empty
// string.
std::wstring Trimmed(const std::wstring& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Leading word of `rest`, which keeps what follows it.
std::wstring TakeWord(std::wstring& rest) {
    rest = Trimmed(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    std::wstring word = rest.substr(0, end);
    // Trimming the remainder drops the blanks between words, so an argument that takes the rest of
    // the line starts at its first non-blank character. Blanks inside that rest are kept.
    rest = Trimmed(rest.substr(end));
    return word;
}

// Succeeds when wcstol consumes the whole text. Empty text is refused up front, since the end
// pointer would stand on the terminator at once and pass the test. On failure value may still have
// changed: "12x" returns false and leaves 12 in it.
bool ParseNumber(const std::wstring& text, long& value) {
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    value = std::wcstol(text.c_str(), &end, 10);
    return end != nullptr && *end == L'\0';
}

// Tries the names first, then a decimal number from 1 to 255 as the key code itself, then a single
// character. "65" and "A" therefore both give 65, while a lower-case "a" is refused.
bool KeyCode(const std::wstring& name, UINT& vk) {
    static const std::map<std::wstring, UINT> keys = {
        {L"RETURN", VK_RETURN}, {L"ENTER", VK_RETURN}, {L"TAB", VK_TAB},   {L"ESCAPE", VK_ESCAPE}, {L"BACK", VK_BACK},
        {L"DELETE", VK_DELETE}, {L"SPACE", VK_SPACE},  {L"LEFT", VK_LEFT}, {L"RIGHT", VK_RIGHT},   {L"UP", VK_UP},
        {L"DOWN", VK_DOWN},     {L"HOME", VK_HOME},    {L"END", VK_END},   {L"F5", VK_F5},
    };
    auto found = keys.find(name);
    if (found != keys.end()) {
        vk = found->second;
        return true;
    }
    long number = 0;
    if (ParseNumber(name, number) && number > 0 && number < 256) {
        vk = static_cast<UINT>(number);
        return true;
    }
    // A letter or digit is its own virtual key.
    if (name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'0' && name[0] <= L'9'))) {
        vk = static_cast<UINT>(name[0]);
        return true;
    }
    return false;
}

// "CTRL+SHIFT+Z": the modifiers held, then the key.
bool KeyChord(const std::wstring& chord, std::vector<UINT>& modifiers, UINT& vk) {
    static const std::map<std::wstring, UINT> held = {{L"CTRL", VK_CONTROL}, {L"SHIFT", VK_SHIFT}, {L"ALT", VK_MENU}};
    modifiers.clear();
    std::size_t start = 0;
    // A plus sign splits the chord if something follows it. In "CTRL+SHIFT+Z" start moves from 0
    // to 5 to 11, and KeyCode gets "Z". In "CTRL+" nothing is split off, and KeyCode refuses the
    // whole text.
    for (std::size_t plus = chord.find(L'+'); plus != std::wstring::npos && plus + 1 < chord.size();
         plus = chord.find(L'+', start)) {
        auto found = held.find(chord.substr(start, plus - start));
        // The parts before the unknown one are already in modifiers, so the list is of use to the
        // caller only when the result is true.
        if (found == held.end())
            return false;
        modifiers.push_back(found->second);
        start = plus + 1;
    }
    return KeyCode(chord.substr(start), vk);
}

// Takes one of the four names, in capitals, or a positive decimal number, which becomes the answer
// as it stands.
bool BoxAnswer(const std::wstring& name, int& answer) {
    static const std::map<std::wstring, int> answers = {
        {L"OK", IDOK}, {L"CANCEL", IDCANCEL}, {L"YES", IDYES}, {L"NO", IDNO}};
    auto found = answers.find(name);
    if (found != answers.end()) {
        answer = found->second;
        return true;
    }
    long number = 0;
    if (ParseNumber(name, number) && number > 0) {
        answer = static_cast<int>(number);
        return true;
    }
    return false;
}

void Log(const std::string& line) {
    std::fprintf(stderr, "[session] %s\n", line.c_str());
}

// Posts WM_CLOSE to every top-level window of the thread; false when it has none.
bool PostCloseToTopWindows(std::thread::id thread) {
    // Turns true once a post succeeds, so the result is also false when there are windows but no
    // message could be posted to them.
    bool any = false;
    // The interrupt watcher calls this for windows that are not its own. Posting, unlike sending,
    // does not make it wait for their thread.
    for (HWND window : CWindowTable::WindowsOf(thread)) {
        std::optional<WindowRecord> record = CWindowTable::Get(window);
        // A window destroyed since the handles were listed has no record and is passed over.
        // PostMessageW stands to the left of any, since the other way round the first success
        // would keep later windows from getting the message.
        if (record && record->parent == nullptr)
            any = PostMessageW(window, WM_CLOSE, 0, 0) || any;
    }
    return any;
}

// One session of the UI thread.
class SessionPlayer {
public:
    explicit SessionPlayer(std::vector<SessionStep> steps) : steps_(std::move(steps)) {
        // The program keeps its own clock; the driver only moves input and reads controls.
        CMessageClock::SetManual(false);
        // Both hooks capture this, so the player must stay at one address while they are set.
        // CurrentPlayer holds it through a pointer, and the destructor takes the hooks back.
        CWindowWnd::SetModalHook([this](CWindowWnd* window) { PlayInModal(window); });
        CPaintManagerUI::SetMessageLoopHook([this] { Play(nullptr); });
    }
    ~SessionPlayer() {
        // Steps are left over when one failed or when no message loop came round to play them.
        if (next_ < steps_.size())
            Log(std::to_string(steps_.size() - next_) + " of " + std::to_string(steps_.size()) + " steps not played");
        CPaintManagerUI::SetMessageLoopHook(nullptr);
        CWindowWnd::SetModalHook(nullptr);
    }

    // A failed step is what counts here; steps that were not reached do not make the session
    // unsuccessful.
    bool Succeeded() const { return !failed_; }
    int Played() const { return played_; }

private:
    // Runs nested in whatever pumping opened the modal window. It points the driver at that
    // window, plays steps until the window is gone or the session ends, and then restores the
    // driver and waiting_ for the step it interrupted.
    void PlayInModal(CWindowWnd* window) {
        HWND outer = driver_.Current();
        HWND modal = window->GetHWND();
        if (waiting_) {
            // A modal window that comes up while a step waits (a task's splash) takes no steps,
            // unless it is the window the step waits for: then the wait ends in it.
            std::optional<WindowRecord> record = CWindowTable::Get(modal);
            // awaitedClass_ is empty while a waiting step other than `wait` runs, such as `pause`
            // or `boxtext`, so a modal window takes no steps from those.
            if (awaitedClass_.empty() || !record || record->className != awaitedClass_)
                return;
            // Wait reads this after the modal loop has unwound. By then later steps may have been
            // played, so it must end with success and not look for the window.
            awaitedByModal_ = true;
        }
        const bool outerWaiting = waiting_;
        // Cleared so that a modal window opened from inside this one is not judged by the outer
        // step's wait, even during the pumping before the first step runs.
        waiting_ = false;
        driver_.Use(modal);
        // When an outer wait is what brought us here, next_ already stands behind that wait, and
        // MeetWaitFor would use up a second one.
        if (!outerWaiting)
            MeetWaitFor(modal);
        driver_.PumpUntilIdle();
        Play(modal);
        waiting_ = outerWaiting;
        // The outer window may have closed while the modal one ran; the driver then gets null in
        // place of a dead handle.
        driver_.Use(IsWindow(outer) ? outer : nullptr);
    }

    // A next step that waits for the modal window is met as the window shows, before its first
    // messages run: they may close it at once (a download that fails as it starts).
    void MeetWaitFor(HWND modal) {
        if (failed_ || next_ >= steps_.size() || steps_[next_].command != L"wait")
            return;
        const SessionStep& step = steps_[next_];
        std::optional<WindowRecord> record = CWindowTable::Get(modal);
        std::chrono::milliseconds timeout;
        std::string reason;
        // The window must pass the same tests as in Wait: class, visible and enabled. A time that
        // cannot be parsed leaves the step in the list, so that Wait reports the error when the
        // step is played.
        if (!record || record->className != step.arguments[0] || !IsWindowVisible(modal) || !IsWindowEnabled(modal) ||
            !Timeout(step.arguments, 1, timeout, reason))
            return;
        // The step is counted as PlaySteps would count it. LogStep prints played_, so it has to
        // come after the increment.
        ++next_;
        ++played_;
        LogStep(step);
    }

    void LogStep(const SessionStep& step) const {
        std::string text = std::to_string(played_) + " " + ardenix::ToUtf8(step.command);
        for (const std::wstring& argument : step.arguments)
            text.append(" ").append(ardenix::ToUtf8(argument));
        Log(text);
    }

    // Plays steps while `context` (a modal window) lives; with no context, to the end.
    void Play(HWND context) {
        // A step may open a modal window whose hook calls Play again while this call is still on
        // the stack, so the outer context is kept in a local and put back.
        const HWND outerContext = context_;
        context_ = context;
        PlaySteps(context);
        context_ = outerContext;
    }

    void PlaySteps(HWND context) {
        // next_ and failed_ are read afresh in each round because nested calls change them. If
        // step 3 clicks a button that opens a dialog and steps 4 to 6 play inside it, this loop
        // goes on with step 7 once the click returns.
        while (next_ < steps_.size() && !failed_) {
            if (context != nullptr && !IsWindow(context)) {
                // The step before closed the driven modal window: a `closed` for it is met here,
                // not played against the outer window.
                if (steps_[next_].command == L"closed" && driver_.Current() == context) {
                    ++next_;
                    ++played_;
                    Log(std::to_string(played_) + " closed (the window closed during the step before)");
                }
                return;
            }
            // next_ moves on before the step runs, so a modal loop that the step opens starts with
            // the step after it and does not play this one again.
            const SessionStep step = steps_[next_++];
            ++played_;
            LogStep(step);
            std::string reason;
            const bool ran = Run(step, reason);
            // Wait and WaitBoxText report success together with deferred_ when the modal window
            // they ran in closed first. Returning from here lets that window's loop end.
            if (ran && deferred_) {
                // The modal loop ended first: the step is played again in the next loop.
                deferred_ = false;
                // Both counters go back, so the next loop plays the same step under the same
                // number.
                --next_;
                --played_;
                Log(std::to_string(played_ + 1) + " goes on in the next message loop");
                return;
            }
            if (!ran) {
                // The flag also stops the enclosing PlaySteps calls, each as soon as its own
                // running step has returned.
                failed_ = true;
                Log(std::to_string(played_) + " failed (line " + std::to_string(step.line) + "): " + reason);
                PostCloseToTopWindows(std::this_thread::get_id());
                return;
            }
        }
    }

    // The steps that pump until something happens.
    static bool Waits(const std::wstring& command) {
        // While a step named here pumps, a modal window that opens takes no steps, unless a `wait`
        // asked for its class. During other steps, such as `click`, the modal window takes the
        // steps that follow.
        for (const wchar_t* name :
             {L"wait", L"shown", L"closed", L"boxtext", L"waittext", L"waitnottext", L"waitholds", L"pause"})
            if (command == name)
                return true;
        return false;
    }

    bool Run(const SessionStep& step, std::string& reason) {
        // Run can nest: when a `wait` is met by a modal window, further steps run from inside its
        // RunStep. Each call therefore saves the outer values and puts them back.
        const bool outerWaiting = waiting_;
        const std::wstring outerAwaited = awaitedClass_;
        waiting_ = Waits(step.command);
        awaitedClass_ = step.command == L"wait" ? step.arguments[0] : std::wstring();
        const bool ran = RunStep(step, reason);
        waiting_ = outerWaiting;
        awaitedClass_ = outerAwaited;
        return ran;
    }

    // Picks the action by the step's name, and the order of the tests matters. Steps up to
    // `closed` work without a driven window, those below the IsWindow test need one, and those
    // below the Find test need args[0] to name a control that exists now.
    bool RunStep(const SessionStep& step, std::string& reason) {
        const std::vector<std::wstring>& args = step.arguments;
        const std::wstring& command = step.command;
        if (command == L"wait")
            return Wait(args, reason);
        if (command == L"box") {
            int answer = 0;
            if (!BoxAnswer(args[0], answer)) {
                reason = "no such answer";
                return false;
            }
            // Nothing is pumped here: the answer is handed to the driver and the step ends,
            // whether or not a box is up. The step therefore belongs before the one that opens the
            // box.
            driver_.AnswerNextMessageBox(answer);
            return true;
        }
        if (command == L"key") {
            UINT vk = 0;
            std::vector<UINT> modifiers;
            if (!KeyChord(args[0], modifiers, vk)) {
                reason = "no such key";
                return false;
            }
            // The modifiers are held across SendKey and let go before the queue is pumped, so they
            // do not stay down for the steps that follow.
            for (UINT modifier : modifiers)
                driver_.HoldKey(modifier, true);
            driver_.SendKey(vk);
            for (UINT modifier : modifiers)
                driver_.HoldKey(modifier, false);
            driver_.PumpUntilIdle();
            return true;
        }
        if (command == L"file") {
            // The word must match in capitals; other text is handed to the driver as the answer
            // itself.
            if (args[0] == L"CANCEL")
                driver_.CancelNextFileDialog();
            else
                driver_.AnswerNextFileDialog(args[0]);
            return true;
        }
        if (command == L"boxtext")
            return WaitBoxText(args[0], reason);
        if (command == L"pause") {
            std::chrono::milliseconds span;
            if (!Timeout(args, 0, span, reason))
                return false;
            // A condition that stays false makes the pump run for the whole span, so the program
            // goes on handling messages during the pause.
            driver_.PumpUntil([] { return false; }, span);
            return true;
        }
        // Stands before the test for a driven window, because the window may already be gone,
        // which is just what this step wants to see.
        if (command == L"closed")
            return WaitClosed(args, reason);
        if (!IsWindow(driver_.Current())) {
            reason = "no window is driven";
            return false;
        }
        if (command == L"shown")
            return WaitShown(args, reason);
        if (command == L"title") {
            // The buffer holds 511 characters and the terminator, and the comparison below is for
            // the exact title, case included.
            wchar_t title[512] = {};
            GetWindowTextW(driver_.Current(), title, 512);
            if (args[0] != title) {
                reason = "the window's title is \"" + ardenix::ToUtf8(title) + "\"";
                return false;
            }
            return true;
        }
        if (command == L"notext")
            return NoText(args[0], reason);
        if (command == L"texts") {
            LogTexts();
            return true;
        }
        if (command == L"clickat" || command == L"dblclickat" || command == L"drag")
            return PointerAt(command, args, reason);
        if (command == L"screenshot") {
            if (CPaintManagerUI* manager = driver_.Manager()) {
                // Invalidate merely asks for a repaint; the paint itself comes through the message
                // queue, so the pumping has to follow before the picture is taken.
                manager->Invalidate();
                driver_.PumpUntilIdle();
            }
            if (!driver_.Screenshot(driver_.Current(), ardenix::ToUtf8(args[0]))) {
                reason = "the picture cannot be written";
                return false;
            }
            return true;
        }
        if (command == L"close") {
            long result = 0;
            if (!args.empty() && !ParseNumber(args[0], result)) {
                reason = "the result is no number";
                return false;
            }
            // The number travels in wParam and is 0 when left out. The step does not check that
            // the window went away; a `closed` step after it does.
            PostMessageW(driver_.Current(), WM_CLOSE, static_cast<WPARAM>(result), 0);
            driver_.PumpUntilIdle();
            return true;
        }
        // `shown` is handled above this test because its control may be built later, and the
        // pointer steps because they accept "." in place of a control.
        if (driver_.Find(args[0].c_str()) == nullptr) {
            reason = "no control \"" + ardenix::ToUtf8(args[0]) + "\"";
            return false;
        }
        if (command == L"expect" || command == L"waittext" || command == L"waitnottext") {
            // expect reads the control once; the waits give a task the default time to fill it in
            // or change it.
            const bool same = command != L"waitnottext";
            const auto deadline =
                std::chrono::steady_clock::now() + (command == L"expect" ? std::chrono::milliseconds(0) : kDefaultWait);
            std::wstring shown;
            for (;;) {
                if (CPaintManagerUI* manager = driver_.Manager()) {
                    manager->Invalidate();
                    driver_.PumpUntilIdle();
                }
                // The control is looked up again in each round, as the pumping may have changed
                // the window. A control that is missing by now reads as empty text.
                CControlUI* control = driver_.Find(args[0].c_str());
                shown = control != nullptr ? driver_.PaintedText(control).str() : std::wstring();
                // One test serves all three steps: `expect` and `waittext` are met when the texts
                // are equal, `waitnottext` when they differ. If "Busy" is shown and named,
                // `waitnottext` compares true with false and goes on waiting.
                if ((shown == args[1]) == same || !IsWindow(driver_.Current()) ||
                    std::chrono::steady_clock::now() >= deadline)
                    break;
                // The gap between two readings is spent pumping, so messages that will change the
                // text are handled meanwhile.
                driver_.PumpUntil([] { return false; }, std::chrono::milliseconds(50));
            }
            // Judged by the last text read, whether the loop ended by a match, a closed window or
            // the deadline.
            if ((shown == args[1]) != same) {
                reason = "\"" + ardenix::ToUtf8(args[0]) + "\" shows \"" + ardenix::ToUtf8(shown) + "\"";
                return false;
            }
            return true;
        }
        if (command == L"waitholds")
            return WaitHolds(args, reason);
        if (command == L"choose")
            return Choose(args, reason);
        // Logs the text without comparing it to anything, so the script needs `expect` or one of
        // the waits to make a wrong text fail.
        if (command == L"read") {
            if (CPaintManagerUI* manager = driver_.Manager()) {
                manager->Invalidate();
                driver_.PumpUntilIdle();
            }
            Log(std::to_string(played_) + " " + ardenix::ToUtf8(args[0]) + " shows \"" +
                ardenix::ToUtf8(driver_.PaintedText(driver_.Find(args[0].c_str())).str()) + "\"");
            return true;
        }
        if (command == L"type") {
            driver_.TypeText(args[0].c_str(), args[1]);
        } else if (command == L"click") {
            driver_.Click(args[0].c_str());
        } else if (command == L"dblclick") {
            driver_.DoubleClick(args[0].c_str());
        } else if (args.size() > 1) {
            // `select` is the one step that comes here with two arguments, since `type` and the
            // others were taken above. The row counts from 0, as the index does in Choose.
            long row = 0;
            if (!ParseNumber(args[1], row)) {
                reason = "the row is no number";
                return false;
            }
            driver_.SelectComboItem(args[0].c_str(), static_cast<int>(row));
        } else {
            // `select` without a row number treats the control as an option, not as a combo.
            driver_.SelectOption(args[0].c_str());
        }
        driver_.PumpUntilIdle();
        return true;
    }

    // The optional time-out argument at `index`.
    static bool Timeout(const std::vector<std::wstring>& args, std::size_t index, std::chrono::milliseconds& timeout,
                        std::string& reason) {
        // A missing argument leaves the default of 60 seconds. 0 is accepted, while a negative
        // number fails the step like text that is no number.
        timeout = kDefaultWait;
        if (args.size() > index) {
            long milliseconds = 0;
            if (!ParseNumber(args[index], milliseconds) || milliseconds < 0) {
                reason = "the time is no number";
                return false;
            }
            timeout = std::chrono::milliseconds(milliseconds);
        }
        return true;
    }

    // A combo's or list's row by its text, as the user picks it.
    bool Choose(const std::vector<std::wstring>& args, std::string& reason) {
        // A combo fills its rows as it drops down.
        const bool combo = dynamic_cast<CComboUI*>(driver_.Find(args[0].c_str())) != nullptr;
        if (combo) {
            driver_.Click(args[0].c_str());
            driver_.PumpUntilIdle();
        }
        const std::vector<CDuiString> items = driver_.Items(args[0].c_str());
        int index = -1;
        // The text must match the whole row, and the first of several equal rows is taken, because
        // the loop stops once index is set.
        for (std::size_t i = 0; i < items.size() && index < 0; ++i)
            if (args[1] == items[i].GetData())
                index = static_cast<int>(i);
        if (index < 0) {
            if (combo)
                driver_.Click(args[0].c_str());  // closes the drop list again
            reason = "\"" + ardenix::ToUtf8(args[0]) + "\" has no row \"" + ardenix::ToUtf8(args[1]) + "\"";
            return false;
        }
        if (combo) {
            driver_.SelectComboItem(args[0].c_str(), index);
        } else if (auto* list = dynamic_cast<CListUI*>(driver_.Find(args[0].c_str()))) {
            // A list row is picked by a click on the middle of its rectangle: 10 to 50 across and
            // 100 to 120 down gives the point 30, 110.
            CControlUI* row = list->GetItemAt(index);
            const RECT box = row != nullptr ? row->GetPos() : RECT{};
            driver_.ClickAt(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        } else {
            reason = "\"" + ardenix::ToUtf8(args[0]) + "\" is no combo or list";
            return false;
        }
        driver_.PumpUntilIdle();
        return true;
    }

    // clickat <control> x y, drag <control> x0 y0 x1 y1: points from the control's top left
    // corner ("." for the window's client area), the drag with the button held through five moves.
    bool PointerAt(const std::wstring& command, const std::vector<std::wstring>& args, std::string& reason) {
        POINT origin{0, 0};
        if (args[0] != L".") {
            if (driver_.Find(args[0].c_str()) == nullptr) {
                reason = "no control \"" + ardenix::ToUtf8(args[0]) + "\"";
                return false;
            }
            const RECT box = driver_.Rect(args[0].c_str());
            origin = POINT{box.left, box.top};
        }
        std::vector<long> numbers;
        // args[0] is the control or ".", so the coordinates begin at index 1 and land in numbers
        // from 0.
        for (std::size_t i = 1; i < args.size(); ++i) {
            long value = 0;
            if (!ParseNumber(args[i], value)) {
                reason = "the point is no number";
                return false;
            }
            numbers.push_back(value);
        }
        // Takes the pair at i and i + 1 as an offset from origin. StepShapes grants a click two
        // numbers and a drag four, so at(2) is valid for `drag` alone. With the origin at 100, 50,
        // `drag c 5 5 55 25` runs from 105, 55 to 155, 75.
        const auto at = [&](std::size_t i) {
            return POINT{origin.x + static_cast<LONG>(numbers[i]), origin.y + static_cast<LONG>(numbers[i + 1])};
        };
        if (command == L"clickat") {
            driver_.ClickAt(at(0));
        } else if (command == L"dblclickat") {
            driver_.DoubleClickAt(at(0));
        } else {
            const POINT from = at(0);
            const POINT to = at(2);
            driver_.MouseMove(from);
            driver_.MouseDown(from);
            // Multiplying before dividing makes the fifth move land exactly on `to`, also where 5
            // does not divide the distance: 7 pixels give offsets 1, 2, 4, 5 and 7. The button is
            // thus released where the pointer already is.
            for (int step = 1; step <= 5; ++step)
                driver_.MouseMove(POINT{from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5});
            driver_.MouseUp(to);
        }
        driver_.PumpUntilIdle();
        return true;
    }

    // A message box with the text was shown since the last such step (waiting for it).
    bool WaitBoxText(const std::wstring& text, std::string& reason) {
        // Looks through the boxes recorded since the last match and moves boxesSeen_ behind the
        // one found. With boxes A, B and C, matching B sets it to 2, so a later `boxtext` can find
        // C but no longer A.
        const auto shown = [&] {
            const std::vector<MessageBoxRecord> boxes = MessageBoxRecords();
            for (std::size_t i = boxesSeen_; i < boxes.size(); ++i) {
                if (boxes[i].text == text) {
                    boxesSeen_ = i + 1;
                    return true;
                }
            }
            return false;
        };
        // A box that comes after the modal window the step is played in has closed (a splash
        // that ends its task) is waited for in the next loop.
        const HWND context = context_;
        bool contextEnded = false;
        const bool met = driver_.PumpUntil(
            [&] {
                // The boxes are checked before the context, so a box recorded just as the modal
                // window closed still meets the step here instead of putting it off.
                if (shown())
                    return true;
                contextEnded = context != nullptr && !IsWindow(context);
                return contextEnded;
            },
            kDefaultWait);
        // contextEnded is set only when no box matched in that round, so this is an unmet wait.
        // Success with deferred_ makes PlaySteps wind the step back.
        if (met && contextEnded) {
            deferred_ = true;
            return true;
        }
        if (met)
            return true;
        const std::vector<MessageBoxRecord> boxes = MessageBoxRecords();
        // Names the last box of all those recorded, which may be one that an earlier step has
        // already matched.
        reason = boxes.empty() ? "no message box was shown"
                               : "the last message box says \"" + ardenix::ToUtf8(boxes.back().text) + "\"";
        return false;
    }

    // The driven window's visible controls, painted afresh.
    std::vector<CControlUI*> VisibleControls() {
        std::vector<CControlUI*> all;
        CPaintManagerUI* manager = driver_.Manager();
        // Without a manager or a root the list is empty: `notext` then passes and `texts` logs the
        // title alone.
        if (manager == nullptr || manager->GetRoot() == nullptr)
            return all;
        manager->Invalidate();
        driver_.PumpUntilIdle();
        // The callback returns null for each control, which FindControl takes as no match, so it
        // goes on through the tree. It captures nothing, and the vector reaches it through the
        // data pointer.
        manager->GetRoot()->FindControl(
            [](CControlUI* control, LPVOID data) -> CControlUI* {
                static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
                return nullptr;
            },
            &all, UIFIND_VISIBLE);
        return all;
    }

    // The driven window's title and every text its visible controls paint, one line each.
    void LogTexts() {
        const HWND window = driver_.Current();
        wchar_t title[512] = {};
        GetWindowTextW(window, title, 512);
        std::optional<WindowRecord> record = CWindowTable::Get(window);
        // The step's number ties these lines to their step in the log. A "-" stands for a missing
        // window record or an empty control name.
        const std::string number = std::to_string(played_);
        Log(number + " title " + (record ? ardenix::ToUtf8(record->className) : std::string("-")) + " \"" +
            ardenix::ToUtf8(title) + "\"");
        for (CControlUI* control : VisibleControls()) {
            const std::wstring painted = driver_.PaintedText(control).GetData();
            const std::wstring name = control->GetName().GetData();
            if (!painted.empty())
                Log(number + " text " + (name.empty() ? std::string("-") : ardenix::ToUtf8(name)) + " \"" +
                    ardenix::ToUtf8(painted) + "\"");
        }
    }

    // No control of the driven window shows a text holding `text`.
    bool NoText(const std::wstring& text, std::string& reason) {
        // Searches the text each control holds, not the painted text that `expect` and `texts`
        // use, and a match anywhere inside it fails the step.
        for (CControlUI* control : VisibleControls()) {
            const std::wstring shown = control->GetText().GetData();
            if (shown.find(text) != std::wstring::npos) {
                reason = "\"" + ardenix::ToUtf8(control->GetName().GetData()) + "\" shows \"" + ardenix::ToUtf8(shown) +
                         "\"";
                return false;
            }
        }
        return true;
    }

    bool WaitClosed(const std::vector<std::wstring>& args, std::string& reason) {
        std::chrono::milliseconds timeout;
        // `closed` has no name before its time, so the time is argument 0; `wait` and `shown` have
        // it at 1.
        if (!Timeout(args, 0, timeout, reason))
            return false;
        const HWND window = driver_.Current();
        if (!driver_.PumpUntil([&] { return !IsWindow(window); }, timeout)) {
            reason = "the window stayed open";
            return false;
        }
        return true;
    }

    // Checked whenever the thread's messages have run, so a text that a task shows for a
    // moment is met; the text met is logged as `read` logs it.
    bool WaitHolds(const std::vector<std::wstring>& args, std::string& reason) {
        const HWND window = driver_.Current();
        std::wstring shown;
        const bool met = driver_.PumpUntil(
            [&] {
                // A closed window ends the pumping by returning true; the IsWindow test after the
                // wait turns that into a failure.
                if (!IsWindow(window))
                    return true;
                if (CPaintManagerUI* manager = driver_.Manager()) {
                    manager->Invalidate();
                    driver_.PumpUntilIdle();
                }
                // Asked a second time because the pumping just above may have closed the window,
                // and its controls must not be looked up after that.
                if (!IsWindow(window))
                    return true;
                CControlUI* control = driver_.Find(args[0].c_str());
                shown = control != nullptr ? driver_.PaintedText(control).str() : std::wstring();
                return shown.find(args[1]) != std::wstring::npos;
            },
            kDefaultWait);
        // shown still holds the last text read before the time-out or the close, which the failure
        // message reports.
        if (!met || !IsWindow(window)) {
            reason = "\"" + ardenix::ToUtf8(args[0]) + "\" showed \"" + ardenix::ToUtf8(shown) + "\"" +
                     (IsWindow(window) ? "" : " until its window closed");
            return false;
        }
        Log(std::to_string(played_) + " " + ardenix::ToUtf8(args[0]) + " shows \"" + ardenix::ToUtf8(shown) + "\"");
        return true;
    }

    // The control may come later (built by the window) or be hidden until the window shows it.
    bool WaitShown(const std::vector<std::wstring>& args, std::string& reason) {
        std::chrono::milliseconds timeout;
        if (!Timeout(args, 1, timeout, reason))
            return false;
        const HWND window = driver_.Current();
        // A window that closes meanwhile ends the wait at once.
        driver_.PumpUntil([&] { return !IsWindow(window) || driver_.IsVisible(args[0].c_str()); }, timeout);
        // The result of the pump is not used: the state found now decides, so a closed window, a
        // control still hidden and a time-out all end in the same failure.
        if (!IsWindow(window) || !driver_.IsVisible(args[0].c_str())) {
            reason = "the control \"" + ardenix::ToUtf8(args[0]) + "\" was not shown";
            return false;
        }
        return true;
    }

    // Pumps until PlayInModal has served the awaited window, the modal window this step plays in
    // has closed, or a window of the class is visible and enabled. Only the last case points the
    // driver at a new window.
    bool Wait(const std::vector<std::wstring>& args, std::string& reason) {
        std::chrono::milliseconds timeout;
        if (!Timeout(args, 1, timeout, reason))
            return false;
        HWND found = nullptr;
        const HWND context = context_;
        awaitedByModal_ = false;
        const bool shown = driver_.PumpUntil(
            [&] {
                if (awaitedByModal_)
                    return true;  // it came up modal, and the steps after this one played in it
                if (context != nullptr && !IsWindow(context))
                    return true;  // its modal loop ends: the window may come up in the next one
                // The windows are listed anew on each check, so one created while the step waits
                // is found.
                for (HWND window : CWindowTable::WindowsOf(std::this_thread::get_id())) {
                    std::optional<WindowRecord> record = CWindowTable::Get(window);
                    // Shown and taking input: not behind a modal window (a task's splash).
                    if (record && record->className == args[0] && IsWindowVisible(window) && IsWindowEnabled(window)) {
                        found = window;
                        return true;
                    }
                }
                return false;
            },
            timeout);
        // PlayInModal has already set the driver back from the modal window, so no window is
        // chosen here.
        if (awaitedByModal_) {
            awaitedByModal_ = false;
            return true;
        }
        // Must come before the test of shown, which is true in this case as well although no
        // window was found.
        if (found == nullptr && context != nullptr && !IsWindow(context)) {
            deferred_ = true;
            return true;
        }
        if (!shown) {
            reason = "no window of class \"" + ardenix::ToUtf8(args[0]) + "\" came up";
            return false;
        }
        driver_.Use(found);
        return true;
    }

    CUITestDriver driver_;
    std::vector<SessionStep> steps_;  // UI thread only, as all of the player
    // Index of the next step, shared by nested Play calls and moved back by one when a step is put
    // off.
    std::size_t next_ = 0;
    // Includes the failing step, and the steps met without RunStep by MeetWaitFor or by a window
    // that closed early.
    int played_ = 0;
    bool failed_ = false;
    HWND context_ = nullptr;       // the modal window whose loop plays the steps; null: the toolkit's loop
    bool deferred_ = false;        // the last wait ended with its modal loop, before its window came
    std::size_t boxesSeen_ = 0;    // message boxes up to here were matched by a boxtext step
    bool waiting_ = false;         // a step that waits is pumping
    std::wstring awaitedClass_;    // the window class that a wait step pumps for
    bool awaitedByModal_ = false;  // the awaited window came up modal and took the steps after the wait
};

std::unique_ptr<SessionPlayer>& CurrentPlayer() {
    static std::unique_ptr<SessionPlayer> player;  // UI thread only
    return player;
}

std::thread::id interruptedThread;  // written once, before the watcher starts

// Runs on the watcher thread. When no window took a close request, SIGINT gets its default action
// back, is unblocked and is raised again, which ends the process.
void CloseWindowsOfThread(std::thread::id thread) {
    if (!PostCloseToTopWindows(thread)) {
        signal(SIGINT, SIG_DFL);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        // The watcher inherited a mask that blocks SIGINT, and raise signals the calling thread,
        // so without this the signal would stay pending.
        pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
        raise(SIGINT);
    }
}

}  // namespace

// Turns each line into one step, checked against StepShapes. On failure error names the line, and
// steps holds those parsed before it, so the list should be used only when the result is true.
bool ParseSession(const std::string& utf8Text, std::vector<SessionStep>& steps, std::string& error) {
    std::istringstream lines(utf8Text);
    std::string raw;
    int number = 0;
    steps.clear();
    while (std::getline(lines, raw)) {
        // Counted before blank lines and # lines are skipped, so the numbers in messages match the
        // lines of the file.
        ++number;
        std::wstring rest = Trimmed(ardenix::FromUtf8(raw));
        if (rest.empty() || rest[0] == L'#')
            continue;
        SessionStep step;
        step.line = number;
        step.command = TakeWord(rest);
        auto shape = StepShapes().find(step.command);
        if (shape == StepShapes().end()) {
            error = "line " + std::to_string(number) + ": no step \"" + ardenix::ToUtf8(step.command) + "\"";
            return false;
        }
        while (!rest.empty()) {
            // True when the next argument is the last one allowed. For `type name a b` the list
            // holds one entry after name, 1 + 1 equals 2, and "a b" goes in whole. For `title`,
            // with a most of 1, the first argument already takes everything.
            if (shape->second.lastTakesRest && step.arguments.size() + 1 == shape->second.most) {
                step.arguments.push_back(rest);
                break;
            }
            step.arguments.push_back(TakeWord(rest));
        }
        // Surplus words were collected as well, so a line with too many arguments is reported here
        // and not silently shortened.
        if (step.arguments.size() < shape->second.required || step.arguments.size() > shape->second.most) {
            error = "line " + std::to_string(number) + ": \"" + ardenix::ToUtf8(step.command) + "\" takes " +
                    std::to_string(shape->second.required) + " to " + std::to_string(shape->second.most) + " arguments";
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

bool StartSession(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log("cannot read " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SessionStep> steps;
    std::string error;
    // Parsing comes before the old player is touched, so an unreadable or faulty script leaves a
    // session in progress as it was.
    if (!ParseSession(text.str(), steps, error)) {
        Log(path + ": " + error);
        return false;
    }
    // The old player has to go first, as its destructor clears the hooks. With the assignment
    // alone the new player would set its hooks, and the old one's destructor would then remove
    // them.
    CurrentPlayer().reset();
    CurrentPlayer() = std::make_unique<SessionPlayer>(std::move(steps));
    Log("playing " + path);
    return true;
}

bool StartSessionFromEnvironment() {
    const char* path = std::getenv("ARDENIX_SESSION");
    // An unset or empty variable means that no session is wanted: the result is false and nothing
    // is logged.
    return path != nullptr && *path != '\0' && StartSession(path);
}

// Takes back the hooks and logs how many steps were not played. Ask for the result first:
// afterwards SessionSucceeded returns true and SessionStepsPlayed 0.
void StopSession() {
    CurrentPlayer().reset();
}

bool SessionSucceeded() {
    return !CurrentPlayer() || CurrentPlayer()->Succeeded();
}

int SessionStepsPlayed() {
    return CurrentPlayer() ? CurrentPlayer()->Played() : 0;
}

// Call it on the UI thread, whose windows are the ones to close, and before other threads start.
// New threads inherit the blocked SIGINT, but one already running could still receive the signal
// and end the process by the default action.
void CloseWindowsOnInterrupt() {
    static bool started = false;  // UI thread only
    if (started)
        return;
    started = true;
    interruptedThread = std::this_thread::get_id();
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    // Blocked before the watcher is created, so that it inherits the mask; sigwait needs the
    // signal to be blocked in the thread that waits.
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    // The set is captured by value because the detached thread outlives this call and its locals.
    std::thread([interrupt] {
        // The loop takes further interrupts too: each one asks the windows to close again or, once
        // none is left, ends the process.
        for (;;) {
            int received = 0;
            if (sigwait(&interrupt, &received) == 0)
                CloseWindowsOfThread(interruptedThread);
        }
    }).detach();
}

}  // namespace ardenix
