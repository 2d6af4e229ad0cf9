// One cutting job, as the service lists it or as a new cut fills it before it is sent.
#pragma once

#include <string>

struct CutingLog {
    double cutArea = 0.0;
    std::wstring cutId;
    int cutManId = -1;
    std::string thumbnail;      // picture bytes
    std::string thumbnailLink;  // the enciphered link a listed record carries
    std::string drawingText;    // the cut drawing's project string; filled locally only
    std::wstring cutMan;
    std::wstring fileName;
    std::wstring cutUrl;
    std::wstring createBy;
    std::wstring createTime;
    std::wstring cutDate;
    std::wstring cutType;
    std::wstring params;
    std::wstring remark;
    std::wstring searchValue;
    std::wstring updateBy;
    std::wstring updateTime;
    std::wstring cutMac;
    std::wstring cutDrawId;
    std::wstring cutUrlId;
    int cutDrawType = 0;
};
