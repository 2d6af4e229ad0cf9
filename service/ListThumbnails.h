// The thumbnails of a list's rows, fetched once the page shows them: several links at a time,
// each with a short time-out, and none started once the list's budget is spent or the caller
// stops them, so that stalled links cost about the budget and not the time-out of every row.
#pragma once

#include "service/WebRecordParsers.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Links fetched at the same time.
inline constexpr std::size_t kThumbnailFetchers = 8;
// Seconds one thumbnail link may take (the transport's time-out setting, when smaller).
inline constexpr unsigned kThumbnailTimeoutSeconds = 10;
// Seconds after which no further link of the list is started.
inline constexpr unsigned kThumbnailBudgetSeconds = 20;

struct ThumbnailLink {
    std::string link;  // enciphered, as the row carries it
    std::size_t row = 0;
};
struct ThumbnailResult {
    std::size_t row = 0;
    std::string thumbnail;  // the decoded picture
};

// Hands each thumbnail that arrived and decoded to `arrived` (on the fetching threads, one at a
// time), in no particular order; a failed or unstarted link gives none. No link is started once
// `stopped` holds. Returns when every started link has ended.
void FetchListThumbnails(const std::vector<ThumbnailLink>& links, LinkFetch fetch, const std::function<bool()>& stopped,
                         const std::function<void(ThumbnailResult)>& arrived);
// The same, gathered.
std::vector<ThumbnailResult> FetchListThumbnails(const std::vector<ThumbnailLink>& links, LinkFetch fetch);

// A LinkFetch that fetches nothing: the record keeps only its link, for a fetch after the list.
bool DeferLinkFetch(const std::string& encryptedLink, std::string& content);

// DownloadEncryptedLink with kThumbnailTimeoutSeconds and kThumbnailAnswerLimitBytes.
bool DownloadThumbnailLink(const std::string& encryptedLink, std::string& content);
