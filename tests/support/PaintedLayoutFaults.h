// What a person looking at a painted toolkit window would call broken, read from the last paint
// pass's log: a text wider than the place its control gives it (or, broken into lines, taller),
// a control cut off by the window's edge or by its container, and a button or option that fills
// its place with a colour but shows neither text, image nor border on it. Texts with an ellipsis may be cut; content
// inside a container that scrolls may lie outside it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UIContainer.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/UIRender.h"
#include "platform/win32/CodePage.h"

namespace painted_layout {

inline std::wstring Describe(const CControlUI* control) {
    std::wstring name = control->GetName().str();
    return name.empty() ? std::wstring(L"(unnamed ") + control->GetClass() + L")" : name;
}

inline std::wstring Rect(const RECT& r) {
    return L"(" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom) + L")";
}

inline bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The first container above the control that cuts it, or the window; empty when it is whole.
inline std::wstring CutBy(const CControlUI* control, const RECT& client) {
    const RECT rect = control->GetPos();
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return L"";
    for (CControlUI* parent = control->GetParent(); parent != nullptr; parent = parent->GetParent()) {
        auto* container = static_cast<CContainerUI*>(parent->GetInterface(L"Container"));
        if (container != nullptr && (container->GetScrollRange().cy > 0 || container->GetScrollRange().cx > 0))
            return L"";  // scrolled content
        if (!Inside(rect, parent->GetPos()))
            return Describe(parent) + L" " + Rect(parent->GetPos());
    }
    return Inside(rect, client) ? L"" : L"the window " + Rect(client);
}

inline void CheckTree(CControlUI* control, CPaintManagerUI& manager, const RECT& client,
                      std::vector<std::wstring>& faults) {
    if (control == nullptr || !control->IsVisible())
        return;
    const RECT pos = control->GetPos();
    const bool sized = pos.right > pos.left && pos.bottom > pos.top;
    const std::vector<TPaintItem> items = manager.GetPaintLog().ItemsOf(control);
    bool filled = false, shows = false;
    for (const TPaintItem& item : items) {
        filled = filled || item.kind == TPaintItem::Color;
        if (item.kind == TPaintItem::Image || item.kind == TPaintItem::Border)
            shows = true;
        if (item.kind != TPaintItem::Text || item.text.IsEmpty())
            continue;
        shows = true;
        const int width = item.rect.right - item.rect.left, height = item.rect.bottom - item.rect.top;
        const SIZE need = CRasterCanvas::MeasureText(&manager, item.text, item.font, item.style, width);
        const bool ellipsis = (item.style & DT_END_ELLIPSIS) != 0;
        if (!ellipsis && (need.cx > width || ((item.style & DT_WORDBREAK) && need.cy > height + 2))) {
            faults.push_back(Describe(control) + L": \"" + item.text.str() + L"\" needs " + std::to_wstring(need.cx) +
                             L" by " + std::to_wstring(need.cy) + L" pixels in " + std::to_wstring(width) + L" by " +
                             std::to_wstring(height));
        }
    }
    if (sized && !items.empty()) {
        const std::wstring cut = CutBy(control, client);
        if (!cut.empty())
            faults.push_back(Describe(control) + L" " + Rect(pos) + L": cut off by " + cut);
    }
    // A flat block: a button that fills its place with a colour and shows nothing on it.
    if (sized && filled && !shows && control->GetInterface(L"Button") != nullptr)
        faults.push_back(Describe(control) + L": a blank button");
    if (auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"))) {
        for (int i = 0; i < container->GetCount(); ++i) {
            CControlUI* child = container->GetItemAt(i);
            const RECT at = child->GetPos();
            // Children scrolled out of their container are not painted.
            if (at.right <= pos.left || at.left >= pos.right || at.bottom <= pos.top || at.top >= pos.bottom)
                continue;
            CheckTree(child, manager, client, faults);
        }
    }
}

}  // namespace painted_layout

// The faults of the window's last paint pass, one line each; empty when it looks right.
inline std::vector<std::wstring> PaintedLayoutFaults(CPaintManagerUI& manager) {
    std::vector<std::wstring> faults;
    RECT client{};
    ::GetClientRect(manager.GetPaintWindow(), &client);
    painted_layout::CheckTree(manager.GetRoot(), manager, client, faults);
    return faults;
}

// The same as one UTF-8 text, a fault a line, for a test's message: EXPECT_TRUE(report.empty()) << report.
inline std::string PaintedLayoutReport(CPaintManagerUI& manager) {
    std::string report;
    for (const std::wstring& fault : PaintedLayoutFaults(manager))
        report += ardenix::ToUtf8(fault) + "\n";
    return report;
}
