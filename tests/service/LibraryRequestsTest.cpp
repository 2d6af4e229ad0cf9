#include "service/LibraryRequests.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/cipher/MD5.h"
#include "foundation/text/TextConvert.h"
#include "service/LoginRequests.h"
#include "tests/service/ServiceFixture.h"

#include <functional>

namespace {

constexpr const char* kGetInfo = "/api/kolt/url/getInfo";

class LibraryRequestsTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        service.ClearRequests();
    }

    void Answer(const char* path, const std::string& body) { service.AnswerNext(path, 200, "application/json", body); }
    // The enciphered link the service hands out for one of its files.
    std::string FileLink(const std::string& name) const {
        std::string link;
        AesEncryptUserData(service.FileUrl(name), link);
        return link;
    }
};

TEST_F(LibraryRequestsTest, UrlGetInfoTakesPublishedFiles) {
    std::wstring errorText = L"held";
    CProjectData record;
    EXPECT_FALSE(RequestUrlGetInfo("", record, errorText));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(errorText, L"held");

    // The seeded drawing 2000 is published, with further files of states 6, 6 (release "2") and 3.
    ASSERT_TRUE(RequestUrlGetInfo("2000", record, errorText));
    EXPECT_EQ(service.Requests().front().query, "pdrawid=2000");
    EXPECT_EQ(record.url, FileLink("bmw-x5-full.pdd"));
    EXPECT_EQ(record.thumbnail.substr(0, 3), "\xFF\xD8\xFF");  // a JPEG
    ASSERT_EQ(record.items.size(), 1u);
    EXPECT_EQ(record.items[0].urlid, "u1000b");
    EXPECT_EQ(record.items[0].url, FileLink("bmw-x5-windscreen.pdd"));

    struct Case {
        const char* what;
        const char* body;
        bool result;
        std::string url;
        std::vector<std::string> further;  // urlids of the further files
    };
    const Case cases[] = {
        {"6, 3, 6",
         R"({"code":200,"data":[{"usestatus":6,"url":"a"},{"usestatus":3,"url":"b","urlid":"b"},
                       {"usestatus":6,"url":"c","urlid":"c"},{"usestatus":"6","useType":"2","urlid":"d"},
                       {"urlid":"e"},5]})",
         true,
         "a",
         {"c", "e"}},
        {"5 then 6",
         R"({"code":200,"data":[{"usestatus":"5","url":"a"},{"usestatus":"6","url":"b","urlid":"b"}]})",
         false,
         "",
         {"b"}},
        {"no data", R"({"code":200})", false, "", {}},
        {"refused", R"({"code":400,"msg":"no","data":{"url":"a"}})", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(kGetInfo, c.body);
        CProjectData fresh;
        EXPECT_EQ(RequestUrlGetInfo("1", fresh, errorText), c.result);
        EXPECT_EQ(fresh.url, c.url);
        std::vector<std::string> further;
        for (const CProjectData& file : fresh.items) {
            further.push_back(file.urlid);
        }
        EXPECT_EQ(further, c.further);
    }
}

TEST_F(LibraryRequestsTest, UseStatusAcceptsOnlySix) {
    const std::pair<const char*, bool> states[] = {{"\"6\"", true}, {"6", true},       {"\"6.0\"", false},
                                                   {"6.0", false},  {"\"06\"", false}, {"2", false}};
    for (const auto& [state, published] : states) {
        SCOPED_TRACE(state);
        Answer(kGetInfo, std::string(R"({"code":200,"data":{"usestatus":)") + state + "}}");
        std::wstring errorText;
        EXPECT_EQ(RequestUrlGetInfoUseStatus("u1", errorText), published);
    }
    std::wstring errorText;
    EXPECT_FALSE(RequestUrlGetInfoUseStatus("", errorText));
    service.ClearRequests();
    EXPECT_TRUE(RequestUrlGetInfoUseStatus("u1000", errorText));  // seeded, state 6
    EXPECT_EQ(service.Requests().front().query, "&urlid=u1000");
    EXPECT_FALSE(RequestUrlGetInfoUseStatus("u1003", errorText));  // seeded, state 3
}

TEST_F(LibraryRequestsTest, PubfAttachmentsAndFavourites) {
    std::wstring originalName, fileName, link, id, md5, errorText;
    ASSERT_TRUE(RequestDrawGetPubf(originalName, fileName, link, id, md5, errorText));
    const std::wstring published = link;
    EXPECT_FALSE(published.empty());  // the enciphered link of the car-data file
    // The digest of the file behind the link.
    ASSERT_TRUE(service.StoredFile("cardata-2024.json"));
    EXPECT_EQ(md5, Utf8ToUnicode(MD5(*service.StoredFile("cardata-2024.json")).ToString()));
    Answer("/api/kolt/draw/getPubf", R"({"code":200,"msg":"操作成功","data":[{"link":"x"}]})");
    EXPECT_FALSE(RequestDrawGetPubf(originalName, fileName, link, id, md5, errorText));
    EXPECT_EQ(errorText, Text(L"MainWndDesignUnknowError"));
    EXPECT_EQ(link, published);

    std::vector<AttachmentRow> rows(1);
    RequestDrawSelectAttach("u1000", rows, errorText);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1],
              (AttachmentRow{L"前挡.jpg", L"a1", Utf8ToUnicode(FileLink("bmw-x5-windscreen-attachment.jpg"))}));
    EXPECT_EQ(service.Requests().back().query, "&drawid=u1000&attachType=2&attachSource=1");
    Answer("/api/kolt/draw/selectAttach",
           R"({"code":200,"data":[{"fileName":"a","id":7,"link":"l"},{"fileName":"b","id":"8","link":"l"}]})");
    RequestDrawSelectAttach("u1000", rows, errorText);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3][1], L"8");

    int count = 99;
    ASSERT_TRUE(RequestDrawFavourite("u1003", true, count, errorText));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(service.Requests().back().body, "{\n   \"type\" : 1,\n   \"urlid\" : \"u1003\"\n}\n");
    Answer("/api/kolt/draw/favourite", R"({"code":200,"data":{"favouriteCnt":"5"}})");
    EXPECT_FALSE(RequestDrawFavourite("u1003", false, count, errorText));
    EXPECT_EQ(count, 4);

    ASSERT_TRUE(RequestRecordAdd("w1", 1, errorText));
    EXPECT_EQ(service.Requests().back().body, "{\n   \"drawurlid\" : \"w1\",\n   \"type\" : 1\n}\n");
    ASSERT_TRUE(RequestApplyAddRecord("", "u1000", errorText));
    EXPECT_EQ(service.Requests().back().body, "{\n   \"tenantId\" : \"\",\n   \"urlid\" : \"u1000\"\n}\n");
}

TEST_F(LibraryRequestsTest, FailuresGiveTheirTexts) {
    const std::wstring kept = L"caller's";
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    struct Fault {
        const char* what;
        std::optional<AnswerFault> fault;  // none: the port refuses
        std::wstring text;
    };
    const Fault faults[] = {
        {"refused port", std::nullopt, kept},
        {"stall", AnswerFault::Stall, kept},
        {"HTTP 500", AnswerFault::ServerError, L"服务器内部错误"},
        {"HTML page", AnswerFault::HtmlPage, unknown},
        {"malformed JSON", AnswerFault::MalformedJson, unknown},
        {"50 MB", AnswerFault::Huge, unknown},
    };
    struct Member {
        const char* path;
        std::function<bool(std::wstring&)> call;
        bool alwaysUnknown;  // every failure gives the unknown-error text
    };
    const Member members[] = {
        {kGetInfo,
         [](std::wstring& e) {
             CProjectData r;
             return RequestUrlGetInfo("2020", r, e) || !r.items.empty();
         },
         false},
        {kGetInfo, [](std::wstring& e) { return RequestUrlGetInfoUseStatus("u1006", e); }, false},
        {"/api/kolt/draw/getPubf",
         [](std::wstring& e) {
             std::wstring a, b, link = L"held", c, d;
             return RequestDrawGetPubf(a, b, link, c, d, e) || link != L"held";
         },
         true},
        {"/api/kolt/draw/selectAttach",
         [](std::wstring& e) {
             std::vector<AttachmentRow> rows;
             RequestDrawSelectAttach("u1000", rows, e);
             return !rows.empty();
         },
         false},
        {"/api/kolt/record/add", [](std::wstring& e) { return RequestRecordAdd("w1", 0, e); }, false},
        {"/api/kolt/apply/addRecord", [](std::wstring& e) { return RequestApplyAddRecord("", "u1", e); }, false},
        {"/api/kolt/draw/favourite",
         [](std::wstring& e) {
             int count = 99;
             return RequestDrawFavourite("u1003", true, count, e) || count != 99;
         },
         false},
    };
    for (const Member& member : members) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(member.path) + ": " + fault.what);
            if (!fault.fault) {
                UseBaseUrl(RefusedBaseUrl());
            } else {
                if (*fault.fault == AnswerFault::Stall) {
                    SetHttpTimeoutSeconds(1);
                }
                service.FailNext(member.path, *fault.fault);
            }
            std::wstring errorText = kept;
            EXPECT_FALSE(member.call(errorText));
            EXPECT_EQ(errorText, member.alwaysUnknown ? unknown : fault.text);
            SetHttpTimeoutSeconds(0);
            UseBaseUrl(service.BaseUrl());
        }
    }
}

}  // namespace
