// Readers of the library query and use-record answers: functions of the answer text (and the
// thumbnail fetch) that never throw.
#pragma once

#include "files/records/CProjectData.h"
#include "service/RequestFrame.h"
#include "service/WebRecordParsers.h"

#include <optional>
#include <string>
#include <vector>

// File name, attachment id, link.
using AttachmentRow = std::vector<std::wstring>;

// Fills `record` from the files of one library drawing: the first published entry of an
// array becomes the record, later ones (but release "2") its further files. The frame only;
// the caller judges by the record's `url`.
ServiceAnswer ReadUrlGetInfoAnswer(const std::string& text, CProjectData& record,
                                   LinkFetch fetch = DownloadThumbnailBytes);

struct UseStatusAnswer {
    ServiceAnswer frame;
    bool published = false;  // "data"'s "usestatus" is "6" or 6
};
UseStatusAnswer ReadUrlGetInfoUseStatusAnswer(const std::string& text);

struct PubfAnswer {
    ServiceAnswer frame;
    bool dataObject = false;
    // "originalName", "fileName", "link", "id", "md5", each when it is a string.
    std::optional<std::wstring> originalName, fileName, link, id, md5;
};
PubfAnswer ReadDrawGetPubfAnswer(const std::string& text);

struct SelectAttachAnswer {
    ServiceAnswer frame;
    std::vector<AttachmentRow> rows;  // entries with all three texts, after a 200
};
SelectAttachAnswer ReadDrawSelectAttachAnswer(const std::string& text);

struct FavouriteAnswer {
    ServiceAnswer frame;
    std::optional<int> favouriteCnt;  // after a 200, from an object "data"
};
FavouriteAnswer ReadDrawFavouriteAnswer(const std::string& text);
