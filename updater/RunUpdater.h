// The updater's run: reads the hand-over, runs the progress window over the download, and after
// the user's confirmation verifies the package, ends the running program, installs the package
// and starts the program again. The installation is always the updater's own folder.
#pragma once

#include "platform/win32/Registry.h"

#include <string>

// The fixed failure box of the updater (code page 936 texts, shown with MessageBoxA).
void ShowUpdateFailure();
// Gives the toolkit the skin archive of resource 103, its index "res.xml".
void InitUpdaterSkin(const std::string& updaterFolder);
// Starts the program with the shell; true when it started.
bool StartProgram(const std::string& path);
void DeleteRegValue(HKEY key, const std::string& name);

// The whole run; always 0, the updater's exit code.
int RunUpdater(const std::string& updaterFolder);
