// What the program reads of the project-data files: a thumbnail file as a list page's link
// delivers it (OpenOneThumDataFileByString, then the Base64 decoding), alone and for the rows
// of a loaded page, whose links are fetched side by side.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/records/CProjectDataMess.h"
#include "service/ListAnswers.h"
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
    ReadDrawListAnswer(kPage, true, 20, DeliverInput);
    ReadUserDrawListAnswer(kPage, 20, DeliverInput);
    ReadFavouriteListAnswer(kPage, 20, DeliverInput);
    ReadCutListAnswer(kPage, 20, DeliverInput);
    return 0;
}
