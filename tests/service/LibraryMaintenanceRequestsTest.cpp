#include "service/LibraryMaintenanceRequests.h"

#include "foundation/formats/ParseJson.h"
#include "service/DrawingThumbnailSink.h"
#include "service/LibraryRequests.h"
#include "service/ListRequests.h"
#include "service/LoginState.h"
#include "tests/service/UploadFixture.h"
#include "tests/support/TestFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

namespace {

using testing::ElementsAre;

constexpr const char* kDrawAddPath = "/api/kolt/draw/add";
constexpr const char* kThumbPath = "/api/kolt/draw/uploadthumb";
constexpr const char* kModifyPath = "/api/kolt/draw/modify";
constexpr const char* kDrawEditPath = "/api/kolt/url/editdraw";
constexpr const char* kDrawRemovePath = "/api/kolt/url/remove";
constexpr const char* kApprovePath = "/api/kolt/draw/approve";
constexpr const char* kRollbackPath = "/api/kolt/draw/rollbackapprove";
constexpr const char* kScopePath = "/api/kolt/draw/modifyScope";
constexpr const char* kIsUsePath = "/api/kolt/draw/modifyisuse";
constexpr const char* kRemoveAttachPath = "/api/kolt/draw/removeAttach";
constexpr const char* kUploadAttachPath = "/api/kolt/draw/uploadAttach";

class LibraryMaintenanceRequestsTest : public UploadFixture {
protected:
    void TearDown() override {
        SetDrawingThumbnailSink(nullptr);
        UploadFixture::TearDown();
    }

    // A record of a drawing file in the test folder (written when `bytes` is given).
    CProjectData Record(const std::string& urlid, const std::optional<std::string>& bytes) {
        CProjectData record;
        record.urlid = urlid;
        record.fileName = L"宝马 " + Utf8ToUnicode(urlid);
        record.brand = L"宝马";
        record.year = L"2020";
        record.extraText = (folder.path() / (urlid + ".quorla")).string();
        if (bytes) {
            std::ofstream(record.extraText, std::ios::binary) << *bytes;
        }
        return record;
    }

    static Json::Value ParseBody(const std::string& text) {
        Json::Value body;
        EXPECT_TRUE(ParseJson(text, body));
        return body;
    }

    static std::string ThumbData(const std::vector<std::string>& urlids) {
        Json::Value data(Json::arrayValue);
        for (const std::string& urlid : urlids) {
            Json::Value entry;
            entry["urlid"] = urlid;
            data.append(entry);
        }
        return StyledJsonText(data);
    }

    Json::Value Drawing(const std::string& urlid) const {
        for (const Json::Value& drawing : service.Collection("drawings")) {
            if (drawing["urlid"].asString() == urlid) {
                return drawing;
            }
        }
        return Json::Value();
    }

    TestFolder folder;
};

TEST_F(LibraryMaintenanceRequestsTest, AddSkipsAMissingFileAndReportsItRefused) {
    const std::string bytes("QPRJ\0drawing", 12);
    const LibraryDrawingRecords records = {{"A100", Record("A100", bytes)}, {"A101", Record("A101", std::nullopt)}};
    std::wstring errorText;
    std::vector<std::string> refused = {"earlier"};
    EXPECT_FALSE(RequestDrawAdd(records, errorText, refused));
    EXPECT_THAT(refused, ElementsAre("earlier", "A101"));
    EXPECT_EQ(errorText, L"A101" + Text(L"MainWndDesignNoFilePath") + L";\n" + L"操作成功");

    const RecordedRequest add = service.RequestsTo(kDrawAddPath).front();
    EXPECT_EQ(add.query, "");
    EXPECT_THAT(add.HeaderLinesNamed("Blade-Auth"), ElementsAre("Blade-Auth:" + AccessToken()));
    const Json::Value data = add.DataPart();
    ASSERT_TRUE(data.isArray());
    ASSERT_EQ(data.size(), 2u);
    EXPECT_TRUE(data[1].isNull());
    EXPECT_EQ(data[0]["urlid"], "A100");
    EXPECT_EQ(data[0]["brand"], "宝马");
    EXPECT_EQ(data[0]["remark"], Json::Value());  // not sent by an add
    EXPECT_EQ(data[0]["typename"], "");           // sent empty
    EXPECT_EQ(data[0]["pdrawarea"], 1.5);
    const std::vector<const RecordedPart*> files = add.PartsNamed("file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->fileName, "A100.quorla");
    EXPECT_EQ(files[0]->contents, bytes);

    // The renderer read the file at its path; the accepted drawing got its thumbnail.
    const std::vector<RecordingThumbnailRenderer::Call> calls = renderer->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].fromFile);
    EXPECT_EQ(calls[0].input, records.at("A100").extraText);
    const std::vector<RecordedRequest> thumbs = service.RequestsTo(kThumbPath);
    ASSERT_EQ(thumbs.size(), 1u);
    EXPECT_TRUE(thumbs[0].UrlTokenMatchesHeader());
    EXPECT_EQ(thumbs[0].parts[0].contents, ThumbData({"A100"}));
    EXPECT_EQ(thumbs[0].parts[1].fileName, "NoName.kimg");
    EXPECT_EQ(thumbs[0].parts[1].contents, ThumbnailBase64(renderer->Picture()));
    EXPECT_EQ(service.StoredFile("draw-A100.quorla"), bytes);
    EXPECT_EQ(Drawing("A100")["thumbnail"], "file:draw-A100.kimg");
    EXPECT_EQ(Drawing("A100")["usestatus"], "0");

    // No file at all: nothing is sent.
    service.ClearRequests();
    refused.clear();
    EXPECT_FALSE(RequestDrawAdd({{"A101", records.at("A101")}}, errorText, refused));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_THAT(refused, ElementsAre("A101"));
}

TEST_F(LibraryMaintenanceRequestsTest, AddOutcomesByTheServicesAnswer) {
    struct Case {
        const char* what;
        std::vector<std::string> urlids;  // "u1000" is in the library already
        const char* answer;               // canned; none: the service's
        bool result;
        std::vector<std::string> refused;
        std::vector<std::string> thumbnails;
        std::wstring text;
    };
    const Case cases[] = {
        {"all added", {"B1", "B2"}, nullptr, true, {}, {"B1", "B2"}, L"操作成功"},
        {"one refused", {"B3", "u1000"}, nullptr, false, {"u1000"}, {"B3"}, L"u1000图纸已存在;\n操作成功"},
        {"all refused",
         {"u1000", "u1001"},
         nullptr,
         false,
         {"u1000", "u1001"},
         {},
         L"u1000图纸已存在;\nu1001图纸已存在;\n"},
        {"code 500", {"B4"}, R"({"code":500,"msg":"新增失败"})", false, {}, {}, L"新增失败"},
        {"data no array", {"B5"}, R"({"code":200,"msg":"m","data":{"urlid":"B5"}})", false, {}, {}, L"m"},
        // Canned: the service never added B6, so it refuses the thumbnail.
        {"entries not refusals",
         {"B6"},
         R"({"code":200,"msg":"m","data":[5]})",
         false,
         {},
         {"B6"},
         L"缩略图无对应图纸"},
        {"refusal without msg", {"B7"}, R"({"code":200,"data":[{"urlid":"B7","msg":3}]})", false, {"B7"}, {}, L"B7;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.ClearRequests();
        LibraryDrawingRecords records;
        for (const std::string& urlid : c.urlids) {
            records[urlid] = Record(urlid, "bytes of " + urlid);
        }
        if (c.answer) {
            Answer(kDrawAddPath, c.answer);
        }
        std::wstring errorText;
        std::vector<std::string> refused;
        EXPECT_EQ(RequestDrawAdd(records, errorText, refused), c.result);
        EXPECT_EQ(refused, c.refused);
        const std::vector<RecordedRequest> thumbs = service.RequestsTo(kThumbPath);
        ASSERT_EQ(thumbs.size(), c.thumbnails.empty() ? 0u : 1u);
        if (!c.thumbnails.empty()) {
            EXPECT_EQ(thumbs[0].parts[0].contents, ThumbData(c.thumbnails));
            EXPECT_EQ(thumbs[0].parts.size(), 1 + 2 * c.thumbnails.size());
        }
        EXPECT_EQ(errorText, c.text);
    }
}

TEST_F(LibraryMaintenanceRequestsTest, ModifySendsTheSetTextsAndStopsAtTheFirstAccepted) {
    CProjectData first;
    first.urlid = "u1000";
    first.fileName = L"改名";
    first.pdrawid = "20";
    CProjectData second = first;
    second.urlid = "u1001";
    second.remark = L"备注";
    std::wstring errorText;
    ASSERT_TRUE(RequestDrawModify({{"u1000", first}, {"u1001", second}}, errorText));
    std::vector<RecordedRequest> modifies = service.RequestsTo(kModifyPath);
    ASSERT_EQ(modifies.size(), 1u);
    EXPECT_EQ(modifies[0].body,
              "{\n   \"filename\" : \"\\u6539\\u540d\",\n   \"pdrawid\" : \"20\",\n   \"urlid\" : \"u1000\"\n}\n");
    EXPECT_EQ(Drawing("u1000")["filename"], "改名");

    service.ClearRequests();
    Answer(kModifyPath, R"({"code":500,"msg":"first"})");
    ASSERT_TRUE(RequestDrawModify({{"u1000", first}, {"u1001", second}}, errorText));
    modifies = service.RequestsTo(kModifyPath);
    ASSERT_EQ(modifies.size(), 2u);
    EXPECT_EQ(ParseBody(modifies[1].body)["remark"], "备注");
    EXPECT_EQ(Drawing("u1001")["remark"], "备注");

    Answer(kModifyPath, R"({"code":500,"msg":"first"})");
    Answer(kModifyPath, R"({"code":500,"msg":"second"})");
    EXPECT_FALSE(RequestDrawModify({{"u1000", first}, {"u1001", second}}, errorText));
    EXPECT_EQ(errorText, L"second");
    errorText = L"held";
    EXPECT_FALSE(RequestDrawModify({}, errorText));
    EXPECT_EQ(errorText, L"held");
}

TEST_F(LibraryMaintenanceRequestsTest, EditDrawSendsTheFileAndChangesTheThumbnailOnlyWhenTaken) {
    std::map<std::string, std::string> changed;
    SetDrawingThumbnailSink([&](const std::string& urlid, const std::string& picture) { changed[urlid] = picture; });
    std::wstring errorText;
    EXPECT_FALSE(RequestUrlEditDraw("text", "jpeg", 2.0, "", errorText));
    EXPECT_EQ(errorText, Text(L"MainWndDesignFileNameEmpty"));
    EXPECT_TRUE(service.Requests().empty());

    service.SetCollection("drawings", [] {
        Json::Value rows(Json::arrayValue);
        rows.append(Json::Value(Json::objectValue))["urlid"] = "A100";
        return rows;
    }());
    const std::string text("QPRJ\0edited", 11);
    const std::string jpeg = RecordingThumbnailRenderer::SampleJpeg();
    Answer(kDrawEditPath, R"({"code":500,"msg":"替换失败"})");
    EXPECT_FALSE(RequestUrlEditDraw(text, jpeg, 2.25, "A100", errorText));
    EXPECT_EQ(errorText, L"替换失败");
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(service.RequestsTo(kThumbPath).empty());

    ASSERT_TRUE(RequestUrlEditDraw(text, jpeg, 2.25, "A100", errorText));
    const RecordedRequest edit = service.RequestsTo(kDrawEditPath).back();
    EXPECT_TRUE(edit.UrlTokenMatchesHeader());
    ASSERT_EQ(edit.parts.size(), 4u);
    EXPECT_EQ(edit.parts[0].name, "data");
    EXPECT_EQ(edit.parts[0].contents,
              "{\n   \"filename\" : \"A100.quorla\",\n   \"pdrawarea\" : 2.25,\n   \"urlid\" : \"A100\"\n}\n");
    EXPECT_EQ(edit.parts[1].name, "filename");
    EXPECT_EQ(edit.parts[1].contents, "A100");
    EXPECT_EQ(edit.parts[2].fileName, "A100.quorla");
    EXPECT_EQ(edit.parts[2].contents, text);
    EXPECT_EQ(edit.parts[3].name, "end");
    EXPECT_EQ(changed, (std::map<std::string, std::string>{{"A100", jpeg}}));
    const std::vector<RecordedRequest> thumbs = service.RequestsTo(kThumbPath);
    ASSERT_EQ(thumbs.size(), 1u);
    EXPECT_EQ(thumbs[0].parts[0].contents, ThumbData({"A100"}));
    EXPECT_EQ(thumbs[0].parts[1].contents, ThumbnailBase64(jpeg));
    EXPECT_EQ(service.StoredFile("draw-A100.quorla"), text);
    EXPECT_EQ(Drawing("A100")["pdrawarea"], 2.25);

    // No picture: no thumbnail, still true, the cached one kept.
    changed.clear();
    service.ClearRequests();
    EXPECT_TRUE(RequestUrlEditDraw(text, "", 2.25, "A100", errorText));
    EXPECT_TRUE(service.RequestsTo(kThumbPath).empty());
    EXPECT_TRUE(changed.empty());
}

TEST_F(LibraryMaintenanceRequestsTest, StateScopeInUseAndRemovalBodies) {
    std::wstring errorText;
    ASSERT_TRUE(RequestDrawApprove(6, "u1000", errorText));
    EXPECT_EQ(service.RequestsTo(kApprovePath).back().body,
              "{\n   \"urlid\" : \"u1000\",\n   \"usestatus\" : \"6\"\n}\n");
    EXPECT_EQ(Drawing("u1000")["usestatus"], "6");
    std::vector<CProjectData> published;
    int total = 0;
    ASSERT_TRUE(RequestDrawList(1, 20, 6, published, errorText, total, L""));
    // The next list of published files shows the change.
    EXPECT_TRUE(std::any_of(published.begin(), published.end(),
                            [](const CProjectData& record) { return record.urlid == "u1000"; }));
    ASSERT_TRUE(RequestDrawRollbackApprove(0, "u1000", errorText));
    EXPECT_EQ(service.RequestsTo(kRollbackPath).back().body,
              "{\n   \"urlid\" : \"u1000\",\n   \"usestatus\" : \"0\"\n}\n");
    EXPECT_EQ(Drawing("u1000")["usestatus"], "0");
    ASSERT_TRUE(RequestDrawModifyScope(1, "u1000", errorText));
    EXPECT_EQ(service.RequestsTo(kScopePath).back().body, "{\n   \"scope\" : \"1\",\n   \"urlid\" : \"u1000\"\n}\n");
    EXPECT_EQ(Drawing("u1000")["scope"], "1");
    ASSERT_TRUE(RequestDrawModifyIsUse("u1000", 1, errorText));
    EXPECT_EQ(service.RequestsTo(kIsUsePath).back().body, "{\n   \"isuse\" : 1,\n   \"urlid\" : \"u1000\"\n}\n");
    ASSERT_TRUE(RequestDrawModifyIsUse("u1000", 0, errorText));
    EXPECT_EQ(Drawing("u1000")["isuse"], 0);
    EXPECT_FALSE(RequestDrawApprove(7, "u1000", errorText));
    EXPECT_EQ(errorText, L"审批状态错误");

    service.ClearRequests();
    errorText = L"held";
    EXPECT_FALSE(RequestUrlRemove({}, errorText));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(errorText, L"held");
    service.SetCollection("drawings", [] {
        Json::Value rows(Json::arrayValue);
        for (const char* urlid : {"7", "8", "9"}) {
            rows.append(Json::Value(Json::objectValue))["urlid"] = urlid;
        }
        return rows;
    }());
    ASSERT_TRUE(RequestUrlRemove({"7", "9"}, errorText));
    const RecordedRequest remove = service.RequestsTo(kDrawRemovePath).back();
    EXPECT_EQ(remove.body, "7,9");
    EXPECT_THAT(remove.HeaderLinesNamed("content-type"), ElementsAre("content-type:application/json"));
    ASSERT_EQ(service.Collection("drawings").size(), 1u);
    EXPECT_EQ(Drawing("8")["urlid"], "8");
}

TEST_F(LibraryMaintenanceRequestsTest, AttachmentsGoUpPerPictureWithTheirOwnDrawing) {
    std::wstring errorText = L"held";
    std::vector<AttachmentRow> seeded;
    RequestDrawSelectAttach("u1000", seeded, errorText);
    errorText = L"held";
    const std::string front = RecordingThumbnailRenderer::SampleJpeg();
    const std::string back = "\x89PNG picture";
    RequestDrawUploadAttach({{"u1000", {front, back}}, {"u1001", {back}}}, errorText);
    EXPECT_EQ(errorText, L"held");
    const std::vector<RecordedRequest> uploads = service.RequestsTo(kUploadAttachPath);
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0].parts[0].contents, uploads[1].parts[0].contents);
    const Json::Value first = uploads[0].DataPart();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["drawid"], "u1000");
    EXPECT_EQ(first[0]["attachType"], "2");
    EXPECT_EQ(first[0]["attachSource"], "1");
    const Json::Value third = uploads[2].DataPart();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0]["drawid"], "u1001");
    for (const RecordedRequest& upload : uploads) {
        EXPECT_TRUE(upload.UrlTokenMatchesHeader());
        ASSERT_EQ(upload.parts.size(), 3u);
        EXPECT_EQ(upload.parts[1].fileName, "NoName.limg");
        EXPECT_EQ(upload.parts[2].contents, "end");
    }
    EXPECT_EQ(uploads[1].parts[1].contents, back);

    // The new attachments are listed by the drawing; removing them joins their ids.
    std::vector<AttachmentRow> rows;
    RequestDrawSelectAttach("u1000", rows, errorText);
    ASSERT_EQ(rows.size(), seeded.size() + 2);
    const AttachmentRow& added = rows[seeded.size()];
    const AttachmentRow& addedToo = rows[seeded.size() + 1];
    EXPECT_TRUE(RequestDrawRemoveAttach({added, addedToo}, errorText));
    EXPECT_EQ(service.RequestsTo(kRemoveAttachPath).back().body,
              "{\n   \"ids\" : \"" + UnicodeToUtf8(added[1]) + "," + UnicodeToUtf8(addedToo[1]) + "\"\n}\n");
    rows.clear();
    RequestDrawSelectAttach("u1000", rows, errorText);
    EXPECT_EQ(rows, seeded);
    EXPECT_FALSE(RequestDrawRemoveAttach({}, errorText));
    EXPECT_EQ(service.RequestsTo(kRemoveAttachPath).back().body, "{\n   \"ids\" : \"\"\n}\n");
}

TEST_F(LibraryMaintenanceRequestsTest, FailedExchangesGiveTheFramesTexts) {
    const std::wstring kept = kCallersText;
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    const std::wstring noInternet = Text(L"MainWndDesignNoInternet");
    const std::wstring timeOut = Text(L"MainWndDesignConnectTimeOut");
    const std::wstring server = ServerErrorText();
    const FailureTexts texts = {kept, kept, server, unknown, unknown, unknown, kept};
    const CProjectData added = Record("C1", std::string("bytes"));
    CProjectData modified;
    modified.urlid = "u1000";
    modified.remark = L"r";
    ExpectFailureTexts({
        {kDrawAddPath,
         [&](std::wstring& e) {
             std::vector<std::string> refused;
             return RequestDrawAdd({{"C1", added}}, e, refused) || !refused.empty();
         },
         texts},
        {kThumbPath,
         [](std::wstring& e) {
             RequestDrawUploadThumb({{"u1000", "aGk="}}, e);
             return false;
         },
         texts},
        {kModifyPath,
         [&](std::wstring& e) {
             return RequestDrawModify({{"u1000", modified}}, e);
         },
         texts},
        {kDrawEditPath, [](std::wstring& e) { return RequestUrlEditDraw("t", "", 1.0, "u1000", e); }, texts},
        {kDrawRemovePath,
         [](std::wstring& e) { return RequestUrlRemove({"u1000"}, e); },
         {noInternet, timeOut, server, unknown, unknown, unknown, unknown}},
        {kApprovePath, [](std::wstring& e) { return RequestDrawApprove(1, "u1000", e); }, texts},
        {kRollbackPath,
         [](std::wstring& e) { return RequestDrawRollbackApprove(0, "u1000", e); },
         {noInternet, kept, server, unknown, unknown, unknown, kept}},
        {kScopePath, [](std::wstring& e) { return RequestDrawModifyScope(0, "u1000", e); }, texts},
        {kIsUsePath, [](std::wstring& e) { return RequestDrawModifyIsUse("u1000", 1, e); }, texts},
        {kRemoveAttachPath,
         [](std::wstring& e) {
             return RequestDrawRemoveAttach({{L"f", L"a1", L"l"}}, e);
         },
         texts},
        {kUploadAttachPath,
         [](std::wstring& e) {
             RequestDrawUploadAttach({{"u1000", {"p"}}}, e);
             return false;
         },
         Always(kept)},
    });
}

}  // namespace
