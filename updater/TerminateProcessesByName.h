// Ends the running copies of the installed program before its files are replaced.
#pragma once

#include <string>

// How long the ended processes get to go away.
inline constexpr unsigned kProcessEndWaitMilliseconds = 10000;

// Ends every process whose executable file name is imageName (compared exactly) and whose
// executable is modulePath itself (a same-named program elsewhere is left alone), then waits up
// to kProcessEndWaitMilliseconds for them. False when one of them is still running after that.
bool TerminateProcessesByName(const std::wstring& imageName, const std::string& modulePath);

// True when a process of the installed program (as above) is running.
bool InstalledProgramRuns(const std::wstring& imageName, const std::string& modulePath);
