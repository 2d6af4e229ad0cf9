// The list behaviour of the test service: collections replaced or thinned by the tests, and
// answers held back or spoilt by their page number.
#include "tests/support/WebTestService.h"

#include <random>

namespace {

// The page number a list request asks for; 0 when it names none.
int RequestedPage(const RecordedRequest& request) {
    try {
        // stoi throws on a text without leading digits or out of range, and the catch turns both
        // into 0.
        return request.params.count("pageNum") ? std::stoi(request.Param("pageNum")) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::chrono::milliseconds DrawDelay(std::chrono::milliseconds shortest, std::chrono::milliseconds longest) {
    // The distribution needs its lower bound not above its upper one, so equal or reversed bounds
    // give `shortest`.
    if (longest <= shortest) {
        return shortest;
    }
    // Fixed seed per server thread, so that a run's delays repeat closely.
    thread_local std::mt19937 random(2022);
    std::uniform_int_distribution<long long> draw(shortest.count(), longest.count());
    return std::chrono::milliseconds(draw(random));
}

}  // namespace

void WebTestService::SetCollection(const std::string& collection, const Json::Value& rows) {
    std::lock_guard<std::mutex> guard(lock_);
    // Anything but an array is stored as an empty one, so loops over the rows keep working.
    library_[collection] = rows.isArray() ? rows : Json::Value(Json::arrayValue);
}

void WebTestService::WithdrawUpdates() {
    RemoveRows("updates", [](const Json::Value&) { return true; });
}

void WebTestService::SignUpdateLinks() {
    std::lock_guard<std::mutex> guard(lock_);
    signUpdateLinks_ = true;
}

// `remove` runs while `lock_` is held, so it must not call a method that takes the lock.
std::size_t WebTestService::RemoveRows(const std::string& collection,
                                       const std::function<bool(const Json::Value&)>& remove) {
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value kept(Json::arrayValue);
    std::size_t removed = 0;
    for (const Json::Value& row : library_[collection]) {
        if (remove(row)) {
            ++removed;
        } else {
            kept.append(row);
        }
    }
    library_[collection] = std::move(kept);
    return removed;
}

void WebTestService::DelayAnswers(const std::string& path, int page, std::chrono::milliseconds shortest,
                                  std::chrono::milliseconds longest) {
    std::lock_guard<std::mutex> guard(lock_);
    // Page 0 serves as the delay for pages without one of their own, see WaitListDelay.
    delays_[{path, page}] = Delay{shortest, longest};
}

void WebTestService::FailNextPage(const std::string& path, int page, AnswerFault fault) {
    std::lock_guard<std::mutex> guard(lock_);
    // Faults queue up: two calls for one page spoil its next two answers, in that order.
    pageFaults_[{path, page}].push_back(fault);
}

// Takes no lock, so the caller must hold `lock_`. Unlike the delays, faults have no fallback to
// page 0.
std::optional<WebTestService::Canned> WebTestService::TakePageFault(const RecordedRequest& request) {
    const auto found = pageFaults_.find({request.path, RequestedPage(request)});
    if (found == pageFaults_.end() || found->second.empty()) {
        return std::nullopt;
    }
    Canned canned;
    canned.fault = found->second.front();
    found->second.pop_front();
    return canned;
}

// Takes `lock_` itself and gives it up while waiting, so call it without the lock.
void WebTestService::WaitListDelay(const RecordedRequest& request) {
    std::unique_lock<std::mutex> guard(lock_);
    auto found = delays_.find({request.path, RequestedPage(request)});
    if (found == delays_.end()) {
        found = delays_.find({request.path, 0});
    }
    if (found == delays_.end()) {
        return;
    }
    // Worked out before the wait, during which ReleaseDelayedAnswers may clear `delays_` and leave
    // `found` dangling.
    const std::chrono::milliseconds delay = DrawDelay(found->second.shortest, found->second.longest);
    // A changed count ends the waits already begun; a wait begun later starts from the new count
    // and is not cut short by the earlier release.
    const std::size_t releases = delayReleases_;
    released_.wait_for(guard, delay, [this, releases] { return stopping_ || delayReleases_ != releases; });
}

void WebTestService::ReleaseDelayedAnswers() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        delays_.clear();
        ++delayReleases_;
    }
    released_.notify_all();
}
