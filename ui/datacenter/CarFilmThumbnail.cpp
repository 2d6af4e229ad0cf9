/*
 * Replaces a record's picture link with the picture itself: the link is fetched, the content
 * opened by CProjectDataMess and the result decoded from Base64.
 */
#include "ui/datacenter/CarFilmThumbnail.h"

#include "files/records/CProjectDataMess.h"
#include "foundation/cipher/Base64.h"
#include "service/DownloadEncryptedLink.h"

#include <string>

void LoadCarFilmThumbnail(CProjectData& record) {
    std::string content;
    if (!DownloadEncryptedLink(record.thumbnail, content)) {
        return;
    }
    std::string data;
    // Content that cannot be opened leaves the record unchanged too.
    if (CProjectDataMess::OpenOneThumDataFileByString(content, data)) {
        int decoded = 0;
        record.thumbnail = Base64Decode(data, static_cast<int>(data.size()), decoded);
    }
}
