// What one paged list request sends besides its page number: the search text and the
// filter of the cache's list. A cache copies it out under its lock, so that a request
// (and a prefetch queued later) runs on the values of one moment.
#pragma once

#include <string>

struct ListFilter {
    // The workflow state the drawing lists ask for (-1: every state); unused by the others.
    int useStatus = 0;
    // The account whose records the per-account lists show; unused by the others.
    std::wstring userId;

    bool operator==(const ListFilter&) const = default;
};

struct ListQuery {
    std::wstring searchText;
    ListFilter filter;

    bool operator==(const ListQuery&) const = default;
};
