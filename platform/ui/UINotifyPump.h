// Routes notifications to named virtual windows (page objects that share one window).
#pragma once

#include <map>

#include "platform/ui/UIDefine.h"

class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;
    bool AddVirtualWnd(CDuiString strName, CNotifyPump* pObject);
    bool RemoveVirtualWnd(CDuiString strName);
    // Hands the notification to the virtual window it names; false when none took it.
    bool NotifyPump(TNotifyUI& msg);
    // The handler of a virtual window; the base does nothing.
    virtual void OnVirtualNotify(TNotifyUI& msg);

private:
    std::map<CDuiString, CNotifyPump*> m_VirtualWndMap;  // not owned
};
