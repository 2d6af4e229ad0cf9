// Feeds the bytes to every reader of a web-service answer and to the record parsers. A reader
// must take any text without throwing or reading out of bounds. Thumbnail links are not
// fetched: the stand-in answers with a little Base64. The car-data file is also built into a
// catalogue and searched.
// Generated-rows mode, for answers larger than an input: an input that starts with "#rows"
// and two bytes n gives n * 64 copies of the rest as the rows of a list answer and as the
// elements of a car-data file; the readers must stay within their row bounds.
#include "foundation/formats/ParseJson.h"
#include "service/AccountAnswers.h"
#include "service/CuttingAnswers.h"
#include "service/LibraryAnswers.h"
#include "service/LibraryMaintenanceAnswers.h"
#include "service/ListAnswers.h"
#include "service/LoginAnswers.h"
#include "service/UpdateAnswers.h"
#include "service/UserDrawAnswers.h"
#include "service/cache/CarDataTree.h"
#include "service/cache/DownloadCarDataList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool NoFetch(const std::string& link, std::string& content) {
    content += link.size() % 2 ? "aGk=" : "";
    return !link.empty();
}

constexpr std::string_view kRowsMode = "#rows";
constexpr std::size_t kPageRows = 20;

void ReadGeneratedRows(std::string_view input) {
    input.remove_prefix(kRowsMode.size());
    if (input.size() < 2) {
        return;
    }
    const std::size_t copies =
        (static_cast<unsigned char>(input[0]) * 256u + static_cast<unsigned char>(input[1])) * 64u;
    const std::string_view row = input.substr(2);
    std::string rows;
    rows.reserve(copies * (row.size() + 1));
    for (std::size_t k = 0; k < copies; ++k) {
        rows += k == 0 ? "" : ",";
        rows += row;
    }
    const std::string list = "{\"code\":200,\"total\":1,\"rows\":[" + rows + "]}";
    const auto within = [](std::size_t count, std::size_t bound) {
        if (count > bound) {
            __builtin_trap();  // more records than the page asked for
        }
    };
    within(ReadCustomerListAnswer(list, kPageRows).rows.size(), kPageRows);
    within(ReadCutListAnswer(list, kPageRows).rows.size(), kPageRows);
    within(ReadDrawListAnswer(list, true, kPageRows).rows.size(), kPageRows);
    within(ReadUserDrawListAnswer(list, kMaxUnpagedRows).rows.size(), kMaxUnpagedRows);
    within(ReadFavouriteListAnswer(list, kPageRows).rows.size(), kPageRows);
    std::vector<CProjectData> carData;
    ReadCarDataList("[" + rows + "]", carData);
    within(carData.size(), kMaxCarDataRecords);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.rfind(kRowsMode, 0) == 0) {
        ReadGeneratedRows(text);
        return 0;
    }
    ReadServiceAnswer(text);
    ReadLoginAnswer(text);
    ReadRefreshTokenAnswer(text);
    ReadLoginOutAnswer(text);

    ReadCustomerListAnswer(text);
    ReadCutListAnswer(text, kPageRows);
    ReadDrawListAnswer(text, true, kPageRows);
    ReadUserDrawListAnswer(text, kMaxUnpagedRows);
    ReadFavouriteListAnswer(text, kPageRows);
    ReadListTotalAnswer(text);
    CProjectData record;
    ReadUrlGetInfoAnswer(text, record, NoFetch);
    ReadUrlGetInfoUseStatusAnswer(text);
    ReadDrawGetPubfAnswer(text);
    ReadDrawSelectAttachAnswer(text);
    ReadDrawFavouriteAnswer(text);

    CustomerManage account;
    ReadUserGetInfoAnswer(text, account);
    ReadGetInfoAnswer(text);
    ReadRoleMenuAnswer(text);
    ReadRegistrationAnswer(text);
    ReadUpdateListAnswer(text);
    ReadUpdateAddAnswer(text);
    ReadCutMacParamListAnswer(text);
    ReadCutMacParamChangeAnswer(text);
    CutingLog cut;
    ReadCutDetailAnswer(text, cut, NoFetch);
    ReadCutAddAnswer(text);
    std::vector<CProjectData> carData;
    ReadCarDataList(text, carData);
    CarDataTree catalogue;  // the records' years must never stretch the build
    catalogue.SetData(carData);
    std::vector<CProjectData> found;
    catalogue.FindByKeywords(L"2019,X5", found);
    ReadUserDrawSaveAnswer(text);
    UserDraw saved;
    ReadUserDrawRecordAnswer(text, saved, NoFetch);
    ReadDrawAddAnswer(text);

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
