// A drawing a user saved, shared, marked as favourite or opened before: a whole library
// record followed by the user drawing's own fields.
#pragma once

#include "files/records/CProjectData.h"

#include <string>

struct UserDraw {
    CProjectData projectData;  // its `useStatus` is the state's text; ours below is the number
    int pdrawId = -1;
    double drawArea = 0.0;
    int useStatus = -1;
    int approveId = -1;
    int delFlag = -1;
    int userId = -1;
    std::wstring drawId;
    std::string drawingText;  // the drawing's project string; set before a save only
    std::wstring userRemark;
    std::wstring userUrlId;
    std::wstring fileUrl;  // enciphered as received
    std::wstring type;
    std::wstring userFileName;
    std::wstring approveReason;
    std::wstring approveDate;
    std::wstring createDate;
    std::wstring shareNumber;
    std::wstring sharePassword;
};
