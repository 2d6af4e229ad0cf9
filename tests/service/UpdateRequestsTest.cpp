/*
 * Checks the two update calls against a running test service: asking for the newest package of an
 * edition, and publishing one. A test makes the client call, then compares what the service
 * recorded and keeps with what the caller got back. Publishing needs a sign-in first, because the
 * token goes into both query and header, while the check is held to send none. Replies the service
 * would not give by itself are canned with `Answer`.
 */
#include "service/UpdateRequests.h"

#include "foundation/system/BuildSettings.h"
#include "service/LoginState.h"
#include "tests/service/FailureTable.h"
#include "tests/support/TestFolder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using testing::ElementsAre;

constexpr const char* kUpdateListPath = "/api/kolt/update/list";
constexpr const char* kUpdateAddPath = "/api/kolt/update/add";
// An edition of the sample data with published packages, the newest V1.1.08.
constexpr const char* kOtherEdition = "318601";

class UpdateRequestsTest : public FailureTableFixture {
protected:
    static std::string Edition() { return GetBuildSetting("EditionIdentifier"); }
};

TEST_F(UpdateRequestsTest, TheCheckAsksForTheNewestPackageOfTheEditionWithoutAToken) {
    std::string fileName = "held", version = "held";
    std::wstring message;
    // The sample offers ours a newer version, by the address of the package the service keeps.
    ASSERT_TRUE(RequestUpdateList(Edition(), fileName, version, message));
    EXPECT_EQ(message, L"查询成功");
    EXPECT_EQ(fileName, service.FileUrl("ArdenixDudOD-V1.1.08.zip"));
    EXPECT_EQ(version, "V1.1.08");
    // The query is compared as one string, so the order of its parameters counts. The client asks
    // for a single row, which leaves it to the service's order which package is the newest.
    const std::vector<RecordedRequest> requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, kUpdateListPath);
    EXPECT_EQ(requests[0].query, "pageNum=1&pageSize=1&remark=" + Edition());
    EXPECT_TRUE(requests[0].HeaderLinesNamed("Blade-Auth").empty());
    EXPECT_TRUE(requests[0].HeaderLinesNamed("Authorization").empty());

    ASSERT_TRUE(RequestUpdateList(kOtherEdition, fileName, version, message));
    EXPECT_EQ(version, "V1.1.08");
    EXPECT_EQ(fileName, "Quorla-V1.1.08.zip");
    EXPECT_EQ(message, L"查询成功");

    // None offered: the text of "no update".
    service.WithdrawUpdates();
    // The calls above filled both values, so they are reset; "held" afterwards shows that "no
    // update" is a success that writes neither.
    fileName = version = "held";
    ASSERT_TRUE(RequestUpdateList(Edition(), fileName, version, message));
    EXPECT_EQ(message, Text(L"MainWndDesignNoUpdateVersion"));
    EXPECT_EQ(fileName, "held");
    EXPECT_EQ(version, "held");
}

TEST_F(UpdateRequestsTest, AnswerShapes) {
    const std::wstring noUpdate = Text(L"MainWndDesignNoUpdateVersion");
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    struct Case {
        const char* body;
        bool result;
        std::string fileName, version;
        std::wstring message;
    };
    // The first object in `rows` is the one reported: 5 is passed over, V2.0.00 is taken and V3
    // ignored. An empty array means "no update", but [5,"x"] holds no object and fails. The code
    // must be the number 200, as the text "200" fails, and the failing cases give the pack's
    // unknown-error text even where the reply has its own `msg`.
    const Case cases[] = {
        {R"({"code":200,"msg":"查询成功","rows":[]})", true, "held", "held", noUpdate},
        // A 200 without its rows, or a row naming no package, is no "no update".
        {R"({"code":200})", false, "held", "held", unknown},
        {R"({"code":200,"msg":"m","rows":null})", false, "held", "held", unknown},
        {R"({"code":500,"msg":"服务器繁忙","rows":[{"version":"V2"}]})", false, "held", "held", unknown},
        {R"({"code":"200","rows":[]})", false, "held", "held", unknown},
        {R"({"code":200,"msg":"m","rows":5})", false, "held", "held", unknown},
        {R"({"code":200,"rows":[5,"x"]})", false, "held", "held", unknown},
        {R"({"code":200,"msg":"m","rows":[5,{"version":"V2.0.00","filename":"p.zip"},{"version":"V3"}]})", true,
         "p.zip", "V2.0.00", L"m"},
        {R"({"code":200,"rows":[{"version":2,"filename":"p.zip"}]})", false, "held", "held", unknown},
        {R"({"code":200,"rows":[{"version":"V2.0.00"}]})", false, "held", "held", unknown},
        {R"({"code":200,"rows":[{"version":"V2.0.00","filename":{}}]})", false, "held", "held", unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Answer(kUpdateListPath, c.body);
        std::string fileName = "held", version = "held";
        std::wstring message = L"held";
        EXPECT_EQ(RequestUpdateList(Edition(), fileName, version, message), c.result);
        EXPECT_EQ(fileName, c.fileName);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(UpdateRequestsTest, APublishedPackageGoesUpUnderItsFileNameAndIsListed) {
    SignIn();
    TestFolder folder;
    std::filesystem::create_directories(folder.path() / "发布" / "V1.1.09");
    // The zero bytes would show an upload that stops at a NUL: 4 + 3000 + 3 gives 3007 bytes to
    // compare.
    const std::string package(std::string("PK\x03\x04", 4) + std::string(3000, '\0') + "end");
    // The unnamed stream is destroyed at the end of the statement, which flushes the file before
    // the upload opens it.
    std::ofstream(folder.path() / "发布" / "V1.1.09" / "pack.zip", std::ios::binary) << package;
    // A Windows-style path from some folder: only the file name goes up.
    const std::string path = folder.path().string() + "\\发布\\V1.1.09\\pack.zip";
    std::wstring errorText;
    ASSERT_TRUE(RequestUpdateAdd(path, "V1.1.09", Edition(), errorText));
    const std::vector<RecordedRequest> requests = service.RequestsTo(kUpdateAddPath);
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.query, "Blade-Auth=" + AccessToken());
    EXPECT_THAT(request.HeaderLinesNamed("Blade-Auth"), ElementsAre("Blade-Auth:" + AccessToken()));
    ASSERT_EQ(request.parts.size(), 2u);
    EXPECT_EQ(request.parts[0].name, "data");
    // This is JsonCpp's styled form, with three-space indents, keys in alphabetical order and a
    // closing newline. Another writer would break the comparison even if the JSON meant the same.
    EXPECT_EQ(request.parts[0].contents, "[\n   {\n      \"filename\" : \"pack.zip\",\n      \"remark\" : \"" +
                                             Edition() + "\",\n      \"version\" : \"V1.1.09\"\n   }\n]\n");
    EXPECT_EQ(request.parts[1].name, "file");
    EXPECT_EQ(request.parts[1].fileName, "pack.zip");
    EXPECT_EQ(request.parts[1].contents, package);

    std::string fileName, version;
    std::wstring message;
    // Offered newest first, by the address the service keeps it at.
    ASSERT_TRUE(RequestUpdateList(Edition(), fileName, version, message));
    // The service appends the new entry, so the last element is this upload. "filename" is the
    // name that was sent, "file" the name it is stored under, and the offered address is built
    // from "file".
    const Json::Value updates = service.Collection("updates");
    EXPECT_EQ(updates[updates.size() - 1]["filename"].asString(), "pack.zip");
    EXPECT_EQ(fileName, service.FileUrl(updates[updates.size() - 1]["file"].asString()));
    EXPECT_EQ(version, "V1.1.09");
    EXPECT_EQ(service.StoredFile(updates[updates.size() - 1]["file"].asString()), package);

    // A package that is not there sends no file and fails without a text.
    errorText = L"held";
    EXPECT_FALSE(RequestUpdateAdd((folder.path() / "none.zip").string(), "V1.1.10", Edition(), errorText));
    EXPECT_EQ(errorText, L"held");
}

TEST_F(UpdateRequestsTest, FailedExchangesGiveTheFramesTexts) {
    SignIn();
    TestFolder folder;
    const std::string package = (folder.path() / "pack.zip").string();
    // The package has to exist, since a missing one fails without a text whatever the service
    // answers.
    std::ofstream(package, std::ios::binary) << "PK";
    const std::wstring kept = kCallersText;
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    const std::wstring noInternet = Text(L"MainWndDesignNoInternet");
    // The two calls differ in their texts. The check writes the no-internet text in the first and
    // last slots, where publishing keeps the caller's own. In the third slot publishing gives the
    // server-error text and the check the unknown-error one.
    ExpectFailureTexts({
        {kUpdateListPath,
         [](std::wstring& m) {
             std::string fileName, version;
             return RequestUpdateList(Edition(), fileName, version, m);
         },
         {noInternet, unknown, unknown, unknown, unknown, unknown, noInternet}},
        {kUpdateAddPath,
         [&](std::wstring& e) { return RequestUpdateAdd(package, "V1.1.09", Edition(), e); },
         {kept, kept, ServerErrorText(), unknown, unknown, unknown, kept}},
    });
}

}  // namespace
