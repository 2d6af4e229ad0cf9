/*
 * Loads the machines through a request supplied at construction and hands out copies, so no caller
 * holds a reference into the guarded list.
 */
#include "service/cache/CutMacParamList.h"

#include "foundation/language/LanguagePack.h"

#include <utility>

CutMacParamList::CutMacParamList(Request machineListRequest) : request(std::move(machineListRequest)) {}

bool CutMacParamList::Load(std::wstring& errorText) {
    if (!request) {
        errorText = GetLanguageText(L"MainWndDesignUnknowError");
        return false;
    }
    std::vector<CutMacParam> loaded;
    if (!request(loaded, errorText)) {
        return false;
    }
    // When two loads overlap, the one that gets here last decides the list.
    std::lock_guard<std::mutex> lock(machinesLock);
    machines = std::move(loaded);
    return true;
}

void CutMacParamList::GetList(std::vector<CutMacParam>& list) const {
    std::lock_guard<std::mutex> lock(machinesLock);
    list = machines;
}
