// Control helpers the car-film page and the brand picker share: the option highlight
// colours, the paging captions, the area unit, two-decimal numbers and the tile thumbnail.
// UI thread only.
#pragma once

#include "platform/ui/UIDefine.h"

#include <functional>
#include <string>

class CContainerUI;
class CControlUI;
class COptionUI;

namespace datacenter {

// Hot, pushed and selected background 0xFFBDE71C, text 0xFFEEEEEE, hot and selected text
// 0xFF464646.
void SetOptionHighlightColors(COptionUI* option);
// The captions "MainWndTurn", "MainWndPage", "MainWndSum" (then emptied), "MainWndRecord",
// "MainWndTurn" and "MainWndPage", in that order; null controls are skipped.
void SetPagingLabelTexts(CControlUI* turn, CControlUI* page, CControlUI* sum, CControlUI* record,
                         CControlUI* secondTurn, CControlUI* secondPage);
// The factor from square metres and the unit text: 1.0 and "MainWndDesignSquareMeter" while
// the design view works in millimetres (unit 0), else 10.76 and "MainWndDesignSquareFT".
void GetAreaUnitText(double& factor, std::wstring& unitText);
// Where GetAreaUnitText reads the design view's unit; none reads 0.
void SetDesignUnitSource(std::function<int()> source);
// "%.2lf".
std::string FormatTwoDecimals(double value);
// The picture of the bytes, registered in the manager under the name, as the container's
// background on white; undecodable bytes leave only the white.
void SetListThumbnail(CContainerUI* container, CPaintManagerUI* manager, const std::wstring& name,
                      const std::string& bytes, float width);

}  // namespace datacenter
