/*
 * Checks the requests for cutting machines and cut records from both ends: the test web service
 * records what was sent, and the caller's output and error text show what came of the answer.
 * SetUp signs in and clears the request log, so a test sees only the traffic of its own calls. The
 * service answers from its stored state unless a test queues a canned answer for a path. What an
 * add, edit or remove changes stays for the rest of the test, so the order of calls matters.
 * Outputs are often filled beforehand to tell a cleared value from an untouched one.
 */
#include "service/CuttingRequests.h"
#include "service/ListThumbnails.h"

#include "foundation/cipher/Base64.h"
#include "foundation/text/TextConvert.h"
#include "service/DownloadEncryptedLink.h"
#include "service/ListRequests.h"
#include "service/LoginState.h"
#include "tests/service/FailureTable.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The paths serve both to look up recorded requests and to aim canned answers, so each must equal
// the path its request function calls.
constexpr const char* kListPath = "/api/kolt/cutmacparam/list";
constexpr const char* kAddPath = "/api/kolt/cutmacparam/add";
constexpr const char* kEditPath = "/api/kolt/cutmacparam/edit";
constexpr const char* kRemovePath = "/api/kolt/cutmacparam/remove";
constexpr const char* kDetailPath = "/api/kolt/cut/detail";
constexpr const char* kCutAddPath = "/api/kolt/cut/add";

class CuttingRequestsTest : public FailureTableFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the sign-in sends a login through the fixture's
        // service. SignIn then clears the log, which lets a test take front() or demand an empty
        // log without meeting the login.
        FailureTableFixture::SetUp();
        SignIn();
    }

    // Reduces a list to its ids in answer order, so one comparison covers the count, the order and
    // the identity of the machines.
    static std::vector<std::wstring> Ids(const std::vector<CutMacParam>& machines) {
        std::vector<std::wstring> ids;
        for (const CutMacParam& machine : machines) {
            ids.push_back(machine.paramid);
        }
        return ids;
    }

    // Fetches the list anew at each call, so it shows the service's state after an add, edit or
    // remove. A failed fetch is reported without ending the test.
    std::vector<CutMacParam> Machines() {
        std::vector<CutMacParam> machines;
        std::wstring errorText;
        EXPECT_TRUE(RequestCutMacParamList(machines, errorText));
        return machines;
    }

    static CutingLog NewCut() {
        CutingLog cut;
        cut.fileName = L"宝马X5 前挡";
        cut.cutArea = 12.5;
        cut.cutMac = L"plotter";
        cut.cutUrlId = L"u1004";
        cut.cutDrawType = 1;
        // The explicit length of 20 keeps what follows the NUL: 9 letters, 6 bytes from the NUL to
        // 0xFF, and 5 for the tail. Without it the string would end at the NUL, and an upload that
        // cut the drawing there would go unnoticed.
        cut.drawingText = std::string("VORSKUSER\0\x01\x02\r\n\xff tail", 20);
        // 4 + 200 + 3 = 207 bytes. The last piece needs its length as well, since it begins with a
        // NUL and would otherwise be empty.
        cut.thumbnail = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'j') + std::string("\0\xFF\xD9", 3);
        return cut;
    }

    static std::string Base64Of(const std::string& bytes) {
        return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<unsigned int>(bytes.size()));
    }
};

TEST_F(CuttingRequestsTest, MachineListTakesStringFieldsOnly) {
    // Two blank rows go in beforehand: a size of 3 afterwards shows that the answer replaces the
    // list, where appending would give 5.
    std::vector<CutMacParam> machines(2);
    std::wstring errorText;
    ASSERT_TRUE(RequestCutMacParamList(machines, errorText));
    const RecordedRequest request = service.RequestsTo(kListPath).front();
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.HeaderLinesNamed("Blade-Auth").size(), 1u);
    ASSERT_EQ(machines.size(), 3u);
    EXPECT_EQ(Ids(machines), (std::vector<std::wstring>{L"7", L"9", L"12"}));
    EXPECT_EQ(machines[0].paramname, L"刻字机 A");
    EXPECT_EQ(machines[0].model, L"1");
    EXPECT_EQ(machines[0].pid, L"0x7523");
    EXPECT_EQ(machines[0].vid, L"0x1a86");
    EXPECT_EQ(machines[0].factoryname, L"厂家甲");
    EXPECT_EQ(machines[0].remark, L"串口");
    EXPECT_EQ(machines[2].remark, L"");

    // A number where text is expected reads as empty: pid 7523 and model 3 give L"", while vid, a
    // string in the same row, arrives. The second row has no paramid and still counts as a
    // machine, because it is an object.
    Answer(kListPath, R"({"code":200,"rows":[{"paramid":"1","paramname":"A","pid":7523,"vid":"0x1a86","model":3},
                                             {"remark":"r"}]})");
    ASSERT_TRUE(RequestCutMacParamList(machines, errorText));
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0].paramname, L"A");
    EXPECT_EQ(machines[0].pid, L"");
    EXPECT_EQ(machines[0].model, L"");
    EXPECT_EQ(machines[0].vid, L"0x1a86");
    EXPECT_EQ(machines[1].paramid, L"");
    EXPECT_EQ(machines[1].remark, L"r");

    // A 200 whose rows are missing or hold what is no machine is a failure with the pack's text,
    // not an empty list; every failure leaves the list empty.
    const std::wstring unreadable = Text(L"MainWndDesignGetErrorMessage");
    struct Case {
        const char* body;
        bool result;
        std::wstring text;  // from "held"
    };
    // One bad row spoils the whole list: a machine followed by null or [] gives a failure and no
    // rows, not the one that could be read. An empty rows array is a success and takes its text
    // from msg. The code 500 case holds a readable row and still fails, with its own msg.
    const Case cases[] = {
        {R"({"code":200,"msg":"ok","rows":[]})", true, L"ok"},
        {R"({"code":200,"msg":"ok"})", false, unreadable},
        {R"({"code":200,"rows":null})", false, unreadable},
        {R"({"code":200,"rows":{"paramid":"1"}})", false, unreadable},
        {R"({"code":200,"rows":"7"})", false, unreadable},
        {R"({"code":200,"rows":[5,"x"]})", false, unreadable},
        {R"({"code":200,"rows":[{"paramid":"1"},null]})", false, unreadable},
        {R"({"code":200,"rows":[{"paramid":"1"},[]]})", false, unreadable},
        {R"({"code":500,"msg":"no","rows":[{"paramid":"1"}]})", false, L"no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Answer(kListPath, c.body);
        // Rows and text are put back before each case; a list left empty by the case before would
        // make the emptiness check below prove nothing.
        machines.resize(2);
        errorText = L"held";
        EXPECT_EQ(RequestCutMacParamList(machines, errorText), c.result);
        EXPECT_EQ(errorText, c.text);
        EXPECT_TRUE(machines.empty());
    }
}

TEST_F(CuttingRequestsTest, AddEditAndRemoveSendTheFieldsThatAreSet) {
    CutMacParam machine;
    machine.paramid = L"99";  // never sent by an add
    machine.paramname = L"刻字机 D";
    machine.model = L"4";
    machine.pid = L"0x0300";
    machine.vid = L"0x0b4d";
    machine.factoryname = L"厂家丁";
    std::wstring errorText;
    ASSERT_TRUE(RequestCutMacParamAdd(machine, errorText));
    EXPECT_EQ(errorText, L"操作成功");
    // The body has five members: paramid is set but left out, and remark was not set. They stand
    // in alphabetical order because a Json::Value object keeps its members sorted by key.
    RecordedRequest request = service.RequestsTo(kAddPath).back();
    // The styled writer escapes what is not ASCII.
    EXPECT_EQ(request.body, "{\n   \"factoryname\" : \"\\u5382\\u5bb6\\u4e01\",\n   \"model\" : \"4\",\n   "
                            "\"paramname\" : \"\\u523b\\u5b57\\u673a D\",\n"
                            "   \"pid\" : \"0x0300\",\n   \"vid\" : \"0x0b4d\"\n}\n");
    EXPECT_THAT(request.HeaderLinesNamed("content-type"), ElementsAre("content-type:application/json"));
    EXPECT_EQ(request.HeaderLinesNamed("Blade-Auth").size(), 1u);
    // The new machine comes last under the id 13, not under the 99 set above.
    EXPECT_EQ(Ids(Machines()), (std::vector<std::wstring>{L"7", L"9", L"12", L"13"}));

    // An edit starts from a blank record, so the id and the one changed field are all that is
    // sent. Members that are not sent keep their stored value, which is why paramname is still
    // Cutter B afterwards.
    CutMacParam change;
    change.paramid = L"9";
    change.remark = L"换了刀头";
    ASSERT_TRUE(RequestCutMacParamEdit(change, errorText));
    request = service.RequestsTo(kEditPath).back();
    EXPECT_EQ(request.body, "{\n   \"paramid\" : \"9\",\n   \"remark\" : \"\\u6362\\u4e86\\u5200\\u5934\"\n}\n");
    EXPECT_EQ(Machines()[1].remark, L"换了刀头");
    EXPECT_EQ(Machines()[1].paramname, L"Cutter B");
    // An empty paramid is not caught before sending: the request goes out without that member, and
    // the call fails only after the exchange.
    change.paramid.clear();
    EXPECT_FALSE(RequestCutMacParamEdit(change, errorText));
    EXPECT_EQ(service.RequestsTo(kEditPath).back().body, "{\n   \"remark\" : \"\\u6362\\u4e86\\u5200\\u5934\"\n}\n");
    EXPECT_EQ(errorText, L"请求参数错误");

    errorText = L"held";
    // Without ids the call returns false before any request and writes no text, so a caller learns
    // nothing from errorText here.
    EXPECT_FALSE(RequestCutMacParamRemove({}, errorText));
    EXPECT_TRUE(service.RequestsTo(kRemovePath).empty());
    EXPECT_EQ(errorText, L"held");
    ASSERT_TRUE(RequestCutMacParamRemove({"7", "9"}, errorText));
    request = service.RequestsTo(kRemovePath).back();
    // The ids travel as bare text joined by commas, not as a JSON array, so 7 and 9 give "7,9" and
    // a single 13 has no comma.
    EXPECT_EQ(request.body, "7,9");
    EXPECT_THAT(request.HeaderLinesNamed("content-type"), ElementsAre("content-type:application/json"));
    EXPECT_EQ(Ids(Machines()), (std::vector<std::wstring>{L"12", L"13"}));
    ASSERT_TRUE(RequestCutMacParamRemove({"13"}, errorText));
    EXPECT_EQ(service.RequestsTo(kRemovePath).back().body, "13");
}

TEST_F(CuttingRequestsTest, CutDetailFillsTheRecordOfTheId) {
    CutingLog record;
    // The remark shows that the record is not reset: it has to outlive the failed call here and
    // the successful one below.
    record.remark = L"held";
    std::wstring errorText;
    EXPECT_FALSE(RequestCutDetail("c1", record, errorText));
    RecordedRequest request = service.RequestsTo(kDetailPath).back();
    EXPECT_EQ(request.path + "?" + request.query, "/api/kolt/cut/detail?id=c1");
    EXPECT_EQ(request.HeaderLinesNamed("Blade-Auth").size(), 1u);
    EXPECT_EQ(errorText, L"裁切记录不存在");
    EXPECT_EQ(record.remark, L"held");

    ASSERT_TRUE(RequestCutDetail("500", record, errorText));
    EXPECT_EQ(record.cutId, L"500");
    EXPECT_EQ(record.fileName, L"2019 宝马 X5 xDrive30i 全车.pdd");
    EXPECT_EQ(record.cutArea, 4.4868);
    EXPECT_EQ(record.thumbnail.substr(0, 3), "\xFF\xD8\xFF");  // a JPEG
    EXPECT_EQ(record.remark, L"held");

    // A 200 without the cut's object is a failure with the pack's text; the record stays.
    for (const char* body : {R"({"code":200,"data":["x"]})", R"({"code":200,"msg":"ok"})",
                             R"({"code":200,"data":null})", R"({"code":200,"data":"500"})"}) {
        SCOPED_TRACE(body);
        Answer(kDetailPath, body);
        errorText = L"held";
        EXPECT_FALSE(RequestCutDetail("500", record, errorText));
        EXPECT_EQ(errorText, Text(L"MainWndDesignGetErrorMessage"));
        EXPECT_EQ(record.cutId, L"500");
        EXPECT_EQ(record.cutArea, 4.4868);
    }
}

TEST_F(CuttingRequestsTest, ACutMakesTwoUploadsAndIsListedWithItsThumbnail) {
    CutingLog cut = NewCut();
    std::wstring errorText;
    // The empty name is caught before either upload, so the log is still empty.
    CutingLog unnamed = cut;
    unnamed.fileName.clear();
    EXPECT_FALSE(RequestCutAdd(unnamed, errorText));
    EXPECT_EQ(errorText, Text(L"MainWndDesignFileNameEmpty"));
    EXPECT_TRUE(service.Requests().empty());

    ASSERT_TRUE(RequestCutAdd(cut, errorText));
    // One cut makes two posts to the same path, the drawing first and the thumbnail second. The
    // indexes 0 and 1 below rest on that order.
    const std::vector<RecordedRequest> uploads = service.RequestsTo(kCutAddPath);
    ASSERT_EQ(uploads.size(), 2u);
    for (const RecordedRequest& upload : uploads) {
        EXPECT_EQ(upload.method, "POST");
        // The token goes out twice with each upload, in the query and as a header.
        EXPECT_EQ(upload.query, "Blade-Auth=" + AccessToken());
        EXPECT_THAT(upload.HeaderLinesNamed("Blade-Auth"), ElementsAre("Blade-Auth:" + AccessToken()));
        EXPECT_TRUE(upload.HeaderLinesNamed("Expect").empty());
        ASSERT_EQ(upload.parts.size(), 3u);
        EXPECT_EQ(upload.parts[0].name, "data");
        EXPECT_EQ(upload.parts[1].name, "file");
        EXPECT_EQ(upload.parts[2].name, "end");
        EXPECT_EQ(upload.parts[2].contents, "end");
    }
    // The area travels as text with six decimals, 12.5 becoming "12.500000", while cutDrawType and
    // fileType stay numbers. The whole text is compared, so an added or renamed member shows up
    // here.
    EXPECT_EQ(uploads[0].parts[0].contents,
              "{\n   \"cutDrawType\" : 1,\n   \"cutMac\" : \"plotter\",\n   \"cutUrlId\" : \"u1004\",\n"
              "   \"cutarea\" : \"12.500000\",\n   \"fileType\" : 3,\n   \"filename\" : \"\\u5b9d\\u9a6cX5 "
              "\\u524d\\u6321\"\n}\n");
    EXPECT_EQ(uploads[0].parts[1].fileName, "test.quorla");
    EXPECT_EQ(uploads[0].parts[1].contents, cut.drawingText);
    // The thumbnail's data repeats just the file name and the machine; area, link id and draw type
    // go with the drawing. The fileType tells the uploads apart, 3 for the drawing and 4 for the
    // thumbnail.
    EXPECT_EQ(uploads[1].parts[0].contents, "{\n   \"cutMac\" : \"plotter\",\n   \"fileType\" : 4,\n   \"filename\" : "
                                            "\"\\u5b9d\\u9a6cX5 \\u524d\\u6321\"\n}\n");
    EXPECT_EQ(uploads[1].parts[1].fileName, "NoName.kimg");
    // The thumbnail is sent as Base64 text, while the drawing above goes out as its raw bytes.
    EXPECT_EQ(uploads[1].parts[1].contents, Base64Of(cut.thumbnail));

    // The service keeps both parts; the user's cutting log lists the cut with its picture.
    const Json::Value cuts = service.Collection("cutLogs");
    // The new cut is the last of the collection, and its id is part of the name under which the
    // drawing is stored.
    const std::string cutId = cuts[cuts.size() - 1]["cutid"].asString();
    EXPECT_EQ(service.StoredFile("cut-" + cutId + ".quorla"), cut.drawingText);
    std::vector<CutingLog> rows;
    int total = 0;
    ASSERT_TRUE(RequestCutList(1, 20, L"1", rows, errorText, total, L""));
    ASSERT_FALSE(rows.empty());  // the user's earlier cuts, then this one
    EXPECT_EQ(rows.back().fileName, cut.fileName);
    EXPECT_EQ(rows.back().cutArea, 12.5);
    EXPECT_EQ(rows.back().cutUrlId, L"u1004");
    EXPECT_EQ(rows.back().cutDrawType, 1);
    std::string listed;  // the page fetches the row's link after the list
    EXPECT_TRUE(ThumbnailFromLink(rows.back().thumbnailLink, DownloadThumbnailLink, listed));
    // The picture equals the original bytes, not the Base64 text that was uploaded, so the
    // encoding is undone on the way back.
    EXPECT_EQ(listed, cut.thumbnail);
    // Its detail links the drawing as it was cut.
    CutingLog detail;
    // The list gives the id as wide text and the detail call takes bytes, hence the conversion;
    // the same holds for the link below.
    ASSERT_TRUE(RequestCutDetail(UnicodeToUtf8(rows.back().cutId), detail, errorText));
    EXPECT_EQ(detail.cutUrlId, L"u1004");
    std::string drawing;
    EXPECT_TRUE(DownloadEncryptedLink(UnicodeToUtf8(detail.cutUrl), drawing));
    EXPECT_EQ(drawing, cut.drawingText);

    // Without a thumbnail the second upload carries an empty part.
    service.ClearRequests();
    cut.thumbnail.clear();
    ASSERT_TRUE(RequestCutAdd(cut, errorText));
    ASSERT_EQ(service.RequestsTo(kCutAddPath).size(), 2u);
    EXPECT_EQ(service.RequestsTo(kCutAddPath)[1].parts[1].fileName, "NoName.kimg");
    EXPECT_EQ(service.RequestsTo(kCutAddPath)[1].parts[1].contents, "");
}

TEST_F(CuttingRequestsTest, TheDrawingsAnswerDecidesTheThumbnailsOnlyLeavesItsMessage) {
    struct Case {
        const char* what;
        const char* drawingAnswer;  // canned answer to the first upload; none: the service's
        const char* thumbnailAnswer;
        bool result;
        size_t uploads;
        std::wstring text;
    };
    // The drawing passes when the code is 200 and data is absent or an object; data as text, or
    // code 500, ends the call after one upload. The text is that of the last answer with a msg: in
    // the second case the thumbnail's answer has none, so the drawing's text stays. A refused
    // thumbnail replaces the text, yet the result remains true.
    const Case cases[] = {
        {"200 without data", R"({"code":200})", R"({"code":200,"msg":"操作成功"})", true, 2, L"操作成功"},
        {"data an object", R"({"code":200,"msg":"已记录","data":{"cutid":"x"}})", R"({"code":200})", true, 2,
         L"已记录"},
        {"data a text", R"({"code":200,"msg":"m","data":"x"})", nullptr, false, 1, L"m"},
        {"refused", R"({"code":500,"msg":"保存失败"})", nullptr, false, 1, L"保存失败"},
        {"thumbnail refused", nullptr, R"({"code":500,"msg":"缩略图失败"})", true, 2, L"缩略图失败"},
        {"thumbnail answer no JSON", nullptr, "<html></html>", true, 2, L"操作成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.ClearRequests();
        if (c.drawingAnswer) {
            Answer(kCutAddPath, c.drawingAnswer);
        }
        // Queued answers are taken in order, one per upload. A case that ends after the drawing
        // has no thumbnail answer, as one left over would meet the first upload of the next case.
        if (c.thumbnailAnswer) {
            // The thumbnail's answer must be second in the queue, so a plain success goes before
            // it; otherwise the drawing's upload would take it.
            if (!c.drawingAnswer) {
                service.AnswerNext(kCutAddPath, 200, "application/json", R"({"code":200,"msg":"操作成功"})");
            }
            Answer(kCutAddPath, c.thumbnailAnswer);
        }
        std::wstring errorText;
        EXPECT_EQ(RequestCutAdd(NewCut(), errorText), c.result);
        EXPECT_EQ(service.RequestsTo(kCutAddPath).size(), c.uploads);
        EXPECT_EQ(errorText, c.text);
    }
    std::wstring errorText;
    // Called by itself, the thumbnail upload does report its result: data 5 is no object and
    // fails, absent data passes. RequestCutAdd keeps just the text of this step.
    Answer(kCutAddPath, R"({"code":200,"data":5})");
    EXPECT_FALSE(RequestCutAddThumb(NewCut(), errorText));
    Answer(kCutAddPath, R"({"code":200})");
    EXPECT_TRUE(RequestCutAddThumb(NewCut(), errorText));
}

TEST_F(CuttingRequestsTest, FailedExchangesGiveTheFramesTexts) {
    // Stands for a call that writes no text: the runner puts this value into errorText before each
    // call and expects it back.
    const std::wstring kept = kCallersText;
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    const std::wstring noInternet = Text(L"MainWndDesignNoInternet");
    const std::wstring timeOut = Text(L"MainWndDesignConnectTimeOut");
    const std::wstring server = ServerErrorText();
    CutMacParam machine;
    machine.paramid = L"9";
    machine.paramname = L"n";
    machine.model = L"1";
    machine.pid = L"1";
    machine.vid = L"1";
    machine.factoryname = L"f";
    // Positions follow kFailedExchanges. A refused port, a stall and a connection closed without
    // an answer leave the caller's text; the other four write one.
    const FailureTexts getTexts = {kept, kept, server, unknown, unknown, unknown, kept};
    // Differs from getTexts in the first place only, where the port refuses. Remove has a row of
    // its own below, which also names the time-out and gives the unknown error for a closed
    // connection.
    const FailureTexts offlineTexts = {noInternet, kept, server, unknown, unknown, unknown, kept};
    ExpectFailureTexts({
        {kListPath,
         [](std::wstring& e) {
             // The runner expects false, so the `||` also catches a row left behind: the call must
             // fail and empty the list. One row goes in so that there is something to empty.
             std::vector<CutMacParam> machines(1);
             return RequestCutMacParamList(machines, e) || !machines.empty();
         },
         getTexts},
        {kAddPath, [&](std::wstring& e) { return RequestCutMacParamAdd(machine, e); }, offlineTexts},
        {kEditPath, [&](std::wstring& e) { return RequestCutMacParamEdit(machine, e); }, offlineTexts},
        {kRemovePath,
         [](std::wstring& e) { return RequestCutMacParamRemove({"12"}, e); },
         {noInternet, timeOut, server, unknown, unknown, unknown, unknown}},
        {kDetailPath,
         [](std::wstring& e) {
             // A new record has an empty cutId, so one filled in by a failed call turns the result
             // true and fails the check.
             CutingLog record;
             return RequestCutDetail("500", record, e) || !record.cutId.empty();
         },
         getTexts},
        {kCutAddPath, [](std::wstring& e) { return RequestCutAdd(NewCut(), e); }, getTexts},
    });
}

}  // namespace
