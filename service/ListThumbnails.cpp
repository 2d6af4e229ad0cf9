/*
 * Fetches the thumbnails of a list with a few threads that share one counter of links. Each
 * thread, the caller's included, takes the next link until none is left, the budget is spent or
 * the caller stops it. The results carry their row numbers, since they arrive in any order.
 */
#include "service/ListThumbnails.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

void FetchListThumbnails(const std::vector<ThumbnailLink>& links, LinkFetch fetch, const std::function<bool()>& stopped,
                         const std::function<void(ThumbnailResult)>& arrived) {
    if (links.empty()) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kThumbnailBudgetSeconds);
    std::atomic<std::size_t> next{0};
    std::mutex arrivedLock;  // one call of `arrived` at a time
    auto work = [&] {
        // The atomic step gives each link to one thread only. Deadline and stop are checked before
        // a link starts, so a fetch begun at 19 seconds still runs to its own end.
        for (std::size_t k = next++; k < links.size() && std::chrono::steady_clock::now() < deadline && !stopped();
             k = next++) {
            std::string thumbnail;
            if (ThumbnailFromLink(links[k].link, fetch, thumbnail)) {
                std::lock_guard<std::mutex> guard(arrivedLock);
                arrived({links[k].row, std::move(thumbnail)});
            }
        }
    };
    std::vector<std::thread> fetchers;
    // The caller's thread counts as one: 3 links make 3 fetchers, two of them new threads.
    const std::size_t count = std::min(kThumbnailFetchers, links.size());
    for (std::size_t k = 1; k < count; ++k) {
        try {
            fetchers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer fetchers then
        }
    }
    // Even if no thread could be started, the links are fetched here, one after another.
    work();
    for (std::thread& fetcher : fetchers) {
        // The threads use this call's locals by reference, so it must not return before they end.
        fetcher.join();
    }
}

std::vector<ThumbnailResult> FetchListThumbnails(const std::vector<ThumbnailLink>& links, LinkFetch fetch) {
    std::vector<ThumbnailResult> results;
    // The push needs no lock of its own, as `arrived` runs one call at a time.
    FetchListThumbnails(
        links, fetch, [] { return false; }, [&](ThumbnailResult result) { results.push_back(std::move(result)); });
    return results;
}

bool DeferLinkFetch(const std::string&, std::string&) {
    return false;
}

bool DownloadThumbnailLink(const std::string& encryptedLink, std::string& content) {
    return DownloadEncryptedLink(encryptedLink, content, kThumbnailTimeoutSeconds, kThumbnailAnswerLimitBytes);
}
