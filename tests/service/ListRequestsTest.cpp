#include "service/ListRequests.h"
#include "service/ListThumbnails.h"

#include "foundation/cipher/Base64.h"
#include "service/LoginRequests.h"
#include "tests/service/ServiceFixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Requests whose path starts with the prefix.
std::size_t FileRequests(const WebTestService& service, const std::string& prefix) {
    std::size_t count = 0;
    for (const RecordedRequest& request : service.Requests())
        count += request.path.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

class ListRequestsTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        service.ClearRequests();
    }

    // The path and query of the only request of the test so far.
    std::string OnlyTarget() const {
        const std::vector<RecordedRequest> requests = service.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? "" : requests.front().path + "?" + requests.front().query;
    }
};

TEST_F(ListRequestsTest, ExactUrls) {
    struct Case {
        std::function<void()> call;
        const char* target;  // path, "?" and query as sent
    };
    std::wstring e;
    int total = 0;
    std::vector<CProjectData> drawings;
    std::vector<CustomerManage> customers;
    std::vector<CutingLog> logs;
    std::vector<UserDraw> users;
    CProjectData car;
    car.typeName = L"轿车";
    car.brand = L"宝马";
    car.carType = L"全车";
    car.carSys = L"X5";
    const Case cases[] = {
        {[&] { RequestDrawList(1, 20, -1, drawings, e, total, L""); }, "/api/kolt/draw/list?&pageNum=1&pageSize=20"},
        {[&] { RequestDrawList(1, 20, 0, drawings, e, total, L""); },
         "/api/kolt/draw/list?&pageNum=1&pageSize=20&usestatus=0"},
        {[&] { RequestDrawList(2, 10, -1, drawings, e, total, L"a b"); },
         "/api/kolt/draw/list?&pageNum=2&pageSize=10&searchValue=a%20b"},
        {[&] { RequestDrawList(1, 20, 3, drawings, e, total, L"宝马"); },
         "/api/kolt/draw/list?&pageNum=1&pageSize=20&usestatus=3&searchValue=%E5%AE%9D%E9%A9%AC"},
        {[&] { RequestDrawListByCar(car, drawings, e); },
         "/api/kolt/draw/list?typename=%E8%BD%BF%E8%BD%A6&usestatus=2&brand=%E5%AE%9D%E9%A9%AC&year=&cartype="
         "%E5%85%A8%E8%BD%A6&cartypechild=&carsys=X5"},
        {[&] { RequestCustomerList(1, 20, customers, e, total, L"a b"); },
         "/api/kolt/customer/list?&pageNum=1&pageSize=20&searchValue=a%20b"},
        {[&] { RequestCutList(1, 20, L"10", logs, e, total, L""); },
         "/api/kolt/cut/list?pageNum=1&pageSize=20&cutmanid=10"},
        {[&] { RequestCutListTotal("10", e, total); }, "/api/kolt/cut/list?pageNum=0&pageSize=1&userid=10"},
        {[&] { RequestUserDrawList(3, 20, L"10", users, e, total, L"图"); },
         "/api/kolt/userdraw/list?pageNum=3&pageSize=20&userid=10&searchValue=%E5%9B%BE"},
        {[&] { RequestUserDrawListTotal("10", e, total); }, "/api/kolt/userdraw/list?pageNum=0&pageSize=1&userid=10"},
        {[&] { RequestDrawRecordList(users, e); }, "/api/kolt/drawRecord/list?"},
        {[&] { RequestDrawFavouriteList(1, 20, L"10", users, e, total, L""); },
         "/api/kolt/draw/favouriteList?pageNum=1&pageSize=20&userid=10"},
        // An account id is one query value whatever it holds.
        {[&] { RequestCutList(1, 20, L"1&userid=2", logs, e, total, L""); },
         "/api/kolt/cut/list?pageNum=1&pageSize=20&cutmanid=1%26userid%3D2"},
        {[&] { RequestCutListTotal("1&userid=2", e, total); },
         "/api/kolt/cut/list?pageNum=0&pageSize=1&userid=1%26userid%3D2"},
        {[&] { RequestUserDrawList(1, 20, L"1 2", users, e, total, L""); },
         "/api/kolt/userdraw/list?pageNum=1&pageSize=20&userid=1%202"},
        {[&] { RequestUserDrawListTotal("1&pageNum=9", e, total); },
         "/api/kolt/userdraw/list?pageNum=0&pageSize=1&userid=1%26pageNum%3D9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        service.ClearRequests();
        // Thumbnails are fetched after the list: only the list request is looked at.
        c.call();
        const std::vector<RecordedRequest> requests = service.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.front().path + "?" + requests.front().query, c.target);
        EXPECT_EQ(requests.front().HeaderLinesNamed("Blade-Auth").size(), 1u);
    }
}

TEST_F(ListRequestsTest, PageOfTwentyDrawingsFetchesEachThumbnail) {
    std::vector<CProjectData> rows;
    std::wstring errorText;
    int total = -1;
    ASSERT_TRUE(RequestDrawList(1, 20, -1, rows, errorText, total, L""));
    EXPECT_EQ(service.Requests().size(), 1u);  // the list alone: the page fetches the thumbnails
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(total, 30);
    EXPECT_EQ(errorText, L"操作成功");
    std::vector<ThumbnailLink> links;
    for (const CProjectData& row : rows) {
        EXPECT_TRUE(row.thumbnail.empty());
        links.push_back({row.thumbnailLink, links.size()});
    }
    const std::vector<ThumbnailResult> fetched = FetchListThumbnails(links, DownloadThumbnailLink);
    EXPECT_EQ(service.Requests().size(), 21u);
    ASSERT_EQ(fetched.size(), 20u);
    for (const ThumbnailResult& result : fetched) {
        if (result.row == 0) {
            EXPECT_EQ(result.thumbnail.substr(0, 3), "\xFF\xD8\xFF");  // a JPEG
        }
    }
    EXPECT_EQ(rows[0].endYear, L"2024");
    EXPECT_EQ(rows[10].endYear, L"Current");  // "9999"
    EXPECT_EQ(rows[0].typeNameEn, L"Car");

    std::vector<CProjectData> byCar;
    CProjectData car;
    car.brand = L"丰田";
    ASSERT_TRUE(RequestDrawListByCar(car, byCar, errorText));
    ASSERT_TRUE(RequestDrawListByCar(car, byCar, errorText));
    ASSERT_FALSE(byCar.empty());
    EXPECT_EQ(byCar.size() % 2, 0u);  // the second call appends a second copy
    for (const CProjectData& record : byCar) {
        EXPECT_EQ(record.brand, L"丰田");
        EXPECT_EQ(record.useStatusNumber, 2);
    }

    int cutTotal = -1;
    EXPECT_TRUE(RequestCutListTotal("1", errorText, cutTotal));  // the sample user's cuts
    EXPECT_EQ(cutTotal, 8);
    std::vector<UserDraw> favourites;
    EXPECT_TRUE(RequestDrawFavouriteList(1, 6, L"1", favourites, errorText, total, L""));
    ASSERT_EQ(favourites.size(), 6u);
    EXPECT_EQ(favourites[0].projectData.endYear, L"2024");  // the five of the X5
    EXPECT_EQ(favourites[5].projectData.endYear, L"9999");  // the first of the A6L
}

TEST_F(ListRequestsTest, AnswerShapes) {
    struct Case {
        const char* what;
        std::string body;
        bool result;
        std::size_t rows;  // after the call, from 1 held row
        int total;         // from 5
        bool noThumbnail = true;
    };
    const std::string thumbnailLink = service.AddLinkFile("t.txt", "message: gone");
    const std::string errorObjectLink = service.AddLinkFile("e.json", R"({"code":404,"message":"gone"})");
    const Case cases[] = {
        {"string total", R"({"code":200,"rows":[{"a":1}],"total":"9"})", true, 1, 5},
        {"empty, null and other elements are no records", R"({"code":200,"rows":[3,null,"x",{},[]],"total":1})", true,
         0, 1},
        {"code as text", R"({"code":"200","rows":[],"total":0})", false, 1, 5},
        // A 200 without a rows array is a failure, not an empty library.
        {"rows null", R"({"code":200,"rows":null,"total":0})", false, 1, 5},
        {"rows missing", R"({"code":200,"total":0})", false, 1, 5},
        {"rows an object", R"({"code":200,"rows":{"a":{}},"total":2})", false, 1, 5},
        {"a thumbnail holding the word message", R"({"code":200,"rows":[{"thumbnail":")" + thumbnailLink + R"("}]})",
         true, 1, 5, false},
        {"a thumbnail answering an error object", R"({"code":200,"rows":[{"thumbnail":")" + errorObjectLink + R"("}]})",
         true, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.AnswerNext("/api/kolt/draw/list", 200, "application/json", c.body);
        std::vector<CProjectData> rows(1);
        rows[0].fileName = L"held";
        std::wstring errorText;
        int total = 5;
        EXPECT_EQ(RequestDrawList(1, 20, -1, rows, errorText, total, L""), c.result);
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(total, c.total);
        if (!c.result && c.body.find(R"("code":200)") != std::string::npos) {
            EXPECT_EQ(errorText, Text(L"MainWndDesignGetErrorMessage"));
            EXPECT_EQ(rows[0].fileName, L"held");
        }
        if (c.result && !rows.empty()) {
            EXPECT_EQ(rows[0].fileName, L"");
            // The list fetches nothing; the page fetches the kept link.
            EXPECT_TRUE(rows[0].thumbnail.empty());
            std::string fetched;
            ThumbnailFromLink(rows[0].thumbnailLink, DownloadThumbnailLink, fetched);
            EXPECT_EQ(fetched.empty(), c.noThumbnail);
        }
    }
    std::vector<CProjectData> byCar;
    std::wstring errorText;
    service.AnswerNext("/api/kolt/draw/list", 200, "application/json", R"({"code":200,"rows":4})");
    EXPECT_FALSE(RequestDrawListByCar(CProjectData(), byCar, errorText));
    service.AnswerNext("/api/kolt/draw/list", 200, "application/json", R"({"code":200})");
    EXPECT_FALSE(RequestDrawListByCar(CProjectData(), byCar, errorText));
}

TEST_F(ListRequestsTest, StalledThumbnailsDoNotHoldThePage) {
    std::string rows;
    for (int k = 0; k < 20; ++k) {
        const std::string name = "stalled-" + std::to_string(k) + ".png";
        const std::string link = service.AddLinkFile(name, "never sent");
        service.FailNext("/files/" + name, AnswerFault::Stall);
        rows += (k == 0 ? "" : ",") + std::string(R"({"filename":"f)") + std::to_string(k) + R"(","thumbnail":")" +
                link + "\"}";
    }
    service.AnswerNext("/api/kolt/draw/list", 200, "application/json",
                       R"({"code":200,"msg":"ok","total":20,"rows":[)" + rows + "]}");
    std::vector<CProjectData> drawings;
    std::wstring errorText;
    int total = 0;
    ASSERT_TRUE(RequestDrawList(1, 20, -1, drawings, errorText, total, L""));
    ASSERT_EQ(drawings.size(), 20u);
    EXPECT_EQ(drawings[19].fileName, L"f19");
    for (const CProjectData& drawing : drawings) {
        EXPECT_EQ(drawing.thumbnail, "");
        EXPECT_FALSE(drawing.thumbnailLink.empty());  // for the page to fetch
    }
    // The list waited for none of them: it asked for none.
    EXPECT_EQ(FileRequests(service, "/files/"), 0u);
}

// The failure table over every list member: texts, rows and totals as they must stay.
TEST_F(ListRequestsTest, FailuresKeepWhatTheCallerHeld) {
    struct Fault {
        const char* what;
        std::function<void(WebTestService&, const std::string& path)> arrange;
        std::wstring text;  // expected error text; "kept" keeps the caller's
    };
    const std::wstring kept = L"caller's";
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    const std::wstring serverError = L"服务器内部错误";
    // A failed transfer says why, so a stalled or closed page is no silent one.
    const Fault faults[] = {
        {"stall",
         [](WebTestService& s, const std::string& p) {
             SetHttpTimeoutSeconds(1);
             s.FailNext(p, AnswerFault::Stall);
         },
         Text(L"MainWndDesignConnectTimeOut")},
        {"closed without an answer",
         [](WebTestService& s, const std::string& p) { s.FailNext(p, AnswerFault::Hangup); }, unknown},
        {"HTTP 500", [](WebTestService& s, const std::string& p) { s.FailNext(p, AnswerFault::ServerError); },
         serverError},
        {"HTML page", [](WebTestService& s, const std::string& p) { s.FailNext(p, AnswerFault::HtmlPage); }, unknown},
        {"malformed JSON", [](WebTestService& s, const std::string& p) { s.FailNext(p, AnswerFault::MalformedJson); },
         unknown},
        {"50 MB", [](WebTestService& s, const std::string& p) { s.FailNext(p, AnswerFault::Huge); }, unknown},
    };
    struct Member {
        const char* path;
        std::function<bool(std::wstring&, std::size_t& rows, int& total)> call;  // rows start at 1, total at 5
        bool rowsCleared;
    };
    const Member members[] = {
        {"/api/kolt/customer/list",
         [](std::wstring& e, std::size_t& n, int& t) {
             std::vector<CustomerManage> rows(1);
             const bool r = RequestCustomerList(1, 20, rows, e, t, L"");
             n = rows.size();
             return r;
         },
         false},
        {"/api/kolt/cut/list",
         [](std::wstring& e, std::size_t& n, int& t) {
             std::vector<CutingLog> rows(1);
             const bool r = RequestCutList(1, 20, L"10", rows, e, t, L"");
             n = rows.size();
             return r;
         },
         true},
        {"/api/kolt/cut/list",
         [](std::wstring& e, std::size_t& n, int& t) {
             n = 1;
             return RequestCutListTotal("10", e, t);
         },
         false},
        {"/api/kolt/draw/list",
         [](std::wstring& e, std::size_t& n, int& t) {
             std::vector<CProjectData> rows(1);
             const bool r = RequestDrawList(1, 20, -1, rows, e, t, L"");
             n = rows.size();
             return r;
         },
         false},
        {"/api/kolt/draw/list",
         [](std::wstring& e, std::size_t& n, int&) {
             std::vector<CProjectData> rows(1);
             const bool r = RequestDrawListByCar(CProjectData(), rows, e);
             n = rows.size();
             return r;
         },
         false},
        {"/api/kolt/userdraw/list",
         [](std::wstring& e, std::size_t& n, int& t) {
             std::vector<UserDraw> rows(1);
             const bool r = RequestUserDrawList(1, 20, L"10", rows, e, t, L"");
             n = rows.size();
             return r;
         },
         false},
        {"/api/kolt/userdraw/list",
         [](std::wstring& e, std::size_t& n, int& t) {
             n = 1;
             return RequestUserDrawListTotal("10", e, t);
         },
         false},
        {"/api/kolt/drawRecord/list",
         [](std::wstring& e, std::size_t& n, int&) {
             std::vector<UserDraw> rows(1);
             const bool r = RequestDrawRecordList(rows, e);
             n = rows.size();
             return r;
         },
         false},
        {"/api/kolt/draw/favouriteList",
         [](std::wstring& e, std::size_t& n, int& t) {
             std::vector<UserDraw> rows(1);
             const bool r = RequestDrawFavouriteList(1, 20, L"10", rows, e, t, L"");
             n = rows.size();
             return r;
         },
         false},
    };
    for (const Member& member : members) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(member.path) + ": " + fault.what);
            fault.arrange(service, member.path);
            std::wstring errorText = kept;
            std::size_t rows = 0;
            int total = 5;
            EXPECT_FALSE(member.call(errorText, rows, total));
            EXPECT_EQ(errorText, fault.text);
            // An answer past the limit is not read at all, so the cut list keeps its rows then.
            const bool unread = std::string(fault.what) == "50 MB";
            EXPECT_EQ(rows, member.rowsCleared && !unread ? 0u : 1u);
            EXPECT_EQ(total, 5);
            SetHttpTimeoutSeconds(0);
        }
        SCOPED_TRACE(std::string(member.path) + ": refused port");
        UseBaseUrl(RefusedBaseUrl());
        std::wstring errorText = kept;
        std::size_t rows = 0;
        int total = 5;
        EXPECT_FALSE(member.call(errorText, rows, total));
        EXPECT_EQ(errorText, Text(L"MainWndDesignNoInternet"));
        EXPECT_EQ(rows, member.rowsCleared ? 0u : 1u);
        EXPECT_EQ(total, 5);
        UseBaseUrl(service.BaseUrl());
    }
    // The customer list alone names a refusal without a "msg".
    service.AnswerNext("/api/kolt/customer/list", 200, "application/json", R"({"code":500})");
    std::vector<CustomerManage> customers;
    std::wstring errorText;
    int total = 0;
    EXPECT_FALSE(RequestCustomerList(1, 20, customers, errorText, total, L""));
    EXPECT_EQ(errorText, Text(L"MainWndDesignUnknowError"));
}

// After the list: twenty stalled links are fetched side by side, and the link that answers is
// not held behind them.
TEST_F(ListRequestsTest, StalledLinksAfterTheListGoSideBySideAndHoldNoneThatAnswer) {
    std::vector<ThumbnailLink> links;
    for (int k = 0; k < 20; ++k) {
        const std::string name = "stalled-" + std::to_string(k) + ".png";
        links.push_back({service.AddLinkFile(name, "never sent"), links.size()});
        service.FailNext("/files/" + name, AnswerFault::Stall);
    }
    const std::string picture = "\xFF\xD8\xFF picture";
    const std::string base64 =
        Base64Encode(reinterpret_cast<const unsigned char*>(picture.data()), static_cast<unsigned int>(picture.size()));
    links.push_back({service.AddLinkFile("answers.png", base64), links.size()});
    // The stalled links hold until every fetcher is on one of them at the same time, none
    // answered; one after another, a fetch would have ended before the next began.
    bool sideBySide = false;
    std::thread watch([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FileRequests(service, "/files/stalled-") < kThumbnailFetchers &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sideBySide = FileRequests(service, "/files/stalled-") >= kThumbnailFetchers && service.StalledAnswers() == 0;
        service.ReleaseStalls();
    });
    const std::vector<ThumbnailResult> fetched = FetchListThumbnails(links, DownloadThumbnailLink);
    watch.join();
    EXPECT_TRUE(sideBySide);
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].row, 20u);
    EXPECT_EQ(fetched[0].thumbnail, picture);
    EXPECT_EQ(service.RequestsTo("/files/answers.png").size(), 1u);
}

}  // namespace
