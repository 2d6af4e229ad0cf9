/*
 * Shows download rows and scrolls them with a wheel movement that fades out. A wheel notch sets a
 * step and a number of ticks and starts a timer; the timer events then move the list by a
 * shrinking share of that step until the share reaches zero or the list meets its end. The three
 * scroll fields carry this state between events and are zero at rest.
 */
#include "updater/CDownloadListUI.h"

#include "platform/ui/UIDialogBuilder.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT kScrollTimer = 10;
constexpr UINT kScrollPeriodMilliseconds = 50;
constexpr int kWheelStep = 8;
constexpr int kReverseWheelStep = 12;
constexpr int kMaxScrollStep = 100;
constexpr const wchar_t* kRowLayout = L"Item_load.xml";

// The step eased by the ticks left: step x (left / ticks)^2, truncated.
int EasedStep(int step, int left, int ticks) {
    // Two notches that cancel out leave 0 ticks, so the division needs this guard. With step 8, 10
    // ticks and 9 left the result is trunc(8 x 0.81) = 6.
    if (ticks == 0) {
        return 0;
    }
    const double ratio = static_cast<double>(left) / static_cast<double>(ticks);
    return static_cast<int>(std::trunc(step * ratio * ratio));
}

}  // namespace

CDownloadListUI::~CDownloadListUI() = default;

void CDownloadListUI::AddItem(const CDuiString& url, const CDuiString&) {
    CDialogBuilder builder;
    CControlUI* row = builder.Create(kRowLayout, nullptr, nullptr, m_pManager);
    if (row == nullptr) {
        return;
    }
    row->SetName(url);
    if (auto* container = dynamic_cast<CContainerUI*>(row)) {
        if (auto* bar = dynamic_cast<CProgressUI*>(container->GetItemAt(0))) {
            bar->SetValue(1);
        }
    }
    Add(row);
}

void CDownloadListUI::DoEvent(TEventUI& event) {
    const bool mouse = event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
    if (mouse && !IsMouseEnabled()) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CTileLayoutUI::DoEvent(event);
        }
        return;
    }
    if (event.Type == UIEVENT_SCROLLWHEEL) {
        // A notch adds to what is left of the running scroll, more strongly against its direction:
        // a full 8 followed at once by a notch down gives 8 - 12 = -4.
        const int carried = EasedStep(scrollStep_, ticksLeft_, scrollTicks_);
        if (LOWORD(event.wParam) == SB_LINEUP) {
            scrollStep_ = carried + (scrollStep_ >= 0 ? kWheelStep : kReverseWheelStep);
        } else {
            scrollStep_ = carried - (scrollStep_ <= 0 ? kWheelStep : kReverseWheelStep);
        }
        scrollStep_ = std::clamp(scrollStep_, -kMaxScrollStep, kMaxScrollStep);
        // A larger step lasts longer: 8 gives 2 x 5 = 10 ticks, the limit of 100 gives 50, or 2.5
        // seconds.
        scrollTicks_ = static_cast<int>(std::sqrt(std::abs(scrollStep_))) * 5;
        ticksLeft_ = scrollTicks_;
        if (m_pManager != nullptr) {
            m_pManager->SetTimer(this, kScrollTimer, kScrollPeriodMilliseconds);
        }
        return;
    }
    if (event.Type == UIEVENT_TIMER && event.wParam == kScrollTimer) {
        if (ticksLeft_ > 0) {
            --ticksLeft_;
            const int eased = EasedStep(scrollStep_, ticksLeft_, scrollTicks_);
            const SIZE position = GetScrollPos();
            const SIZE range = GetScrollRange();
            // A positive step moves towards the top. At the edge, or once the eased step truncates
            // to 0, control falls through to the reset that stops the timer.
            if ((eased > 0 && position.cy > 0) || (eased < 0 && position.cy < range.cy)) {
                SetScrollPos(SIZE{position.cx, position.cy - eased});
                return;
            }
        }
        scrollStep_ = 0;
        scrollTicks_ = 0;
        ticksLeft_ = 0;
        if (m_pManager != nullptr) {
            m_pManager->KillTimer(this, kScrollTimer);
        }
        return;
    }
    CTileLayoutUI::DoEvent(event);
}
