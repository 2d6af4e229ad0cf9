// The customer list of the customer management page, paged.
#pragma once

#include "service/CustomerManage.h"
#include "service/cache/MultiPageCache.h"

class CustomerCache : public MultiPageCache<CustomerManage> {
public:
    // The customer list is not reloaded in place: false, and the text stays.
    bool Refresh(std::wstring& errorText) override;
    bool RequestPage(const ListQuery& query, int page, Records& rows, int& total,
                     std::wstring& errorText) const override;

protected:
    PrefetchTask GetPrefetchTask() const override;
};
