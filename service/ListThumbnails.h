// The thumbnails of a list's rows, fetched once the whole list has been read: several links at
// a time, each with a short time-out, and none started once the list's budget is spent, so that
// stalled links hold a page for about the budget and not for the time-out of every row.
#pragma once

#include "service/WebRecordParsers.h"

#include <cstddef>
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

// The thumbnails that arrived and decoded, in no particular order; a failed or unstarted link
// gives none.
std::vector<ThumbnailResult> FetchListThumbnails(const std::vector<ThumbnailLink>& links, LinkFetch fetch);

// DownloadEncryptedLink with kThumbnailTimeoutSeconds.
bool DownloadThumbnailLink(const std::string& encryptedLink, std::string& content);
