// The thumbnails of the page a window shows, fetched after the page has been shown: one job on
// the thread pool runs FetchListThumbnails (several links at a time, a short time-out each, a
// budget for the page), keeps each picture that arrives and posts kListThumbnailMessage to the
// window; the page, on that message, takes the pictures (TakeArrived) and sets them on its
// tiles. Starting the loader for a new page or destroying it stops the earlier job: no further
// link is started and what still arrives is dropped, so nothing reaches a page that has gone.
//
// Thread rule: Start, Stop and TakeArrived on the window's thread. The job shares only the
// delivery (its own lock) and the window handle, which it only posts to.
#pragma once

#include "foundation/threads/CThreadPool.h"
#include "platform/ui/WinUser.h"
#include "service/ListThumbnails.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Posted to the window when thumbnails have arrived; wParam and lParam are 0.
inline constexpr UINT kListThumbnailMessage = WM_USER + 1063;

struct ListThumbnailRequest {
    std::wstring id;   // the tile's
    std::string link;  // enciphered
    bool operator==(const ListThumbnailRequest&) const = default;
};
struct ArrivedThumbnail {
    std::wstring id;
    std::string picture;  // decoded picture bytes
};

class ListThumbnailLoader {
public:
    ListThumbnailLoader() = default;
    ~ListThumbnailLoader();
    ListThumbnailLoader(const ListThumbnailLoader&) = delete;
    ListThumbnailLoader& operator=(const ListThumbnailLoader&) = delete;

    // Stops the earlier job and queues one for these links; nothing is queued without pool,
    // window or links. Links all among those of the job running for the same window (the page
    // filled once more with the same rows) keep that job, and the pictures it has already given
    // for them are given again: the rows they were set on may have gone.
    void Start(CThreadPool* pool, HWND window, std::vector<ListThumbnailRequest> requests,
               LinkFetch fetch = DownloadThumbnailLink);
    void Stop();
    // The pictures of the current job that arrived since the last call.
    std::vector<ArrivedThumbnail> TakeArrived();
    // Whether the current job is queued or running.
    bool IsFetching() const;

private:
    struct Delivery;
    std::shared_ptr<Delivery> current;  // UI thread only (the pointer; the delivery has its lock)
};

// The requests of the rows whose thumbnail is still to come (a link kept, nothing fetched yet).
template <class Record, class IdOf>
std::vector<ListThumbnailRequest> PendingThumbnails(const std::vector<Record>& rows, IdOf idOf) {
    std::vector<ListThumbnailRequest> requests;
    for (const Record& record : rows) {
        if (!record.thumbnailLink.empty()) {
            requests.push_back({idOf(record), record.thumbnailLink});
        }
    }
    return requests;
}

// The pictures by id.
std::map<std::wstring, std::string> PicturesById(std::vector<ArrivedThumbnail> arrived);

// Gives the record of that id the picture that came for it, its link done with; false when
// none came or the record waits for none.
template <class Record>
bool SetArrivedPicture(Record& record, const std::wstring& id, const std::map<std::wstring, std::string>& pictures) {
    const auto found = pictures.find(id);
    if (found == pictures.end() || record.thumbnailLink.empty()) {
        return false;
    }
    record.thumbnail = found->second;
    record.thumbnailLink.clear();
    return true;
}
