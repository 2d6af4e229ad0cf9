// The test service's sample library as the client sees it, signed in as the sample user:
// every drawing link that a list, a drawing's files, a saved drawing, a favourite or a cut
// hands out is fetched as the program fetches it and opened in a drawing view as the
// workspace opens it, and holds the pieces the generator put there; every thumbnail is a
// picture; the sample user owns rows of each kind, and the library has drawings in every
// review state.
#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "model/CGLCurveModel.h"
#include "service/CuttingRequests.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryRequests.h"
#include "service/ListRequests.h"
#include "service/ListThumbnails.h"
#include "service/LoginRequests.h"
#include "tests/service/ServiceFixture.h"
#include "thumbnail/ScratchDrawingView.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#ifndef SAMPLE_LIBRARY_DIR
#define SAMPLE_LIBRARY_DIR ""
#endif

namespace {

struct Made {
    std::size_t pieces = 0;
    double area = 0.0;  // mm²
};

// What the generator put into each file ("pieces.json").
std::map<std::string, Made> MadeFiles() {
    std::ifstream file(std::string(SAMPLE_LIBRARY_DIR) + "/pieces.json");
    std::stringstream text;
    text << file.rdbuf();
    Json::Value root;
    std::map<std::string, Made> made;
    if (ParseJson(text.str(), root) && root.isObject()) {
        for (const std::string& name : root.getMemberNames()) {
            made[name] = {root[name]["pieces"].asUInt(), root[name]["area"].asDouble()};
        }
    }
    return made;
}

class SampleLibraryTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText)) << UnicodeToUtf8(errorText);
        userId = L"1";
    }

    // Fetches the link and opens it in a view of its own; the file's name as the service
    // serves it, its pieces and their area.
    void ExpectOpens(const std::string& link, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(link.empty());
        const std::size_t before = service.Requests().size();
        std::string bytes;
        ASSERT_TRUE(DownloadEncryptedLink(link, bytes));
        const std::vector<RecordedRequest> requests = service.Requests();
        ASSERT_GT(requests.size(), before);
        const std::string path = requests.back().path;
        const std::string name = path.substr(path.rfind('/') + 1);
        const auto made = files.find(name);
        ASSERT_NE(made, files.end()) << path;
        thumbnail::ScratchDrawingView scratch;
        ASSERT_TRUE(scratch.Ready());
        CGLDrawView& view = scratch.View();
        ASSERT_EQ(view.AddProjectByString(bytes, true, false, true), 1);
        std::vector<CGLCurveGroup*> groups;
        view.GetModel()->GetAllGroup(groups);
        EXPECT_EQ(groups.size(), made->second.pieces);
        EXPECT_NEAR(view.GetModel()->GetAllGroupArea(), made->second.area, 1.0);
        opened.insert(name);
    }

    static void ExpectPicture(const std::string& bytes, const std::string& what) {
        const cv::Mat picture = cv::imdecode(std::vector<unsigned char>(bytes.begin(), bytes.end()), cv::IMREAD_COLOR);
        EXPECT_FALSE(picture.empty()) << what;
    }

    std::map<std::string, Made> files = MadeFiles();
    std::set<std::string> opened;
    std::wstring userId;
};

TEST_F(SampleLibraryTest, EveryDrawingLinkOpensWithThePiecesItWasMadeWith) {
    ASSERT_FALSE(files.empty());
    std::wstring errorText;
    int total = 0;
    std::vector<CProjectData> drawings;
    ASSERT_TRUE(RequestDrawList(1, 100, -1, drawings, errorText, total, L""));
    ASSERT_EQ(static_cast<int>(drawings.size()), total);
    std::set<int> states;
    for (const CProjectData& drawing : drawings) {
        ExpectOpens(drawing.url, drawing.urlid);
        std::string picture;  // the page fetches the row's link after the list
        EXPECT_TRUE(ThumbnailFromLink(drawing.thumbnailLink, DownloadThumbnailLink, picture)) << drawing.urlid;
        ExpectPicture(picture, drawing.urlid);
        states.insert(drawing.useStatusNumber);
        CProjectData info;
        if (RequestUrlGetInfo(drawing.pdrawid, info, errorText)) {
            ExpectOpens(info.url, drawing.pdrawid);
            for (const CProjectData& further : info.items) {
                ExpectOpens(further.url, further.urlid);
            }
        }
    }
    EXPECT_EQ(states, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

    std::vector<UserDraw> saved;
    ASSERT_TRUE(RequestUserDrawList(1, 100, userId, saved, errorText, total, L""));
    EXPECT_FALSE(saved.empty());
    for (const UserDraw& draw : saved) {
        ExpectOpens(UnicodeToUtf8(draw.fileUrl), UnicodeToUtf8(draw.userFileName));
    }
    std::vector<UserDraw> favourites;
    ASSERT_TRUE(RequestDrawFavouriteList(1, 100, userId, favourites, errorText, total, L""));
    EXPECT_FALSE(favourites.empty());
    for (const UserDraw& favourite : favourites) {
        ExpectOpens(UnicodeToUtf8(favourite.fileUrl), UnicodeToUtf8(favourite.userFileName));
    }
    std::vector<CutingLog> cuts;
    ASSERT_TRUE(RequestCutList(1, 100, userId, cuts, errorText, total, L""));
    EXPECT_FALSE(cuts.empty());
    for (const CutingLog& cut : cuts) {
        CutingLog detail;
        ASSERT_TRUE(RequestCutDetail(UnicodeToUtf8(cut.cutId), detail, errorText));
        ExpectOpens(UnicodeToUtf8(detail.cutUrl), UnicodeToUtf8(cut.cutId));
        ExpectPicture(detail.thumbnail, UnicodeToUtf8(cut.cutId));
    }
    // Every file the generator made is reached.
    for (const auto& [name, made] : files) {
        EXPECT_EQ(opened.count(name), 1u) << name;
    }
}

}  // namespace
