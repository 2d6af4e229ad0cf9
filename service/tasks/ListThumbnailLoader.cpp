#include "service/tasks/ListThumbnailLoader.h"

#include <algorithm>
#include <mutex>
#include <utility>

struct ListThumbnailLoader::Delivery {
    std::mutex lock;
    bool stopped = false;                 // guarded by lock
    bool running = true;                  // guarded by lock
    std::vector<ArrivedThumbnail> ready;  // guarded by lock
    // What the job was started with; set before it is queued, then read on the UI thread only.
    HWND window = nullptr;
    std::vector<ListThumbnailRequest> requests;
    LinkFetch fetch = nullptr;
    std::map<std::wstring, std::string> taken;  // UI thread only: what TakeArrived gave, by id

    bool Holds(const std::vector<ListThumbnailRequest>& others) const {
        return std::all_of(others.begin(), others.end(), [this](const ListThumbnailRequest& other) {
            return std::find(requests.begin(), requests.end(), other) != requests.end();
        });
    }
    // The pictures given for these requests ready once more; true when the window is to be told.
    bool GiveAgain(const std::vector<ListThumbnailRequest>& others) {
        std::lock_guard<std::mutex> guard(lock);
        const bool waiting = !ready.empty();
        for (const ListThumbnailRequest& other : others) {
            const auto found = taken.find(other.id);
            if (found != taken.end()) {
                ready.push_back({found->first, found->second});
            }
        }
        return !waiting && !ready.empty();
    }

    bool IsStopped() {
        std::lock_guard<std::mutex> guard(lock);
        return stopped;
    }
    // True when the window is to be told (nothing was waiting for it yet).
    bool Add(ArrivedThumbnail picture) {
        std::lock_guard<std::mutex> guard(lock);
        if (stopped) {
            return false;
        }
        ready.push_back(std::move(picture));
        return ready.size() == 1;
    }
};

ListThumbnailLoader::~ListThumbnailLoader() {
    Stop();
}

void ListThumbnailLoader::Start(CThreadPool* pool, HWND window, std::vector<ListThumbnailRequest> requests,
                                LinkFetch fetch) {
    if (current && current->window == window && current->fetch == fetch && current->Holds(requests) && IsFetching()) {
        if (current->GiveAgain(requests)) {
            PostMessageW(window, kListThumbnailMessage, 0, 0);
        }
        return;
    }
    Stop();
    if (pool == nullptr || window == nullptr || requests.empty()) {
        return;
    }
    auto delivery = std::make_shared<Delivery>();
    delivery->window = window;
    delivery->requests = requests;
    delivery->fetch = fetch;
    // The job ends its delivery when it has run, and also when the pool drops it unrun.
    struct Job {
        std::shared_ptr<Delivery> delivery;
        HWND window = nullptr;
        std::vector<ListThumbnailRequest> requests;
        LinkFetch fetch = nullptr;
        void End() {
            if (delivery) {
                std::lock_guard<std::mutex> guard(delivery->lock);
                delivery->running = false;
            }
        }
        ~Job() { End(); }
    };
    auto job = std::make_shared<Job>();  // built in place: a copy's end would end the delivery
    job->delivery = delivery;
    job->window = window;
    job->requests = std::move(requests);
    job->fetch = fetch;
    const bool queued = pool->PostTask(
        [job](WPARAM, LPARAM) {
            std::vector<ThumbnailLink> links;
            links.reserve(job->requests.size());
            for (std::size_t k = 0; k < job->requests.size(); ++k) {
                links.push_back({job->requests[k].link, k});
            }
            Delivery& delivery = *job->delivery;
            FetchListThumbnails(
                links, job->fetch, [&] { return delivery.IsStopped(); },
                [&](ThumbnailResult result) {
                    if (delivery.Add({job->requests[result.row].id, std::move(result.thumbnail)})) {
                        PostMessageW(job->window, kListThumbnailMessage, 0, 0);  // fails once the window is gone
                    }
                });
            job->End();  // every picture that came has been posted
            return 0;
        },
        0, 0);
    if (queued) {
        current = std::move(delivery);
    }
}

void ListThumbnailLoader::Stop() {
    if (!current) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(current->lock);
        current->stopped = true;
        current->ready.clear();
    }
    current.reset();
}

std::vector<ArrivedThumbnail> ListThumbnailLoader::TakeArrived() {
    std::vector<ArrivedThumbnail> taken;
    if (current) {
        std::lock_guard<std::mutex> guard(current->lock);
        taken.swap(current->ready);
    }
    if (current) {
        for (const ArrivedThumbnail& picture : taken) {
            current->taken[picture.id] = picture.picture;
        }
    }
    return taken;
}

bool ListThumbnailLoader::IsFetching() const {
    if (!current) {
        return false;
    }
    std::lock_guard<std::mutex> guard(current->lock);
    return current->running;
}

std::map<std::wstring, std::string> PicturesById(std::vector<ArrivedThumbnail> arrived) {
    std::map<std::wstring, std::string> pictures;
    for (ArrivedThumbnail& picture : arrived) {
        pictures[picture.id] = std::move(picture.picture);
    }
    return pictures;
}
