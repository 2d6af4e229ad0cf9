// One account's cutting logs, paged: a customer's on the customer page.
#pragma once

#include "service/CutingLog.h"
#include "service/cache/AccountListCache.h"

class ProjCutingLogCaChe : public AccountListCache<CutingLog> {
public:
    // The cutting logs are not reloaded in place: false, and the text stays.
    bool Refresh(std::wstring& errorText) override;
    bool RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                     std::wstring& errorText) const override;

protected:
    PrefetchTask GetPrefetchTask() const override;
};
