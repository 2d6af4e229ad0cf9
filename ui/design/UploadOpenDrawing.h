// The one upload of the drawing open in the design workspace into the signed-in user's saved
// drawings, shared by the save and overwrite dialogs: the project string of the design view
// (its modified mark kept), the ids taken from the drawing's project record, the request, and
// the car-type groups that the string needed taken out of the view again on every path. The
// upload's thumbnail is rendered off-screen, so the view keeps its drawing and its history.
// UI thread only; the request blocks.
#pragma once

#include "files/records/CProjectData.h"
#include "service/UserDraw.h"

#include <string>

enum class DrawingUpload { EmptyDrawing, Refused, Saved };

// The ids of a save, from the project record, by the first rule that applies: its user drawing
// id goes as `userDrawId` when the record is certified, else as `urlid`; else the saved drawing
// it was opened from goes as `userDrawId`; else its library id as `urlid`; else none.
void SetSaveDrawingIds(const CProjectData& project, UserDraw& record);

// Uploads under `fileName`; a non-empty `replacedId` (a saved drawing's `userUrlid`) replaces
// that saved drawing, else a new one is stored. `message` takes the request's text (the
// service's own message on success too). Nothing is sent for an empty drawing.
DrawingUpload UploadOpenDrawing(const CProjectData& project, const std::wstring& fileName,
                                const std::wstring& replacedId, bool saveCarType, std::wstring& message);

// Page 1 of both saved-drawing lists, the user centre's first, then the overwrite dialog's,
// each with an empty search. True when both loaded; else `errorText` is the first failure's.
bool ReloadSavedDrawingLists(std::wstring& errorText);
