// Queries of the pattern library and the records of what the user does with its drawings.
// Each blocks for one request; texts passed in are UTF-8.
#pragma once

#include "files/records/CProjectData.h"
#include "service/LibraryAnswers.h"

#include <string>
#include <vector>

// The files of the library drawing `pdrawid` into `record` (a fresh one); true when the
// record ends with a `url`. An empty id sends nothing and is false. The thumbnails come
// through `thumbnailFetch` (DeferLinkFetch: none, the records keep their links).
bool RequestUrlGetInfo(const std::string& pdrawid, CProjectData& record, std::wstring& errorText,
                       LinkFetch thumbnailFetch = DownloadThumbnailBytes);
// True only when the file is published.
bool RequestUrlGetInfoUseStatus(const std::string& urlid, std::wstring& errorText);
// The published car-data file; every failure gives the text of "MainWndDesignUnknowError".
bool RequestDrawGetPubf(std::wstring& originalName, std::wstring& fileName, std::wstring& link, std::wstring& id,
                        std::wstring& md5, std::wstring& errorText);
// Appends the drawing file's picture attachments to `rows`; callers judge by the rows.
void RequestDrawSelectAttach(const std::string& urlid, std::vector<AttachmentRow>& rows, std::wstring& errorText);
// Records that the user opens a drawing file; the drawing opens only after true.
bool RequestRecordAdd(const std::string& drawUrlId, int kind, std::wstring& errorText);
// Asks for access to a protected drawing file.
bool RequestApplyAddRecord(const std::string& tenantId, const std::string& urlid, std::wstring& errorText);
// Adds the file to the favourites or takes it out; the new count on success only.
bool RequestDrawFavourite(const std::string& urlid, bool add, int& favouriteCnt, std::wstring& errorText);
