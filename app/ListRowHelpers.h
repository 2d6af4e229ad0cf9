// The small shared builders of the list pages and the unit texts of the drawing workspace:
// row cells, rows, combo entries, paging labels, option colours and number texts, made the
// same way on every page. Each new control goes to the container it is added to, which owns
// it from then on. UI thread only.
#pragma once

#include "platform/ui/UIString.h"

#include <map>
#include <string>

class CContainerUI;
class CControlUI;
class CFileListItemUI;
class CFileListUI;
class CLabelUI;
class COptionUI;
class CPaintManagerUI;

// The width at which a thumbnail is drawn square, without rounding and the wide left padding.
constexpr float kPlainThumbnailWidth = 420.0f;
// Square metres to square feet, as the program rounds it.
constexpr double kSquareFeetFactor = 10.76;

// Row cells: each appends one cell at the row's end (nothing for a null row).
void AddListLabel(CContainerUI* row, const CDuiString& text, bool visible, bool highlight, DWORD textColor);
void AddListLabelA(CContainerUI* row, const std::string& text, bool visible, bool highlight, DWORD textColor);
void AddListCheckBox(CFileListItemUI* row);
void AddListPicture(CContainerUI* row, const std::string& imageFile);
// The cell joins the row only when the bytes decode; they are registered under imageName.
void AddListThumbnail(CContainerUI* row, CPaintManagerUI* pm, const CDuiString& imageName,
                      const std::string& imageBytes, float width);
// The cell at index replaced by the one AddListThumbnail makes, at the replaced cell's width
// (a thumbnail that came after its row); false, the row unchanged, when the bytes do not
// decode or the row has no such cell.
bool PutListThumbnail(CContainerUI* row, int index, CPaintManagerUI* pm, const CDuiString& imageName,
                      const std::string& imageBytes, float width);
// PutListThumbnail on each row of the list whose id (its user data) has a picture, at the plain
// width, registered under that id.
void PutArrivedListThumbnails(CFileListUI* list, int index, CPaintManagerUI* pm,
                              const std::map<std::wstring, std::string>& pictures);
// Fills a given cell with a thumbnail picture; the picture joins it only when the bytes decode.
void SetListThumbnail(CContainerUI* cell, CPaintManagerUI* pm, const CDuiString& imageName,
                      const std::string& imageBytes, float width);

// A new row for a file list; the caller adds it to its list.
void CreateFileListItem(CFileListItemUI*& item, int height);
// Appends a text entry; false (nothing made) for a null combo.
bool AddComboItem(CContainerUI* combo, const CDuiString& text, int height);
bool AddComboTextItem(CContainerUI* combo, const CDuiString& text);

// The texts of a paging bar; null labels are skipped, the sum label ends up empty.
void SetPagingLabelTexts(CLabelUI* turn, CLabelUI* page, CLabelUI* sum, CLabelUI* record, CLabelUI* turn2,
                         CLabelUI* page2);
// Empties the texts of the controls that are given; the flag has no effect.
void ClearControlTexts(CControlUI* first, CControlUI* second, bool flag);
void SetOptionHighlightColors(COptionUI* option);

// The area unit of the design view: factor 1 and square metres, or 10.76 and square feet.
void GetAreaUnitText(double& factor, CDuiString& unitText);
// The length unit of the design view: its unit scale, the unit's text and whether it is imperial.
void GetLengthUnitText(double& scale, CDuiString& unitText, bool& imperial);
// "%.2lf".
std::string FormatTwoDecimals(const double& value);
// The value printed with a wide format, stored in out.
CDuiString& FormatFloatText(CDuiString& out, const wchar_t* format, float value);
