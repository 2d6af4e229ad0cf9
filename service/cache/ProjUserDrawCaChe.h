// One account's saved drawings, paged: a customer's on the customer page.
#pragma once

#include "service/UserDraw.h"
#include "service/cache/AccountListCache.h"

class ProjUserDrawCaChe : public AccountListCache<UserDraw> {
public:
    bool RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                     std::wstring& errorText) const override;

protected:
    PrefetchTask GetPrefetchTask() const override;
};
