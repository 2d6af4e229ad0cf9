// Stands for the size or the text dialog of the design platform: a window that takes the
// points the platform hands it with message 2024, records them and frees their records.
#pragma once

#include "platform/ui/UIWindow.h"
#include "ui/design/DesignDialogMessages.h"

#include <vector>

class PickedPointWindow : public CWindowWnd {
public:
    struct Point {
        WPARAM code;
        double x;
        double y;
    };
    std::vector<Point> points;

    HWND Open() { return Create(nullptr, L"picked point", WS_POPUP, 0, 0, 0, 10, 10); }

protected:
    LPCTSTR GetWindowClassName() const override { return L"PickedPointWnd"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == kPickedPointMessage) {
            const auto* xy = reinterpret_cast<const double*>(lParam);
            points.push_back({wParam, xy[0], xy[1]});
            FreeDialogRecord(lParam);
            return 0;
        }
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
};
