#pragma once

// One drawing of the drawing library as the web service lists it: the car it fits, links
// to the drawing file and its thumbnail, counters and flags. A plain value.

#include <string>
#include <vector>

class CProjectData {
public:
    CProjectData() = default;
    CProjectData(const CProjectData&) = default;
    CProjectData& operator=(const CProjectData&) = default;
    ~CProjectData() = default;

    // True when typeName and brand are both empty; nothing else is looked at.
    bool isEmpty() const;

    int id = -1;
    std::wstring fileName;
    std::wstring typeName;
    std::wstring brand;
    std::wstring year;
    std::wstring carSys;
    std::wstring carType;
    std::wstring carTypeChild;
    std::wstring remark;
    std::wstring useStatus;
    double area = 0.0;
    std::string credate;
    std::string thumbnail;      // picture bytes (the car-data catalogue keeps the link here)
    std::string thumbnailLink;  // the enciphered link a listed record carries, fetched after the list
    std::string extraText;
    std::string url;
    std::string urlid;
    std::string pdrawid;
    int isuse = -1;
    std::string shareNum;
    std::string sharePwd;
    std::wstring typeNameEn;
    std::wstring brandEn;
    std::wstring carSysEn;
    std::wstring carTypeEn;
    std::wstring carTypeChildEn;
    std::wstring startYear;
    std::wstring endYear;
    std::wstring useType;
    int favouriteCnt = 0;
    int viewCount = 0;
    int cutCnt = 0;
    std::wstring createUserName;
    std::wstring shareUserName;
    int isCert = 0;
    int favourite = 0;
    int isAuth = 0;
    std::wstring scope;
    std::vector<CProjectData> items;
    std::string extraText2;
    std::string extraText3;
    // The "usestatus" number of the last JSON read (-1 when it had none); no file stores it.
    int useStatusNumber = -1;
    // The file-link id of the user drawing a tab was opened from (UTF-8); no file stores it.
    std::string userDrawUrlId;
};
