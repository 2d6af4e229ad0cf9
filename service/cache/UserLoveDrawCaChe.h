// The signed-in user's favourite drawings, paged.
#pragma once

#include "service/UserDraw.h"
#include "service/cache/AccountListCache.h"

// Holds the same UserDraw rows as ProjUserDrawCaChe but derives from AccountListCache directly,
// with its own request and prefetch task.
class UserLoveDrawCaChe : public AccountListCache<UserDraw> {
public:
    bool RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                     std::wstring& errorText) const override;

protected:
    PrefetchTask GetPrefetchTask() const override;
};
