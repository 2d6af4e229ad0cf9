// Feeds the bytes to every reader of a web-service answer and to the record parsers. A reader
// must take any text without throwing or reading out of bounds. Thumbnail links are not
// fetched: the stand-in answers with a little Base64.
#include "foundation/ParseJson.h"
#include "service/LibraryAnswers.h"
#include "service/ListAnswers.h"
#include "service/LoginAnswers.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool NoFetch(const std::string& link, std::string& content) {
    content += link.size() % 2 ? "aGk=" : "";
    return !link.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadServiceAnswer(text);
    ReadLoginAnswer(text);
    ReadRefreshTokenAnswer(text);
    ReadLoginOutAnswer(text);

    ReadCustomerListAnswer(text);
    ReadCutListAnswer(text, NoFetch);
    ReadDrawListAnswer(text, true, NoFetch);
    ReadUserDrawListAnswer(text, NoFetch);
    ReadFavouriteListAnswer(text, NoFetch);
    ReadListTotalAnswer(text);
    CProjectData record;
    ReadUrlGetInfoAnswer(text, record, NoFetch);
    ReadUrlGetInfoUseStatusAnswer(text);
    ReadDrawGetPubfAnswer(text);
    ReadDrawSelectAttachAnswer(text);
    ReadDrawFavouriteAnswer(text);

    Json::Value object;
    ParseJson(text, object);
    CustomerManage customer;
    CutingLog log;
    UserDraw user;
    ParseCustomerManageJson(object, customer);
    ParseCutingLogJson(object, log, NoFetch);
    ParseProjectDataJson(object, record, true, false, true, NoFetch);
    ParseUserDrawJson(object, user, NoFetch);
    ParseFavouriteUserDrawJson(object, user, NoFetch);
    return 0;
}
