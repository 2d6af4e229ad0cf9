// The paged list endpoints. Each blocks for one GET; the rows keep their thumbnails' links,
// which the page fetches once it shows them (ListThumbnails). True only when the answer says
// 200 and holds a "rows" array. A page holds at most the rows asked for; an answer that says
// 200 without rows, or holds far more than the page, fails with the text of
// "MainWndDesignGetErrorMessage" and leaves the rows as they were. A total is written only
// when the answer gives an integer "total". A failed transfer says why: the text of
// "MainWndDesignConnectTimeOut" after the time-out, of "MainWndDesignNoInternet" when no
// connection was made, else of "MainWndDesignUnknowError". The rows and totals are the
// caller's to guard.
#pragma once

#include "files/records/CProjectData.h"
#include "service/CustomerManage.h"
#include "service/CutingLog.h"
#include "service/UserDraw.h"

#include <string>
#include <vector>

// Seconds a paged request (a page or a total) may take: a page is 20 records of text, a few KB,
// and its thumbnails are fetched after it, each with a time-out of its own.
inline constexpr unsigned kListPageTimeoutSeconds = 60;

bool RequestCustomerList(int pageNum, int pageSize, std::vector<CustomerManage>& rows, std::wstring& errorText,
                         int& total, const std::wstring& searchText);
// The rows are cleared as soon as the GET returns, also when the call then fails.
bool RequestCutList(int pageNum, int pageSize, const std::wstring& cutManId, std::vector<CutingLog>& rows,
                    std::wstring& errorText, int& total, const std::wstring& searchText);
bool RequestCutListTotal(const std::string& userId, std::wstring& errorText, int& total);
// useStatus -1 asks for every state.
bool RequestDrawList(int pageNum, int pageSize, int useStatus, std::vector<CProjectData>& rows, std::wstring& errorText,
                     int& total, const std::wstring& searchText);
// The reviewed drawings of the filter's car, appended to `rows`.
bool RequestDrawListByCar(const CProjectData& filter, std::vector<CProjectData>& rows, std::wstring& errorText);
bool RequestUserDrawList(int pageNum, int pageSize, const std::wstring& userId, std::vector<UserDraw>& rows,
                         std::wstring& errorText, int& total, const std::wstring& searchText);
bool RequestUserDrawListTotal(const std::string& userId, std::wstring& errorText, int& total);
// The user's drawing history, appended to `rows`.
bool RequestDrawRecordList(std::vector<UserDraw>& rows, std::wstring& errorText);
bool RequestDrawFavouriteList(int pageNum, int pageSize, const std::wstring& userId, std::vector<UserDraw>& rows,
                              std::wstring& errorText, int& total, const std::wstring& searchText);
