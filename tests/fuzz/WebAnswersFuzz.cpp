// Feeds the bytes to every reader of a web-service answer and to the record parsers. A reader
// must take any text without throwing or reading out of bounds. Thumbnail links are not
// fetched: the stand-in answers with a little Base64. The car-data file is also built into a
// catalogue and searched.
#include "foundation/ParseJson.h"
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
#include <vector>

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
