/*
 * Works out the smallest size of a control tree by recursion, from the leaves up. A plain control
 * gives its fixed size, or its minimum where none is fixed; a container combines its children by
 * the direction it lays them out in, then adds its inset. Only the interface names a control
 * answers to decide how it is treated.
 */
#include "platform/ui/UILayoutMinimum.h"

#include <algorithm>

#include "platform/ui/UIContainer.h"

namespace UILayout {

SIZE MinimumSize(CControlUI* pControl) {
    // A hidden control takes no room, whatever its fixed size.
    if (pControl == nullptr || !pControl->IsVisible())
        return SIZE{};
    SIZE own{pControl->GetFixedWidth() > 0 ? pControl->GetFixedWidth() : pControl->GetMinWidth(),
             pControl->GetFixedHeight() > 0 ? pControl->GetFixedHeight() : pControl->GetMinHeight()};
    auto container = static_cast<CContainerUI*>(pControl->GetInterface(L"Container"));
    if (container == nullptr)
        return own;
    const bool vertical = pControl->GetInterface(L"VerticalLayout") != nullptr;
    const bool horizontal = pControl->GetInterface(L"HorizontalLayout") != nullptr;
    SIZE children{};
    int shown = 0;
    for (int i = 0; i < container->GetCount(); ++i) {
        CControlUI* child = container->GetItemAt(i);
        // Floating children lie outside the flow, so they neither add size nor count for the gaps
        // below.
        if (child == nullptr || !child->IsVisible() || child->IsFloat())
            continue;
        const SIZE size = MinimumSize(child);
        const RECT pad = child->GetPadding();
        const LONG width = size.cx + pad.left + pad.right;
        const LONG height = size.cy + pad.top + pad.bottom;
        // Sizes add up along the layout's direction and the largest counts across it. In a row,
        // children of 50x20 and 80x30 with a child padding of 5 need 135x30; a container that is
        // neither row nor column takes the largest both ways.
        children.cx = horizontal ? children.cx + width : std::max(children.cx, width);
        children.cy = vertical ? children.cy + height : std::max(children.cy, height);
        ++shown;
    }
    if (shown > 1) {
        if (horizontal)
            children.cx += (shown - 1) * container->GetChildPadding();
        if (vertical)
            children.cy += (shown - 1) * container->GetChildPadding();
    }
    if (container->GetHorizontalScrollBar() != nullptr)
        children.cx = 0;
    if (container->GetVerticalScrollBar() != nullptr)
        children.cy = 0;
    const RECT inset = container->GetInset();
    return SIZE{std::max<LONG>(own.cx, children.cx + inset.left + inset.right),
                std::max<LONG>(own.cy, children.cy + inset.top + inset.bottom)};
}

}  // namespace UILayout
