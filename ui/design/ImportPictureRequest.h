// The picture the import dialog hands back to the design platform's import command: set when
// the user chose a picture file there. UI thread only.
#pragma once

#include <string>

extern bool ImportPictureRequested;    // false at start; nothing sets it back
extern std::string ImportPicturePath;  // ANSI code page; emptied whenever the import dialog is made
