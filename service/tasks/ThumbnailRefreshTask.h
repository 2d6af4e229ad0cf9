// The design list page's thumbnail refresh: first argument the page as a DrawingLibraryPage*,
// second unused. Each selected drawing is downloaded, rendered into a new thumbnail with its
// area by the thumbnail renderer (which never touches the user's open drawing) and sent back
// to the library. (200, 210) when every one was refreshed; else the text of
// "MainWndDesignOpenFileFail" is stored and (300, 210) posted.
#pragma once

#include "platform/win32/WinDef.h"

int TaskDesignRefreshThumbnail(WPARAM page, LPARAM);
