// The published car-data file, fetched from the test service: what it asks, how it reads the
// records, and that every failure leaves the caller's list as it was.
#include "service/cache/DownloadCarDataList.h"

#include "tests/service/cache/CacheFixture.h"
#include "tests/service/cache/CarDataRecords.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kGetPubf = "/api/kolt/draw/getPubf";
constexpr const char* kCarDataFile = "/files/cardata-2024.json";  // the sample's "fileName"

class DownloadCarDataListTest : public CacheFixture {
protected:
    // A list the failures must leave alone.
    static std::vector<CProjectData> Held() {
        CProjectData held;
        held.urlid = "held";
        return {held};
    }
};

TEST_F(DownloadCarDataListTest, ReadsTheLibraryThroughThePublishedLink) {
    Json::Value drawings(Json::arrayValue);
    Json::Value drawing;
    drawing["urlid"] = "u1";
    drawing["pdrawid"] = "p1";
    drawing["typename"] = "suv车";
    drawing["typenameen"] = "ignored";
    drawing["brand"] = "bmw";
    drawing["carsys"] = "x5m";
    drawing["cartype"] = "full";
    drawing["cartypechild"] = "front";
    drawing["year"] = "2019a";
    drawing["startYear"] = "2019";
    drawing["endYear"] = "9999";
    drawing["thumbnail"] = "file:thumb-0.png";
    drawings.append(drawing);
    drawings.append(Json::Value(Json::nullValue));    // no record
    drawings.append(Json::Value(Json::objectValue));  // no record
    drawings.append("a text");                        // skipped
    Json::Value named(Json::objectValue);
    named["brand"] = "message";  // the word of the service's error object, as a car's name
    drawings.append(named);
    service.SetCollection("drawings", drawings);
    service.ClearRequests();

    std::vector<CProjectData> items = Held();
    ASSERT_TRUE(DownloadCarDataList(items));
    ASSERT_EQ(items.size(), 2u);
    const CProjectData& record = items[0];
    EXPECT_EQ(record.urlid, "u1");
    EXPECT_EQ(record.pdrawid, "p1");
    // The ten names upper-cased (ASCII only); the English ones copies of the Chinese.
    EXPECT_EQ(record.typeName, L"SUV车");
    EXPECT_EQ(record.typeNameEn, L"SUV车");
    EXPECT_EQ(record.brand, L"BMW");
    EXPECT_EQ(record.brandEn, L"BMW");
    EXPECT_EQ(record.carSys, L"X5M");
    EXPECT_EQ(record.carSysEn, L"X5M");
    EXPECT_EQ(record.carType, L"FULL");
    EXPECT_EQ(record.carTypeEn, L"FULL");
    EXPECT_EQ(record.carTypeChild, L"FRONT");
    EXPECT_EQ(record.carTypeChildEn, L"FRONT");
    // The years as they came; the open end as "Current".
    EXPECT_EQ(record.year, L"2019a");
    EXPECT_EQ(record.startYear, L"2019");
    EXPECT_EQ(record.endYear, L"Current");
    EXPECT_FALSE(record.thumbnail.empty());  // the link as it arrived, not fetched
    EXPECT_EQ(items[1].brand, L"MESSAGE");

    // One link request, one download of the file, no thumbnail.
    std::vector<std::string> paths;
    for (const RecordedRequest& request : service.Requests()) {
        paths.push_back(request.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{kGetPubf, kCarDataFile}));
}

TEST_F(DownloadCarDataListTest, AnEmptyArrayIsAnEmptyList) {
    service.SetCollection("drawings", Json::Value(Json::arrayValue));
    std::vector<CProjectData> items = Held();
    EXPECT_TRUE(DownloadCarDataList(items));
    EXPECT_TRUE(items.empty());
}

TEST_F(DownloadCarDataListTest, FailuresLeaveTheList) {
    const struct {
        const char* name;
        std::function<void(WebTestService&)> spoil;
    } cases[] = {
        {"link request fails", [](WebTestService& s) { s.FailNext(kGetPubf, AnswerFault::ServerError); }},
        {"link refused",
         [](WebTestService& s) {
             s.AnswerNext(kGetPubf, 200, "application/json", R"({"code":400,"msg":"没有发布"})");
         }},
        {"file missing", [](WebTestService& s) { s.AnswerNext(kCarDataFile, 404, "text/plain", "Not Found"); }},
        {"empty file", [](WebTestService& s) { s.AnswerNext(kCarDataFile, 200, "application/json", ""); }},
        {"not JSON", [](WebTestService& s) { s.AnswerNext(kCarDataFile, 200, "text/html", "<html>502</html>"); }},
        {"cut short", [](WebTestService& s) { s.AnswerNext(kCarDataFile, 200, "application/json", R"([{"urlid":)"); }},
        {"not the published file",
         [](WebTestService& s) { s.AnswerNext(kCarDataFile, 200, "application/json", R"([{"urlid":"u9"}])"); }},
        {"an object",
         [](WebTestService& s) { s.AnswerNext(kCarDataFile, 200, "application/json", R"({"urlid":"u1"})"); }},
    };
    for (const auto& [name, spoil] : cases) {
        spoil(service);
        std::vector<CProjectData> items = Held();
        EXPECT_FALSE(DownloadCarDataList(items)) << name;
        EXPECT_EQ(UrlidsOf(items), std::vector<std::string>{"held"}) << name;
    }
}

}  // namespace
