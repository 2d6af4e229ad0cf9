#include "service/ListThumbnails.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

std::vector<ThumbnailResult> FetchListThumbnails(const std::vector<ThumbnailLink>& links, LinkFetch fetch) {
    std::vector<ThumbnailResult> results;
    if (links.empty()) {
        return results;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kThumbnailBudgetSeconds);
    std::atomic<std::size_t> next{0};
    std::mutex resultsLock;  // guards results
    auto work = [&] {
        for (std::size_t k = next++; k < links.size() && std::chrono::steady_clock::now() < deadline; k = next++) {
            std::string thumbnail;
            if (ThumbnailFromLink(links[k].link, fetch, thumbnail)) {
                std::lock_guard<std::mutex> guard(resultsLock);
                results.push_back({links[k].row, std::move(thumbnail)});
            }
        }
    };
    std::vector<std::thread> fetchers;
    const std::size_t count = std::min(kThumbnailFetchers, links.size());
    for (std::size_t k = 1; k < count; ++k) {
        try {
            fetchers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer fetchers then
        }
    }
    work();
    for (std::thread& fetcher : fetchers) {
        fetcher.join();
    }
    return results;
}

bool DownloadThumbnailLink(const std::string& encryptedLink, std::string& content) {
    return DownloadEncryptedLink(encryptedLink, content, kThumbnailTimeoutSeconds);
}
