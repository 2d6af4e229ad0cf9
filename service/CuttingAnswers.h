// Readers of the cutting-machine and cut-record answers: functions of the answer text (and the
// thumbnail fetch) that never throw, whatever the text.
#pragma once

#include "service/CutMacParam.h"
#include "service/CutingLog.h"
#include "service/RequestFrame.h"
#include "service/WebRecordParsers.h"

#include <string>
#include <vector>

struct CutMacParamListAnswer {
    ServiceAnswer frame;
    // After a 200 with an array "rows" of objects only: one record per element, each field from
    // the string of its own key.
    std::vector<CutMacParam> machines;
    bool rowsRead = false;
};
CutMacParamListAnswer ReadCutMacParamListAnswer(const std::string& text);

// The machine add, edit and remove answers.
ServiceAnswer ReadCutMacParamChangeAnswer(const std::string& text);

struct CutDetailAnswer {
    ServiceAnswer frame;
    bool recordRead = false;  // a 200 with an object "data" filled the record
};
CutDetailAnswer ReadCutDetailAnswer(const std::string& text, CutingLog& record,
                                    LinkFetch fetch = DownloadThumbnailBytes);

struct CutAddAnswer {
    ServiceAnswer frame;
    bool accepted = false;  // a 200 whose "data" is an object or missing
};
CutAddAnswer ReadCutAddAnswer(const std::string& text);
