// The library pages' thumbnails come after their rows (told on the review page, whose thumbnail
// cell the share and test pages share): stalled links leave the rows shown with the placeholder,
// the pictures that come replace it in their rows (bytes that are no picture leave it), and the
// list's cache keeps what came.
#include "foundation/cipher/Base64.h"
#include "foundation/controls/CPictureUI.h"
#include "foundation/net/HttpTransport.h"
#include "platform/ui/UIListHeader.h"
#include "service/cache/AppGlobalData.h"
#include "tests/ui/datacenter/ThumbnailPng.h"
#include "tests/ui/project/LibraryPageFixture.h"
#include "ui/project/ProjDrawingReviewWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

enum class Link { Stalled, Comes, NotAPicture };
const Link kLinks[] = {Link::Stalled, Link::Comes, Link::Stalled, Link::Comes, Link::NotAPicture};

const std::string kNoPicture = "no picture here";

std::wstring Id(int i) {
    return L"t" + std::to_wstring(i);
}

// What a record holds once its link has had its chance.
std::string Came(Link link) {
    switch (link) {
    case Link::Comes:
        return ThumbnailPng(420, 150);
    case Link::NotAPicture:
        return kNoPicture;
    case Link::Stalled:
        break;
    }
    return std::string();
}

class LibraryThumbnailsTest : public LibraryPageTest {
protected:
    void TearDown() override {
        SetHttpTimeoutSeconds(timeout);
        LibraryPageTest::TearDown();
    }
    // Drawings waiting for review whose thumbnails stall, come or are no picture, as kLinks.
    Json::Value Rows() {
        const std::string picture = ThumbnailFileText(420, 150);
        const std::string broken = Base64Encode(reinterpret_cast<const unsigned char*>(kNoPicture.data()),
                                                static_cast<unsigned>(kNoPicture.size()));
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < static_cast<int>(std::size(kLinks)); ++i) {
            Json::Value row = LibraryRow(UnicodeToUtf8(Id(i)), "图" + std::to_string(i), 1);
            const std::string name = "thumb-" + std::to_string(i) + ".png";
            row["thumbnail"] = service.AddLinkFile(name, kLinks[i] == Link::NotAPicture ? broken : picture);
            rows.append(row);
        }
        return rows;
    }
    // The next fetch of each stalled link stalls.
    void StallLinks() {
        for (int i = 0; i < static_cast<int>(std::size(kLinks)); ++i) {
            if (kLinks[i] == Link::Stalled) {
                service.FailNext("/files/thumb-" + std::to_string(i) + ".png", AnswerFault::Stall);
            }
        }
    }
    void WaitForThumbnails() {
        EXPECT_TRUE(
            driver.PumpUntil([this] { return !page->GetThumbnailLoader().IsFetching(); }, std::chrono::seconds(60)));
        driver.PumpUntilIdle();
    }
    // The picture of the row's thumbnail cell.
    CPictureUI* Picture(int row) {
        auto* cell = dynamic_cast<CContainerUI*>(List()->GetListItemAt(row)->GetItemAt(1));
        return cell != nullptr ? dynamic_cast<CPictureUI*>(cell->GetItemAt(0)) : nullptr;
    }
    // Each row's cell holds its picture when it came, else the placeholder; the columns stay.
    void ExpectCells(const char* when) {
        ASSERT_EQ(List()->GetCount(), static_cast<int>(std::size(kLinks))) << when;
        const int headerWidth = List()->GetHeader()->GetItemAt(1)->GetFixedWidth();
        for (int i = 0; i < List()->GetCount(); ++i) {
            CFileListItemUI* row = List()->GetListItemAt(i);
            EXPECT_EQ(row->GetCount(), cells) << when << " " << i;
            EXPECT_EQ(row->GetItemAt(1)->GetFixedWidth(), headerWidth) << when << " " << i;
            CPictureUI* picture = Picture(i);
            ASSERT_NE(picture, nullptr) << when << " " << i;
            const std::wstring image = picture->GetBkImage();
            if (kLinks[i] == Link::Comes) {
                EXPECT_EQ(image, Id(i)) << when << " " << i;
                EXPECT_EQ(picture->GetFixedWidth(), 420) << when << " " << i;
                EXPECT_NE(driver.Manager()->GetImage(Id(i).c_str()), nullptr) << when << " " << i;
            } else {
                ASSERT_GE(image.size(), 16u) << when << " " << i;
                EXPECT_EQ(image.substr(image.size() - 16), L"//LogPicture.png") << when << " " << i;
            }
        }
    }

    ProjDrawingReviewWnd* page = nullptr;
    unsigned timeout = GetHttpTimeoutSeconds();
    int cells = 0;  // of a row as the fill makes it
};

TEST_F(LibraryThumbnailsTest, StalledLinksLeaveTheRowsShownAndThePicturesThatComeReplaceThePlaceholder) {
    OpenPage(L"Review", Rows());
    page = frame->GetReviewPage();
    WaitForThumbnails();  // of the page as the sign-in loaded it
    StallLinks();
    Find();
    // The rows are up while the stalled links are out, with the placeholder in their place.
    ASSERT_EQ(List()->GetCount(), static_cast<int>(std::size(kLinks)));
    EXPECT_TRUE(page->GetThumbnailLoader().IsFetching());
    cells = List()->GetListItemAt(0)->GetCount();
    for (int i = 0; i < List()->GetCount(); ++i) {
        if (kLinks[i] == Link::Stalled) {
            ASSERT_NE(Picture(i), nullptr) << i;
            EXPECT_NE(std::wstring(Picture(i)->GetBkImage()), Id(i)) << i;
        }
    }
    EXPECT_EQ(service.StalledAnswers(), 0u);
    service.ReleaseStalls();  // from now on they fail at once

    WaitForThumbnails();
    ExpectCells("arrived");
    for (int i = 0; i < List()->GetCount(); ++i) {
        EXPECT_EQ(page->GetShownRecords().at(Id(i)).thumbnail, Came(kLinks[i])) << i;
    }
    int number = 0;
    std::vector<CProjectData> cached;
    GetAppGlobalData().reviewCache.GetCurPageData(number, cached);
    ASSERT_EQ(cached.size(), std::size(kLinks));
    for (std::size_t k = 0; k < cached.size(); ++k) {
        EXPECT_EQ(cached[k].thumbnail, Came(kLinks[k])) << k;
    }
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/review-thumbnails-came.png"));

    // Shown again from the cache: what came is there at once and not asked again.
    driver.Click(L"DrawingTest");
    driver.PumpUntilIdle();
    service.ClearRequests();
    StallLinks();
    driver.Click(L"DrawingReview");
    driver.PumpUntilIdle();
    ExpectCells("shown again");
    WaitForThumbnails();
    for (int i = 0; i < static_cast<int>(std::size(kLinks)); ++i) {
        const std::string file = "/files/thumb-" + std::to_string(i) + ".png";
        EXPECT_EQ(service.RequestsTo(file).empty(), kLinks[i] != Link::Stalled) << i;
    }
}

}  // namespace
