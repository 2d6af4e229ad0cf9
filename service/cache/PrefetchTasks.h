// The prefetch tasks of the paged caches: task functions that fetch the due neighbour pages
// of a cache on a pool worker. First argument the cache (as its MultiPageCache<T>*), second
// the PrefetchJob it was queued with, which the task takes over and frees. Each returns 1,
// or 0 for a null cache; none posts a message or leaves a text: a failed neighbour stays
// empty, and the step onto it fetches the page itself.
#pragma once

#include "platform/win32/WinDef.h"

int TaskFetchCustomerPages(WPARAM cache, LPARAM job);
// The four drawing lists hold drawingListLock for their whole run and keep the totals of
// their answers; the design list also recomputes its page count from them.
int TaskFetchDesignPages(WPARAM cache, LPARAM job);
int TaskFetchReviewPages(WPARAM cache, LPARAM job);
int TaskFetchSharePages(WPARAM cache, LPARAM job);
int TaskFetchTestPages(WPARAM cache, LPARAM job);
int TaskFetchCuttingLogPages(WPARAM cache, LPARAM job);
int TaskFetchUserDrawPages(WPARAM cache, LPARAM job);
int TaskFetchFavouritePages(WPARAM cache, LPARAM job);
// The car-film list completes the neighbour pages from its complete list; the totals and
// the page count stay.
int TaskFetchCarFilmPages(WPARAM cache, LPARAM job);
