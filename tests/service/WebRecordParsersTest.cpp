/*
 * Checks how JSON records from the service become drawing, user drawing, customer and cutting
 * records, without a service running. Many rules sit in tables: a case prepares a record, the
 * parser runs on one small object, and a check looks at the fields concerned. Preparing the record
 * tells a field that was left alone from one that was reset. Thumbnail links go through a fetch
 * function passed to the parser, here one that needs no network. The language pack is loaded
 * first, because a status can turn into one of its texts.
 */
#include "service/WebRecordParsers.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/text/TextConvert.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// "aGk=" is Base64 of "hi"; links starting "bad" fail as an error reply would.
bool FakeFetch(const std::string& link, std::string& content) {
    if (link.rfind("bad", 0) == 0) {
        return false;
    }
    content += "aGk=";
    return true;
}

Json::Value Object(const std::string& text) {
    Json::Value value;
    // A failed expectation does not end the test, so the text is printed to tell which JSON was at
    // fault.
    EXPECT_TRUE(ParseJson(text, value)) << text;
    return value;
}

class WebRecordParsersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadLanguageResources()); }
};

TEST_F(WebRecordParsersTest, LibraryRecordRules) {
    struct Case {
        const char* json;
        std::function<void(CProjectData&)> before;
        std::function<void(const CProjectData&)> check;
    };
    const auto none = [](CProjectData&) {};
    const std::wstring passed = GetLanguageText(L"MainWndDesignCheckPassedId");
    // An area must be a real number: 12 is an integer, so the 7 stays, while 12.5 is taken and
    // -3.5 gives 0. Status texts must match exactly: "2" becomes the passed text, "02" changes
    // nothing. An empty `useType` is told apart from a missing one, and `useStatusNumber` goes
    // back to -1 when the key is absent. `pdrawid` may be an integer or a text, and the text keeps
    // its leading zeros.
    const Case cases[] = {
        {R"({"pdrawarea":12.5})", none, [](const CProjectData& r) { EXPECT_EQ(r.area, 12.5); }},
        {R"({"pdrawarea":12})", [](CProjectData& r) { r.area = 7; },
         [](const CProjectData& r) { EXPECT_EQ(r.area, 7); }},
        {R"({"pdrawarea":-3.5})", none, [](const CProjectData& r) { EXPECT_EQ(r.area, 0); }},
        {R"({"usestatus":"2"})", none, [&](const CProjectData& r) { EXPECT_EQ(r.useStatus, passed); }},
        {R"({"usestatus":2})", none,
         [&](const CProjectData& r) {
             EXPECT_EQ(r.useStatus, passed);
             EXPECT_EQ(r.useStatusNumber, 2);
         }},
        {R"({"usestatus":6})", [](CProjectData& r) { r.useStatus = L"held"; },
         [](const CProjectData& r) {
             // No text goes with 6, so the number is stored while the old text stays.
             EXPECT_EQ(r.useStatus, L"held");
             EXPECT_EQ(r.useStatusNumber, 6);
         }},
        {R"({"usestatus":"6"})", [](CProjectData& r) { r.useStatus = L"held"; },
         [](const CProjectData& r) { EXPECT_EQ(r.useStatus, L"held"); }},
        {R"({"usestatus":"02"})", [](CProjectData& r) { r.useStatus = L"held"; },
         [](const CProjectData& r) { EXPECT_EQ(r.useStatus, L"held"); }},
        {R"({})", [](CProjectData& r) { r.useStatusNumber = 3; },
         [](const CProjectData& r) { EXPECT_EQ(r.useStatusNumber, -1); }},
        {R"({"endYear":"9999"})", none, [](const CProjectData& r) { EXPECT_EQ(r.endYear, L"Current"); }},
        {R"({"useType":""})", none, [](const CProjectData& r) { EXPECT_EQ(r.useType, L"无"); }},
        {R"({})", none, [](const CProjectData& r) { EXPECT_EQ(r.useType, L""); }},
        {R"({"pdrawid":1234})", none, [](const CProjectData& r) { EXPECT_EQ(r.pdrawid, "1234"); }},
        {R"({"pdrawid":"0042"})", none, [](const CProjectData& r) { EXPECT_EQ(r.pdrawid, "0042"); }},
        {R"({"pdrawid":12.0})", none, [](const CProjectData& r) { EXPECT_EQ(r.pdrawid, ""); }},
        {R"({"sharePwd":"p"})", [](CProjectData& r) { r.shareNum = "S1"; },
         [](const CProjectData& r) {
             // Number and password are written together: the object has no `shareNum`, so the old
             // "S1" is emptied.
             EXPECT_EQ(r.shareNum, "");
             EXPECT_EQ(r.sharePwd, "p");
         }},
        {R"({"typename":"轿车","typenameen":"Car"})", none,
         [](const CProjectData& r) {
             EXPECT_EQ(r.typeName, L"轿车");
             EXPECT_EQ(r.typeNameEn, L"Car");
         }},
        {R"({"favouriteCnt":-4,"viewCount":5,"cutCnt":3000000000})", [](CProjectData& r) { r.cutCnt = 9; },
         [](const CProjectData& r) {
             // A negative count gives 0. 3000000000 is above the 32-bit limit of 2147483647, so
             // the 9 stays.
             EXPECT_EQ(r.favouriteCnt, 0);
             EXPECT_EQ(r.viewCount, 5);
             EXPECT_EQ(r.cutCnt, 9);
         }},
        {R"({"thumbnail":"link"})", none, [](const CProjectData& r) { EXPECT_EQ(r.thumbnail, "hi"); }},
        {R"({"thumbnail":"bad link"})", [](CProjectData& r) { r.thumbnail = "old"; },
         [](const CProjectData& r) { EXPECT_EQ(r.thumbnail, "old"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CProjectData record;
        c.before(record);
        EXPECT_TRUE(ParseProjectDataJson(Object(c.json), record, false, true, true, FakeFetch));
        c.check(record);
    }
    CProjectData record;
    // With the first flag true, a `filename` that is no text makes the result false, yet the
    // remaining keys are still read. With the last two flags false, `brand` fills `brandEn` as
    // well.
    EXPECT_FALSE(
        ParseProjectDataJson(Object(R"({"filename":3,"brand":"宝马"})"), record, true, false, false, FakeFetch));
    EXPECT_EQ(record.brand, L"宝马");
    EXPECT_EQ(record.brandEn, L"宝马");
    // "Car" is passed over here and the English name takes `typename`, whereas the table above,
    // with the last two flags true, reads `typenameen`.
    ParseProjectDataJson(Object(R"({"typename":"轿车","typenameen":"Car","thumbnail":"link"})"), record, false, false,
                         false, FakeFetch);
    EXPECT_EQ(record.typeNameEn, L"轿车");
    EXPECT_EQ(record.thumbnail, "link");  // the link itself without a download
}

TEST_F(WebRecordParsersTest, UserDrawAndFavouriteRules) {
    struct Case {
        const char* json;
        bool favourite;
        std::function<void(UserDraw&)> before;
        std::function<void(const UserDraw&)> check;
    };
    const auto none = [](UserDraw&) {};
    // A user drawing keeps a negative area as it is, where a library record gives 0. `userUrlid`
    // is used if it is a text, so 5 falls back to `urlid`, and an empty `credate` falls back to
    // `updateTime`.
    const Case cases[] = {
        {R"({"pdrawarea":-3.5})", false, none, [](const UserDraw& r) { EXPECT_EQ(r.drawArea, -3.5); }},
        {R"({"userUrlid":"w1","urlid":"u1"})", false, none, [](const UserDraw& r) { EXPECT_EQ(r.userUrlId, L"w1"); }},
        {R"({"userUrlid":5,"urlid":"u1"})", false, none, [](const UserDraw& r) { EXPECT_EQ(r.userUrlId, L"u1"); }},
        {R"({"credate":"","updateTime":"2024-05-02"})", false, none,
         [](const UserDraw& r) { EXPECT_EQ(r.createDate, L"2024-05-02"); }},
        {R"({"credate":"2024-05-01","updateTime":"2024-05-02"})", false, none,
         [](const UserDraw& r) { EXPECT_EQ(r.createDate, L"2024-05-01"); }},
        {R"({"sharenum":"S1"})", false,
         [](UserDraw& r) {
             r.shareNumber = L"S0";
             r.sharePassword = L"p0";
         },
         [](const UserDraw& r) {
             // `sharenum` counts only together with `password`: without it both fields are
             // emptied, so neither the old S0 nor the new S1 remains.
             EXPECT_EQ(r.shareNumber, L"");
             EXPECT_EQ(r.sharePassword, L"");
         }},
        {R"({"password":"1234","sharenum":"S1"})", false, none,
         [](const UserDraw& r) {
             EXPECT_EQ(r.shareNumber, L"S1");
             EXPECT_EQ(r.sharePassword, L"1234");
         }},
        {R"({"endYear":"9999","year":"2019","cartypechild":"前挡","cartypechilden":"Front","id":"7","usestatus":6})",
         true, none,
         [](const UserDraw& r) {
             // A favourite takes fewer keys: the year, child type, id and status given here are
             // not read. "9999" also stays as it is instead of becoming "Current".
             EXPECT_EQ(r.projectData.endYear, L"9999");
             EXPECT_EQ(r.projectData.year, L"");
             EXPECT_EQ(r.projectData.carTypeChild, L"");
             EXPECT_EQ(r.projectData.carTypeChildEn, L"");
             EXPECT_EQ(r.drawId, L"");
             EXPECT_EQ(r.useStatus, -1);
             EXPECT_EQ(r.projectData.useStatus, L"");
         }},
        {R"({"typename":"轿车","thumbnail":"x"})", true, none,
         [](const UserDraw& r) {
             EXPECT_EQ(r.projectData.typeName, L"轿车");
             EXPECT_EQ(r.projectData.typeNameEn, L"");
             EXPECT_EQ(r.projectData.thumbnail, "hi");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        UserDraw record;
        c.before(record);
        EXPECT_TRUE(c.favourite ? ParseFavouriteUserDrawJson(Object(c.json), record, FakeFetch)
                                : ParseUserDrawJson(Object(c.json), record, FakeFetch));
        c.check(record);
    }
}

TEST_F(WebRecordParsersTest, CustomerAndCuttingRecordRules) {
    CustomerManage customer;
    customer.status = true;
    // A status of "2" leaves the flag as it was and "0" clears it; starting from true makes both
    // visible.
    ParseCustomerManageJson(Object(R"({"status":"2","userName":"店"})"), customer);
    EXPECT_TRUE(customer.status);
    EXPECT_EQ(customer.userName, L"店");
    ParseCustomerManageJson(Object(R"({"status":"0"})"), customer);
    EXPECT_FALSE(customer.status);
    // A new customer's id is the single character 0xFFFF, so a test for an empty string does not
    // find an unset one.
    EXPECT_EQ(CustomerManage().userId, std::wstring(1, wchar_t{0xFFFF}));

    // These numbers start from 0 in a cutting record but from -1 in a user drawing, where an unset
    // value can thus be told from a stored 0.
    const CutingLog fresh;
    EXPECT_EQ(fresh.cutArea, 0);
    EXPECT_EQ(fresh.cutDrawType, 0);
    const UserDraw draw;
    EXPECT_EQ(draw.approveId, -1);
    EXPECT_EQ(draw.delFlag, -1);
    EXPECT_EQ(draw.userId, -1);

    CutingLog log;
    // Percent escapes are turned into bytes and read as ANSI text: %20 gives a space and %B1 the
    // byte 0xB1. The second name has no escapes, so its Chinese characters stay, and its "+" does
    // not become a space.
    ParseCutingLogJson(Object(R"({"filename":"BMW%20X5%B1.pdd"})"), log, FakeFetch);
    EXPECT_EQ(log.fileName, AnsiToUnicode("BMW X5\xB1.pdd"));
    ParseCutingLogJson(Object(R"({"filename":"宝马 X5+.pdd","cutmanid":7,"cutarea":2.5})"), log, FakeFetch);
    EXPECT_EQ(log.fileName, L"宝马 X5+.pdd");
    EXPECT_EQ(log.cutManId, 7);
    EXPECT_EQ(log.cutArea, 2.5);
}

// Every key of every parser given each JSON type it does not take leaves the record as it was.
TEST_F(WebRecordParsersTest, WrongTypesChangeNothing) {
    const char* values[] = {"null", "true", "[1]", "{\"a\":1}", "1.5", "7", "\"t\"", "99999999999"};
    const char* keys[] = {"filename",       "typename",     "useType",     "brand",        "scope",     "carsys",
                          "cartype",        "cartypechild", "typenameen",  "year",         "startYear", "endYear",
                          "thumbnail",      "pdrawarea",    "usestatus",   "isuse",        "credate",   "url",
                          "urlid",          "pdrawid",      "remark",      "favouriteCnt", "viewCount", "cutCnt",
                          "createUserName", "isCert",       "favourite",   "isAuth",       "userId",    "status",
                          "cutarea",        "cutmanid",     "cutDrawType", "id",           "userUrlid", "approveid",
                          "delflag",        "userid",       "password",    "sharenum"};
    // 40 keys by 8 values make 320 objects, each given to five parsers. JsonCpp's conversions
    // throw when a type or range does not fit, so a parser that converts without testing first
    // fails here; 99999999999 is there for the range. The loop looks for exceptions and not at the
    // fields, as "t" is a proper value for text keys.
    for (const char* key : keys) {
        for (const char* value : values) {
            const Json::Value object = Object(std::string("{\"") + key + "\":" + value + "}");
            CProjectData drawing;
            UserDraw user;
            CustomerManage customer;
            CutingLog log;
            EXPECT_NO_THROW({
                ParseProjectDataJson(object, drawing, false, true, true, FakeFetch);
                ParseUserDrawJson(object, user, FakeFetch);
                ParseFavouriteUserDrawJson(object, user, FakeFetch);
                ParseCustomerManageJson(object, customer);
                ParseCutingLogJson(object, log, FakeFetch);
            });
        }
    }
    // Values of the wrong type leave a filled record alone.
    CProjectData drawing;
    // The fields are filled first, so that a key that was skipped can be told from one that was
    // reset: the text "2" must leave the area at 2.5, and null must leave the id at "9".
    drawing.fileName = L"f";
    drawing.area = 2.5;
    drawing.isuse = 1;
    drawing.pdrawid = "9";
    ParseProjectDataJson(Object(R"({"filename":1,"pdrawarea":"2","isuse":1.0,"pdrawid":null})"), drawing, false, true,
                         true, FakeFetch);
    EXPECT_EQ(drawing.fileName, L"f");
    EXPECT_EQ(drawing.area, 2.5);
    EXPECT_EQ(drawing.isuse, 1);
    EXPECT_EQ(drawing.pdrawid, "9");
}

}  // namespace
