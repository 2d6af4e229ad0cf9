// Starts the updater beside the program.
#pragma once

// True when the shell started "ArdenixDudODUpdate.exe" from the program's folder; false when
// the file is missing or the shell refused it.
bool StartUpdater();
