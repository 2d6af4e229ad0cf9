// Changes to the pattern library: adding drawings with their files and thumbnails, changing
// a drawing's texts, file and thumbnail, removing drawings, moving drawing files through the
// review states, their scope and in-use flag, and their picture attachments. Each blocks for
// its requests (at most the request time-out each); ids are UTF-8. Thumbnails come from the
// thumbnail renderer in use (ThumbnailRenderer.h), never from the user's design view.
#pragma once

#include "files/records/CProjectData.h"
#include "service/LibraryAnswers.h"

#include <map>
#include <string>
#include <vector>

// Library drawing records by their file id (`urlid`), sent in key order.
using LibraryDrawingRecords = std::map<std::string, CProjectData>;

// Adds the drawings with their files on disk (each record's `extraText`, an ANSI path) and
// then the thumbnails of the accepted ones. True only when every drawing was added: the id of
// each one whose file is missing and of each one the service refused is appended to
// `refusedIds`, and the text reads "<urlid><reason>;\n" for each.
bool RequestDrawAdd(const LibraryDrawingRecords& records, std::wstring& errorText,
                    std::vector<std::string>& refusedIds);
// Thumbnails (Base64 text) by drawing file id; the answer's "msg" goes to the text.
void RequestDrawUploadThumb(const std::map<std::string, std::string>& thumbnails, std::wstring& errorText);
// Sends the non-empty texts of each record in turn; true at the first one the service took.
// With `sendEmptyRemark` the "remark" goes also when empty, which clears it on the service.
bool RequestDrawModify(const LibraryDrawingRecords& records, std::wstring& errorText, bool sendEmptyRemark = false);
// Replaces the file of the drawing `urlid` by the project string, with its area; after the
// service took it, a non-empty JPEG goes to the design list's cache and as the new thumbnail.
// An empty id gives the text of "MainWndDesignFileNameEmpty" and sends nothing.
bool RequestUrlEditDraw(const std::string& drawingText, const std::string& picture, double area,
                        const std::string& urlid, std::wstring& errorText);
// Removes the drawing files; no ids send nothing and are false.
bool RequestUrlRemove(const std::vector<std::string>& urlids, std::wstring& errorText);
// The file's review state, 0 to 6.
bool RequestDrawApprove(int useStatus, const std::string& urlid, std::wstring& errorText);
bool RequestDrawRollbackApprove(int useStatus, const std::string& urlid, std::wstring& errorText);
// 0: every user may open the drawing; 1: only after an application.
bool RequestDrawModifyScope(int scope, const std::string& urlid, std::wstring& errorText);
// 1 enabled, 0 disabled.
bool RequestDrawModifyIsUse(const std::string& urlid, int isUse, std::wstring& errorText);
// Removes the attachments of the rows (their ids, the second text of each).
bool RequestDrawRemoveAttach(const std::vector<AttachmentRow>& rows, std::wstring& errorText);
// One upload per picture (its file's bytes) of each drawing id; the answers are not read and
// the text is left as it was.
void RequestDrawUploadAttach(const std::map<std::string, std::vector<std::string>>& pictures, std::wstring& errorText);
