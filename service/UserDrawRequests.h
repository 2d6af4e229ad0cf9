// The drawings users keep on the service (saved drawings and the autosave history) and the
// shares of drawings by number and password. Each blocks for its requests (at most the request
// time-out each); texts passed as narrow strings are UTF-8. Thumbnails come from the
// thumbnail renderer in use (ThumbnailRenderer.h), never from the user's design view.
#pragma once

#include "service/UserDraw.h"

#include <map>
#include <string>
#include <vector>

// Saves `draw.drawingText` as `draw.userFileName` + ".quorla" with its area, its library id
// (`urlid`), its earlier user drawing (`userDrawId`) and, when set, the saved drawing it
// replaces (`userUrlId`); then its thumbnail. True when the service took the drawing; an empty
// file name gives the text of "MainWndDesignFileNameEmpty" and sends nothing.
bool RequestUserDrawSave(const UserDraw& draw, std::wstring& errorText);
// Thumbnails by saved drawing id (their contents as sent); always true.
bool RequestUserDrawUploadThumb(const std::map<std::string, std::string>& thumbnails, std::wstring& errorText);
// The open drawing's project string as a history record.
bool RequestDrawRecordUpload(const std::string& drawingText, std::wstring& errorText);
// The saved drawing of that id into `record`; an empty id sends nothing and is false.
bool RequestUserDrawGetInfo(const std::string& drawId, UserDraw& record, std::wstring& errorText);
// Deletes the saved drawings; no ids send nothing and are false.
bool RequestUserDrawRemove(const std::vector<std::string>& drawIds, std::wstring& errorText);
// Shares the drawing of the source under the number and password for the account `phone`.
bool RequestShareShare(int sourceType, const std::wstring& sourceId, const std::wstring& shareNumber,
                       const std::wstring& sharePassword, const std::wstring& phone, std::wstring& errorText);
bool RequestShareCancelShare(int sourceType, const std::wstring& sourceId, const std::wstring& shareNumber,
                             const std::wstring& sharePassword, std::wstring& errorText);
// The shared drawing of that number and password into `record`.
bool RequestShareGetShare(const std::string& shareNumber, const std::string& sharePassword, UserDraw& record,
                          std::wstring& errorText);
