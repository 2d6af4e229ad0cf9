/*
 * Looks up a notification's virtual window name in a map and passes the message to the object
 * registered there. The map holds bare pointers, so an object must be removed before it is
 * destroyed.
 */
#include "platform/ui/UINotifyPump.h"

bool CNotifyPump::AddVirtualWnd(CDuiString strName, CNotifyPump* pObject) {
    // A taken name is refused, not replaced, so the first object keeps it until it is removed.
    if (pObject == nullptr || m_VirtualWndMap.count(strName))
        return false;
    m_VirtualWndMap[strName] = pObject;
    return true;
}

bool CNotifyPump::RemoveVirtualWnd(CDuiString strName) {
    return m_VirtualWndMap.erase(strName) > 0;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
    if (msg.sVirtualWnd.IsEmpty())
        return false;
    auto found = m_VirtualWndMap.find(msg.sVirtualWnd);
    if (found == m_VirtualWndMap.end())
        return false;
    found->second->OnVirtualNotify(msg);
    return true;
}

void CNotifyPump::OnVirtualNotify(TNotifyUI&) {}
