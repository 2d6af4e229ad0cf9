// Readers of the user-drawing and share answers: functions of the answer text (and the
// thumbnail fetch) that never throw, whatever the text.
#pragma once

#include "service/RequestFrame.h"
#include "service/UserDraw.h"
#include "service/WebRecordParsers.h"

#include <string>

struct UserDrawSaveAnswer {
    ServiceAnswer frame;
    bool accepted = false;  // a 200 whose "data" is an object or missing
    std::wstring drawId;    // the saved drawing's "id", when "data" gave one
};
// The saved drawing's link and thumbnail are not fetched: only its id is wanted.
UserDrawSaveAnswer ReadUserDrawSaveAnswer(const std::string& text);

struct UserDrawRecordAnswer {
    ServiceAnswer frame;
    bool recordRead = false;  // a 200 with an object "data" filled the record
};
// A saved or a shared drawing into `record`, which is changed only when it was read.
UserDrawRecordAnswer ReadUserDrawRecordAnswer(const std::string& text, UserDraw& record,
                                              LinkFetch fetch = DownloadThumbnailBytes);
