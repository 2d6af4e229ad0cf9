// A paged list of one account's records (cutting logs, saved drawings, favourites): the
// account is set before the first search and sent with every request of the cache.
#pragma once

#include "service/cache/MultiPageCache.h"

#include <string>

template <class T> class AccountListCache : public MultiPageCache<T> {
public:
    std::wstring GetUserName() const {
        std::lock_guard<std::mutex> lock(this->cacheLock);
        return this->filter.userId;
    }
    void SetUserName(const std::wstring& userId) {
        std::lock_guard<std::mutex> lock(this->cacheLock);
        this->filter.userId = userId;
    }
};
