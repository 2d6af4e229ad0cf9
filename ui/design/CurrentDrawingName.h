// The name of the drawing shown in the design workspace: its tab's name while the tab is shown;
// the file dialogs and the cut records read it. UI thread only, except the cut record, which
// the cutting task fills on the UI thread too.
#pragma once

#include <string>

std::wstring& CurrentDrawingName();
