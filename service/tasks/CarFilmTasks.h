// The car-film page's pool tasks. First argument the page as a CarFilmPage* (queue them with
// QueueWindowTask<CarFilmPage>, so that the pointer is the interface's), second 0 or,
// for the jump, the page number. They page the global data object's car-film list, complete
// the chosen records and open the chosen drawings, and post message 2022 to the main window:
// the paging tasks with TaskPage::CarFilm, the load with TaskPage::LoadCarFilmList and the
// open with TaskPage::OpenCarFilmDrawing. Failure texts go to the page's operation message.
#pragma once

#include "platform/win32/WinDef.h"

// First page of the list the page handed to the cache (201, or 303).
int TaskCarFilmFind(WPARAM page, LPARAM);
int TaskCarFilmGoToPage(WPARAM page, LPARAM pageNumber);
// 202 and 203, or 303 with the cache's text.
int TaskCarFilmPrevPage(WPARAM page, LPARAM);
int TaskCarFilmNextPage(WPARAM page, LPARAM);
// Completes the chosen records with their pictures: 200, or 300.
int TaskCarFilmLoadList(WPARAM page, LPARAM);
// Records the use of each chosen drawing, then opens them all when every one may be opened
// and is published: 200 when one opened, else 300; 307 when a use record fails, 308 when a
// drawing is protected and not granted, 306 or 305 when some or all are unpublished.
int TaskCarFilmOpenDrawing(WPARAM page, LPARAM);
