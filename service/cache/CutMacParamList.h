// The cutting machines registered with the service, as last loaded: the cutting dialog and
// the cutting-machine settings page build their lists from it.
//
// Thread rule: `machinesLock` guards `machines`; Load runs its request without it and takes
// it only to replace the list, so a load on a pool worker never blocks a reader for long.
#pragma once

#include "service/CutMacParam.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CutMacParamList {
public:
    // The machine-list request (the service's "cutmacparam/list"): fills the list, or
    // answers false with the error text.
    using Request = std::function<bool(std::vector<CutMacParam>& machines, std::wstring& errorText)>;

    explicit CutMacParamList(Request request = nullptr);

    // Runs the request into a fresh list; on success the held list becomes it, on failure
    // the held list stays and the error text is the request's. Without a request: false,
    // with the text of "MainWndDesignUnknowError".
    bool Load(std::wstring& errorText);
    // Replaces `list` with a copy of the held one.
    void GetList(std::vector<CutMacParam>& list) const;

private:
    const Request request;
    mutable std::mutex machinesLock;
    std::vector<CutMacParam> machines;  // guarded by machinesLock
};
