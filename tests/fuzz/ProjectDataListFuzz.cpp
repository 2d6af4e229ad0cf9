// What the program reads of the project-data files: a thumbnail file as a list page's link
// delivers it (OpenOneThumDataFileByString, then the Base64 decoding), alone and for the rows
// of a loaded page, whose links the page fetches side by side once it shows them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/records/CProjectDataMess.h"
#include "service/ListAnswers.h"
#include "service/ListThumbnails.h"
#include "service/WebRecordParsers.h"

namespace {

// The input, as every link of the run delivers it; only read while the links are fetched.
std::string delivered;

bool DeliverInput(const std::string& link, std::string& content) {
    content += delivered;
    return link != "refused";
}

constexpr const char* kPage = R"({"code":200,"msg":"ok","total":4,"rows":[)"
                              R"({"filename":"a.dxf","thumbnail":"l1"},{"urlid":"u2","thumbnail":"l2"},)"
                              R"({"id":"3","thumbnail":"refused"},{"filename":"b.dxf"}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    delivered.assign(reinterpret_cast<const char*>(data), size);
    std::string base64;
    CProjectDataMess::OpenOneThumDataFileByString(delivered, base64);
    std::string thumbnail;
    ThumbnailFromLink("l1", DeliverInput, thumbnail);
    std::vector<ThumbnailLink> links;
    const auto add = [&links](const std::string& link) {
        if (!link.empty()) {
            links.push_back({link, links.size()});
        }
    };
    for (const CProjectData& row : ReadDrawListAnswer(kPage, true, 20).rows) {
        add(row.thumbnailLink);
    }
    for (const UserDraw& row : ReadUserDrawListAnswer(kPage, 20).rows) {
        add(row.projectData.thumbnailLink);
    }
    for (const UserDraw& row : ReadFavouriteListAnswer(kPage, 20).rows) {
        add(row.projectData.thumbnailLink);
    }
    for (const CutingLog& row : ReadCutListAnswer(kPage, 20).rows) {
        add(row.thumbnailLink);
    }
    FetchListThumbnails(links, DeliverInput);
    return 0;
}
