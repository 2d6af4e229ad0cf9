// Plays a scripted session in the program's own message loops, through the test driver, and
// closes the windows on Ctrl+C. A session is a text file, one step a line ('#' starts a
// comment; arguments are separated by blanks; a text to type and a picture's path take the
// rest of the line):
//
//   wait <window class> [milliseconds]  a visible, enabled window of the class becomes the
//                                       driven one (under a modal window it is waited for)
//   shown <control> [milliseconds]      waits until the driven window's control is visible
//   closed [milliseconds]               waits until the driven window is gone (a modal one
//                                       the step before closed counts as gone)
//   pause <milliseconds>                lets the program run that long (a task's progress)
//   type <control> <text>               clicks the control and types the text
//   click <control>
//   dblclick <control>
//   clickat <control> <x> <y>           a click at a point from the control's top left corner
//                                       ("." for the window's client area: a canvas there)
//   dblclickat <control> <x> <y>        a double click there (a tile of a list by its position)
//   drag <control> <x0> <y0> <x1> <y1>  press, five moves and release, points as for clickat
//   select <control> [row]              an option or check box; a combo's row by number
//   choose <control> <text>             the combo's or list's row that shows the text
//   key [CTRL+][SHIFT+][ALT+]<key>      the key with the modifiers held: RETURN, TAB, ESCAPE,
//                                       BACK, DELETE, SPACE, arrows, HOME, END, F5, a letter
//                                       or digit, or a virtual-key number
//   box <answer>                        answers the next message box: OK, CANCEL, YES, NO or a number
//   file <path>                         answers the next file dialog with the path (CANCEL cancels)
//   screenshot <file.png>               the driven window's picture
//   close [result]                      closes the driven window with the result
//   expect <control> <text>             the control shows the text, as painted (a password
//                                       edit shows its mask; an empty one its placeholder)
//   waittext <control> <text>           waits (the default time, 60 s) until the control shows the
//                                       text, as a task fills it in
//   waitnottext <control> <text>        waits until the control shows another text
//   waitholds <control> <text>          waits until the control shows a text holding the text
//                                       (checked whenever the thread's messages have run, so a
//                                       passing one such as a task's percentage is met), and
//                                       logs it as read does
//   title <text>                        the driven window's title is the text
//   read <control>                      logs what the control shows: "[session] <n> <control>
//                                       shows "<text>"" (for a test to compare)
//   boxtext <text>                      a message box with the text is shown (waiting for it)
//                                       since the last boxtext step
//   notext <text>                       no visible control of the driven window shows a text
//                                       holding the text (e.g. NoName, a missing pack text)
//   texts                               logs the driven window's class and title,
//                                       "[session] <n> title <class> "<title>"", and each text
//                                       its visible controls paint, "[session] <n> text
//                                       <control> "<text>"" ("-" for a control without a name)
//
// Each step is logged to standard error as "[session] <n> <step>". A step that fails (no such
// window in time, no such control, a picture that cannot be written, a line that is no step)
// is logged with its reason, the rest is skipped and every window of the thread is closed.
// When a modal window opens, the steps that follow are played inside its loop while it lives;
// a wait for a window, or a boxtext for a message box, that the closing of that modal window
// ends goes on in the next loop. A
// modal window that opens while a step waits (wait, shown, closed, boxtext, waittext,
// waitnottext, waitholds, pause), such as a task's splash, takes no steps unless it is the
// window that a wait step waits for. A modal window that the next step waits for meets that
// wait as it shows, even when its first messages close it again.
#pragma once

#include <string>
#include <vector>

namespace ardenix {

struct SessionStep {
    int line = 0;
    std::wstring command;
    std::vector<std::wstring> arguments;
};

// The steps of a session text. False, with the failing line in `error`, when a line is no step.
bool ParseSession(const std::string& utf8Text, std::vector<SessionStep>& steps, std::string& error);

// Loads the session file and plays it from the next message loop of the calling thread (the
// toolkit's loop or a modal one). False when the file cannot be read or parsed (logged; nothing
// plays).
bool StartSession(const std::string& path);
// StartSession with the file named by ARDENIX_SESSION; false when it is not set.
bool StartSessionFromEnvironment();
// Ends a session: the loops play nothing more. Logs how many steps were left unplayed.
void StopSession();
// How the session went so far: true while no step has failed.
bool SessionSucceeded();
// Steps played so far.
int SessionStepsPlayed();

// From now on SIGINT posts WM_CLOSE to every top-level window of the calling thread; with no
// window up it ends the process as the signal would. Call it on the UI thread before any other
// thread starts, so that they all leave the signal to the watcher.
void CloseWindowsOnInterrupt();

}  // namespace ardenix
