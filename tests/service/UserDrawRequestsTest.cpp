/*
 * Checks the calls that save, fetch, share and remove a user's drawings, and the history upload,
 * against a signed-in test service. A save gets area and picture from the renderer, sends the
 * drawing with that area, then uploads the picture under the id the service gave the drawing. The
 * recording renderer makes both known in advance: 1.5 and a short JPEG. Tests compare the recorded
 * requests part by part, then read the service's collections or fetch the drawing again. Refused,
 * malformed and failed exchanges are checked for their result, the text they give and the record
 * they leave.
 */
#include "service/UserDrawRequests.h"

#include "service/ListRequests.h"
#include "service/LoginState.h"
#include "tests/service/UploadFixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;

constexpr const char* kSavePath = "/api/kolt/userdraw/save";
constexpr const char* kUserDrawThumbPath = "/api/kolt/userdraw/uploadThumb";
constexpr const char* kHistoryPath = "/api/kolt/drawRecord/upload";
constexpr const char* kUserDrawGetInfoPath = "/api/kolt/userdraw/getInfo";
constexpr const char* kUserDrawRemovePath = "/api/kolt/userdraw/remove";
constexpr const char* kSharePath = "/api/kolt/share/share";
constexpr const char* kCancelPath = "/api/kolt/share/cancelshare";
constexpr const char* kGetSharePath = "/api/kolt/share/getShare";

class UserDrawRequestsTest : public UploadFixture {
protected:
    // The explicit length keeps the NUL bytes inside the text. Together with the CR LF and the
    // 0xFF byte they show up an upload that handles a drawing as a C string or as plain text.
    // `userUrlId` is left unset, so saving this drawing adds a new one instead of overwriting.
    static UserDraw Door() {
        UserDraw draw;
        draw.userFileName = L"Door";
        draw.drawingText = std::string("QPRJ\0\x01\x02\r\n\xff\0tail", 14);
        draw.projectData.urlid = "u1000";
        return draw;
    }
};

TEST_F(UserDrawRequestsTest, SaveSendsTheDrawingThenItsThumbnailAndKeepsBoth) {
    const UserDraw door = Door();
    std::wstring errorText;
    ASSERT_TRUE(RequestUserDrawSave(door, errorText));
    EXPECT_EQ(errorText, L"操作成功");

    const std::vector<RecordedRequest> saves = service.RequestsTo(kSavePath);
    ASSERT_EQ(saves.size(), 1u);
    const RecordedRequest& save = saves.front();
    EXPECT_EQ(save.query, "Blade-Auth=" + AccessToken());
    EXPECT_THAT(save.HeaderLinesNamed("Blade-Auth"), ElementsAre("Blade-Auth:" + AccessToken()));
    // ElementsAre compares positions, and the indexes below depend on this order. `userUrlid` is
    // absent because the drawing has none.
    EXPECT_THAT(PartNames(save), ElementsAre("filename", "pdrawarea", "urlid", "userDrawId", "file", "end"));
    EXPECT_EQ(save.parts[0].contents, "Door");
    // The area is the renderer's 1.5 written with six decimals; `Door` sets none itself.
    EXPECT_EQ(save.parts[1].contents, "1.500000");
    EXPECT_EQ(save.parts[2].contents, "u1000");
    EXPECT_EQ(save.parts[3].contents, "");
    EXPECT_EQ(save.parts[4].fileName, "Door.quorla");
    EXPECT_EQ(save.parts[4].contents, door.drawingText);
    EXPECT_EQ(save.parts[5].contents, "end");

    // The renderer got the drawing text itself, without the film.
    const std::vector<RecordingThumbnailRenderer::Call> calls = renderer->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].fromFile);
    EXPECT_EQ(calls[0].input, door.drawingText);
    EXPECT_FALSE(calls[0].withFilm);

    // The new drawing is the last in the collection. Its id is given by the service, so the client
    // has to take it from the save's reply before it can name it in the thumbnail upload.
    const Json::Value saved = service.Collection("userDraws");
    const std::string id = saved[saved.size() - 1]["id"].asString();
    const std::vector<RecordedRequest> thumbs = service.RequestsTo(kUserDrawThumbPath);
    ASSERT_EQ(thumbs.size(), 1u);
    EXPECT_EQ(thumbs[0].query, "Blade-Auth=" + AccessToken());
    EXPECT_THAT(PartNames(thumbs[0]), ElementsAre("data", "file", "end"));
    EXPECT_EQ(thumbs[0].parts[0].contents, "[\n   {\n      \"userUrlid\" : \"" + id + "\"\n   }\n]\n");
    EXPECT_EQ(thumbs[0].parts[1].fileName, "NoName.kimg");
    // The picture goes up as Base64, while the fetch below gives the raw JPEG back, so the fetch
    // has to decode it.
    EXPECT_EQ(thumbs[0].parts[1].contents, ThumbnailBase64(renderer->Picture()));

    // The service keeps the drawing and its thumbnail: the fetch gives both back.
    EXPECT_EQ(service.StoredFile("userdraw-" + id + ".quorla"), door.drawingText);
    UserDraw fetched;
    ASSERT_TRUE(RequestUserDrawGetInfo(id, fetched, errorText));
    EXPECT_EQ(fetched.userFileName, L"Door");
    EXPECT_EQ(fetched.drawArea, 1.5);
    EXPECT_EQ(fetched.projectData.thumbnail, renderer->Picture());

    // A set `userUrlId` overwrites that saved drawing and goes last.
    UserDraw again = door;
    again.userUrlId = L"w0";
    again.projectData.extraText2 = "earlier";
    // Without this, `front()` below would return the first save and not the overwrite.
    service.ClearRequests();
    ASSERT_TRUE(RequestUserDrawSave(again, errorText));
    const RecordedRequest overwrite = service.RequestsTo(kSavePath).front();
    EXPECT_THAT(PartNames(overwrite),
                ElementsAre("filename", "pdrawarea", "urlid", "userDrawId", "userUrlid", "file", "end"));
    // `extraText2` travels as `userDrawId`, the part that was empty in the first save.
    EXPECT_EQ(overwrite.parts[3].contents, "earlier");
    EXPECT_EQ(overwrite.parts[4].contents, "w0");
    // w0 is the first drawing of the collection: it takes the new name, and the count stays as it
    // was.
    EXPECT_EQ(service.Collection("userDraws")[0]["filename"].asString(), "Door");
    EXPECT_EQ(service.Collection("userDraws").size(), saved.size());
}

TEST_F(UserDrawRequestsTest, SaveOutcomes) {
    struct Case {
        const char* what;
        std::wstring fileName;
        std::string picture;
        const char* saveAnswer;   // canned; none: the service's
        const char* thumbAnswer;  // canned; none: the service's
        bool result;
        std::size_t saves, thumbs;
        std::wstring text;
    };
    const std::string jpeg = RecordingThumbnailRenderer::SampleJpeg();
    // The save alone decides the result. An empty name stops it before any request, and a reply
    // with code 200 still fails when its `data` is a text, with no thumbnail sent. Once the
    // drawing is saved, a refused thumbnail gives true but puts its own message into the text,
    // while a thumbnail reply that is no JSON leaves the save's message standing. An empty picture
    // skips the second request.
    const Case cases[] = {
        {"no file name", L"", jpeg, nullptr, nullptr, false, 0, 0, Text(L"MainWndDesignFileNameEmpty")},
        {"empty thumbnail", L"Door", "", nullptr, nullptr, true, 1, 0, L"操作成功"},
        {"refused", L"Door", jpeg, R"({"code":500,"msg":"保存失败"})", nullptr, false, 1, 0, L"保存失败"},
        {"data a text", L"Door", jpeg, R"({"code":200,"msg":"m","data":"x"})", nullptr, false, 1, 0, L"m"},
        {"thumbnail refused", L"Door", jpeg, nullptr, R"({"code":500,"msg":"缩略图失败"})", true, 1, 1, L"缩略图失败"},
        {"thumbnail answer no JSON", L"Door", jpeg, nullptr, "<html></html>", true, 1, 1, L"操作成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save asks the renderer in use, so the case's picture has to be installed before it.
        renderer = RecordingThumbnailRenderer::Install(c.picture);
        service.ClearRequests();
        // A canned reply must be gone by the next case: the fifth row relies on the service's own
        // save answer after the fourth has set one.
        if (c.saveAnswer) {
            Answer(kSavePath, c.saveAnswer);
        }
        if (c.thumbAnswer) {
            Answer(kUserDrawThumbPath, c.thumbAnswer);
        }
        UserDraw draw = Door();
        draw.userFileName = c.fileName;
        std::wstring errorText;
        EXPECT_EQ(RequestUserDrawSave(draw, errorText), c.result);
        EXPECT_EQ(service.RequestsTo(kSavePath).size(), c.saves);
        EXPECT_EQ(service.RequestsTo(kUserDrawThumbPath).size(), c.thumbs);
        EXPECT_EQ(service.Requests().size(), c.saves + c.thumbs);
        EXPECT_EQ(errorText, c.text);
    }
    // The thumbnail upload alone is true whatever the service answers.
    std::wstring errorText;
    Answer(kUserDrawThumbPath, R"({"code":500,"msg":"缩略图失败"})");
    EXPECT_TRUE(RequestUserDrawUploadThumb({{"700", "aGk="}}, errorText));
    EXPECT_EQ(errorText, L"缩略图失败");
}

TEST_F(UserDrawRequestsTest, HistoryUploadSendsTheDrawingAsNewQuorla) {
    const std::string text = Door().drawingText;
    // The count is taken first, so the checks below hold however many entries the sample history
    // starts with.
    const std::size_t before = service.Collection("history").size();
    std::wstring errorText;
    ASSERT_TRUE(RequestDrawRecordUpload(text, errorText));
    const RecordedRequest upload = service.RequestsTo(kHistoryPath).front();
    EXPECT_TRUE(upload.UrlTokenMatchesHeader());
    EXPECT_THAT(PartNames(upload), ElementsAre("file", "end"));
    EXPECT_EQ(upload.parts[0].fileName, "New.quorla");
    EXPECT_EQ(upload.parts[0].contents, text);
    const Json::Value history = service.Collection("history");
    ASSERT_EQ(history.size(), before + 1);
    EXPECT_EQ(service.StoredFile("history-" + history[history.size() - 1]["id"].asString() + ".quorla"), text);
    EXPECT_TRUE(renderer->Calls().empty());
    std::vector<UserDraw> listed;
    ASSERT_TRUE(RequestDrawRecordList(listed, errorText));
    ASSERT_EQ(listed.size(), before + 1);
    EXPECT_EQ(listed.back().userFileName, L"New.quorla");

    // The code must be a number: "200" as a text is refused, though the reply's `msg` is still
    // handed on.
    Answer(kHistoryPath, R"({"code":"200","msg":"m"})");
    EXPECT_FALSE(RequestDrawRecordUpload(text, errorText));
    EXPECT_EQ(errorText, L"m");
}

TEST_F(UserDrawRequestsTest, FetchesSharesAndRemovalsReachTheServiceWhole) {
    std::wstring errorText = L"held";
    UserDraw record;
    // An empty id or list is refused before anything is sent, and the caller's text stays.
    EXPECT_FALSE(RequestUserDrawGetInfo("", record, errorText));
    EXPECT_FALSE(RequestUserDrawRemove({}, errorText));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(errorText, L"held");

    ASSERT_TRUE(RequestUserDrawGetInfo("701", record, errorText));
    const RecordedRequest info = service.RequestsTo(kUserDrawGetInfoPath).back();
    EXPECT_EQ(info.query, "drawId=701");
    EXPECT_EQ(info.HeaderLinesNamed("Blade-Auth").size(), 1u);
    EXPECT_EQ(record.drawId, L"701");
    EXPECT_EQ(record.userUrlId, L"w1");
    record.userRemark = L"kept";
    // The failed fetch hands on the service's text but leaves the record of 701 in place.
    EXPECT_FALSE(RequestUserDrawGetInfo("nope", record, errorText));
    EXPECT_EQ(record.drawId, L"701");
    EXPECT_EQ(errorText, L"图纸不存在");

    // In the JSON body "&" and "=" go as they are. In the query of the fetch below they have to be
    // escaped, or "a&b" would end the `sharenum` parameter after "a".
    ASSERT_TRUE(RequestShareShare(1, L"701", L"a&b", L"c=d", L"", errorText));
    EXPECT_EQ(service.RequestsTo(kSharePath).back().body,
              "{\n   \"phone\" : \"\",\n   \"sharenum\" : \"a&b\",\n   \"sharepwd\" : \"c=d\",\n"
              "   \"sourceid\" : \"701\",\n   \"sourcetype\" : 1\n}\n");
    UserDraw shared;
    ASSERT_TRUE(RequestShareGetShare("a&b", "c=d", shared, errorText));
    const RecordedRequest get = service.RequestsTo(kGetSharePath).back();
    EXPECT_EQ(get.query, "sharenum=a%26b&password=c%3Dd");
    EXPECT_EQ(get.Param("sharenum"), "a&b");
    EXPECT_EQ(get.Param("password"), "c=d");
    EXPECT_EQ(shared.drawId, L"701");
    EXPECT_EQ(shared.shareNumber, L"a&b");
    EXPECT_EQ(shared.sharePassword, L"c=d");
    EXPECT_FALSE(RequestShareGetShare("a&b", "c", shared, errorText));
    EXPECT_EQ(errorText, L"分享码或密码错误");

    // Once cancelled, the same number and password no longer open the share, and a second cancel
    // is refused with the service's text.
    ASSERT_TRUE(RequestShareCancelShare(1, L"701", L"a&b", L"c=d", errorText));
    EXPECT_EQ(service.RequestsTo(kCancelPath).back().body,
              "{\n   \"sharenum\" : \"a&b\",\n   \"sharepwd\" : \"c=d\",\n   \"sourceid\" : \"701\",\n"
              "   \"sourcetype\" : 1\n}\n");
    EXPECT_FALSE(RequestShareGetShare("a&b", "c=d", shared, errorText));
    EXPECT_FALSE(RequestShareCancelShare(1, L"701", L"a&b", L"c=d", errorText));
    EXPECT_EQ(errorText, L"分享不存在");

    // Known ids replace the sample drawings, so removing 12 and 15 must leave just 20.
    Json::Value rows(Json::arrayValue);
    for (const char* id : {"12", "15", "20"}) {
        Json::Value row;
        row["id"] = id;
        rows.append(row);
    }
    service.SetCollection("userDraws", rows);
    ASSERT_TRUE(RequestUserDrawRemove({"12", "15"}, errorText));
    const RecordedRequest remove = service.RequestsTo(kUserDrawRemovePath).back();
    // The ids go as a bare comma list, not as a JSON array, under the JSON content type.
    EXPECT_EQ(remove.body, "12,15");
    EXPECT_THAT(remove.HeaderLinesNamed("content-type"), ElementsAre("content-type:application/json"));
    ASSERT_EQ(service.Collection("userDraws").size(), 1u);
    EXPECT_EQ(service.Collection("userDraws")[0]["id"].asString(), "20");
}

// A 200 without the drawing's object is a failure with the pack's text, and the record stays.
TEST_F(UserDrawRequestsTest, RecordAnswersWithoutTheirDataFail) {
    const std::wstring unreadable = Text(L"MainWndDesignGetErrorMessage");
    // In these bodies the code is 200, but `data` is missing, null, a text, an array or a number,
    // where a drawing needs an object.
    const char* bodies[] = {
        R"({"code":200,"msg":"ok"})",
        R"({"code":200,"msg":"ok","data":null})",
        R"({"code":200,"msg":"ok","data":"701"})",
        R"({"code":200,"msg":"ok","data":["x"]})",
        R"({"code":200,"msg":"ok","data":7})",
    };
    // One signature for both calls lets them share the loop: two calls by five bodies give ten
    // runs. The id, number and password do not matter, as each reply is canned.
    const std::pair<const char*, std::function<bool(UserDraw&, std::wstring&)>> calls[] = {
        {kUserDrawGetInfoPath, [](UserDraw& r, std::wstring& e) { return RequestUserDrawGetInfo("701", r, e); }},
        {kGetSharePath, [](UserDraw& r, std::wstring& e) { return RequestShareGetShare("S0", "1234", r, e); }},
    };
    for (const auto& [path, call] : calls) {
        for (const char* body : bodies) {
            SCOPED_TRACE(std::string(path) + " " + body);
            Answer(path, body);
            // The record is filled first, as an empty one could not show that a failed call had
            // cleared it.
            UserDraw record;
            record.drawId = L"held";
            record.drawingText = "kept";
            std::wstring errorText;
            EXPECT_FALSE(call(record, errorText));
            EXPECT_EQ(errorText, unreadable);
            EXPECT_EQ(record.drawId, L"held");
            EXPECT_EQ(record.drawingText, "kept");
        }
    }
}

TEST_F(UserDrawRequestsTest, FailedExchangesGiveTheFramesTexts) {
    const std::wstring kept = kCallersText;
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    // One row of texts serves all eight calls. `kept` marks the slots where the caller's own text
    // must survive.
    const FailureTexts texts = {kept, kept, ServerErrorText(), unknown, unknown, unknown, kept};
    ExpectFailureTexts({
        {kSavePath, [](std::wstring& e) { return RequestUserDrawSave(Door(), e); }, texts},
        {kUserDrawThumbPath,
         [](std::wstring& e) {
             // The upload returns true even when it fails, so it is negated to look like the other
             // failing calls in the table.
             return !RequestUserDrawUploadThumb({{"700", "aGk="}}, e);
         },
         texts},
        {kHistoryPath, [](std::wstring& e) { return RequestDrawRecordUpload("x", e); }, texts},
        {kUserDrawGetInfoPath,
         [](std::wstring& e) {
             // A failed call that still fills the record must not pass, so a set `drawId` turns
             // the result into true, as a success would.
             UserDraw record;
             return RequestUserDrawGetInfo("700", record, e) || !record.drawId.empty();
         },
         texts},
        {kUserDrawRemovePath, [](std::wstring& e) { return RequestUserDrawRemove({"700"}, e); }, texts},
        {kSharePath, [](std::wstring& e) { return RequestShareShare(1, L"700", L"n1", L"p1", L"", e); }, texts},
        {kCancelPath, [](std::wstring& e) { return RequestShareCancelShare(1, L"700", L"S0", L"1234", e); }, texts},
        {kGetSharePath,
         [](std::wstring& e) {
             UserDraw record;
             return RequestShareGetShare("S0", "1234", record, e) || !record.drawId.empty();
         },
         texts},
    });
}

}  // namespace
