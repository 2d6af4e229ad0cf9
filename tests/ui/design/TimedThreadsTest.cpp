// The main window's autosave and token threads on clocks the tests advance, against the test
// service: what is uploaded when, the refused upload sent again, the offline notice once, and a
// stop during a wait.
#include "ToolBarFixture.h"

#include "platform/ui/UILabel.h"
#include "service/LoginRequests.h"
#include "service/LoginState.h"
#include "tests/support/WebTestService.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kHistoryPath = "/api/kolt/drawRecord/upload";
constexpr const char* kRefreshPath = "/api/kolt/refreshToken";
// Both periods are counted in clock steps and taken from the thread classes, so the tests follow
// if a period changes.
constexpr long kAutosave = MyThread::kPeriodSteps;
constexpr long kRenewal = MyThreadUpdateToken::kPeriodSteps;

}  // namespace

class TimedThreadsTest : public ToolBarFixture {
protected:
    // The order matters: the service must be running before its address is known, and the address
    // must be in the environment before the login, so that the login reaches the test service.
    // Login state from an earlier test is cleared before that.
    void SetUp() override {
        ToolBarFixture::SetUp();
        ASSERT_TRUE(service.Start());
        setenv("ARDENIX_SERVICE_BASE_URL", service.BaseUrl().c_str(), 1);
        ClearLoginState();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin("demo", "demo-pass-1", errorText));
        // Forgets the login's own requests, so that the counts in the tests start at zero.
        service.ClearRequests();
        UseChinesePack();
        OpenWithBars();
        driver.SelectOption(L"DesignPlatform");
        // Both threads have started and wait in their first step.
        ASSERT_TRUE(autosaveClock.WaitUntilWaiting(driver));
        ASSERT_TRUE(tokenClock.WaitUntilWaiting(driver));
    }

    // Everything uploaded since the fixture was set up, not since the last call; the expected
    // counts in the tests therefore add up.
    std::vector<RecordedRequest> Uploads() { return service.RequestsTo(kHistoryPath); }

    // The design view's drawing as the autosave writes it.
    static std::string ProjectText() {
        std::string text;
        GetDesignView().SaveProject2String(text, false, false);
        return text;
    }

    std::wstring NetworkText() { return driver.Text(L"DataCenterInternet").str(); }

    // As a member, the service is still running while TearDown closes the window and its threads.
    WebTestService service;
};

// An upload needs two things: a full period has passed and the drawing differs from the one
// uploaded last.
TEST_F(TimedThreadsTest, AnUnchangedDrawingIsUploadedOnceAfterTheFirstPeriod) {
    AddPiece(GetDesignView(), 0, 0, 300, 200);
    // One step short of the period and then the last step, which pins the upload to the exact end
    // of the period.
    ASSERT_TRUE(autosaveClock.Advance(kAutosave - 1, driver));
    EXPECT_TRUE(Uploads().empty());  // nothing within the first 300 seconds
    ASSERT_TRUE(autosaveClock.Advance(1, driver));
    std::vector<RecordedRequest> uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].PartsNamed("file").size(), 1u);
    EXPECT_EQ(uploads[0].PartsNamed("file")[0]->contents, ProjectText());
    // Saving must leave the user's drawing in place.
    EXPECT_FALSE(GetDesignView().IsEmpty());

    ASSERT_TRUE(autosaveClock.Advance(2 * kAutosave, driver));
    EXPECT_EQ(Uploads().size(), 1u);  // unchanged: not again

    // A second piece makes the drawing differ from the uploaded one, so the next period sends it
    // again.
    AddPiece(GetDesignView(), 400, 0, 500, 100);
    ASSERT_TRUE(autosaveClock.Advance(kAutosave, driver));
    uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].PartsNamed("file")[0]->contents, ProjectText());
}

TEST_F(TimedThreadsTest, AnEmptyDesignViewIsNeverUploaded) {
    ASSERT_TRUE(autosaveClock.Advance(3 * kAutosave, driver));
    EXPECT_TRUE(Uploads().empty());
    // A drawing that was uploaded and then cleared leaves nothing to send either.
    AddPiece(GetDesignView(), 0, 0, 300, 200);
    ASSERT_TRUE(autosaveClock.Advance(kAutosave, driver));
    // Clearing is a change too, but the emptied drawing must not be sent; the count stays at the
    // one upload made before.
    GetDesignView().ClearScreen();
    ASSERT_TRUE(autosaveClock.Advance(2 * kAutosave, driver));
    EXPECT_EQ(Uploads().size(), 1u);
}

// A refused upload must not count as done. The drawing doesn't change between the periods, so if
// the thread remembered it as uploaded after the failure, the second request would not come.
TEST_F(TimedThreadsTest, ARefusedUploadIsSentAgainOnePeriodLater) {
    AddPiece(GetDesignView(), 0, 0, 300, 200);
    // Just the next request to this path is refused. The service records it all the same, which is
    // why the count below is already 1.
    service.FailNext(kHistoryPath, AnswerFault::ServerError);
    ASSERT_TRUE(autosaveClock.Advance(kAutosave, driver));
    EXPECT_EQ(Uploads().size(), 1u);
    ASSERT_TRUE(autosaveClock.Advance(kAutosave, driver));
    const std::vector<RecordedRequest> uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].PartsNamed("file")[0]->contents, uploads[0].PartsNamed("file")[0]->contents);
    ASSERT_TRUE(autosaveClock.Advance(kAutosave, driver));
    EXPECT_EQ(Uploads().size(), 2u);  // accepted the second time
}

// A successful renewal is silent. The first failure sends one code to the design page and turns
// the network label to lost, and neither a second failure nor a later success changes that.
TEST_F(TimedThreadsTest, TheFirstFailedRenewalMarksTheNetworkLostForGood) {
    const std::wstring connected = GetLanguageText(L"MainWndInternet") + GetLanguageText(L"MainWndInternet1");
    const std::wstring lost = GetLanguageText(L"MainWndInternet") + GetLanguageText(L"MainWndInternet2");
    // Discards the codes that reached the page while the window was opening.
    TakeCodes();
    ASSERT_TRUE(tokenClock.Advance(kRenewal - 1, driver));
    EXPECT_TRUE(service.RequestsTo(kRefreshPath).empty());
    ASSERT_TRUE(tokenClock.Advance(1, driver));  // renewed
    EXPECT_EQ(service.RequestsTo(kRefreshPath).size(), 1u);
    driver.PumpUntilIdle();
    EXPECT_EQ(NetworkText(), connected);
    EXPECT_TRUE(TakeCodes().empty());

    for (int round = 0; round < 2; ++round) {
        service.FailNext(kRefreshPath, AnswerFault::ServerError);
        ASSERT_TRUE(tokenClock.Advance(kRenewal, driver));
        // The code arrives as a window message, so the queue is emptied before the codes and the
        // label are read.
        driver.PumpUntilIdle();
    }
    // One successful renewal and two failed ones: a failure doesn't stop the thread from trying
    // again.
    EXPECT_EQ(service.RequestsTo(kRefreshPath).size(), 3u);
    const Codes codes = TakeCodes();
    const std::pair<WPARAM, LPARAM> offline{338, 337};
    // Two failures but one notice, so the user isn't told again with each period.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), offline), 1);
    EXPECT_EQ(NetworkText(), lost);
    EXPECT_EQ(driver.FindAs<CLabelUI>(L"DataCenterInternet")->GetTextColor(), 0xFFFF0000u);

    ASSERT_TRUE(tokenClock.Advance(kRenewal, driver));  // a success changes nothing back
    driver.PumpUntilIdle();
    EXPECT_EQ(service.RequestsTo(kRefreshPath).size(), 4u);
    EXPECT_EQ(NetworkText(), lost);
}

TEST_F(TimedThreadsTest, AStopDuringTheWaitEndsTheThreadWithinAStep) {
    AddPiece(GetDesignView(), 0, 0, 300, 200);
    // On the test clock: paused halfway through the period, it takes no further step.
    {
        ManualThreadClock clock;
        // A thread of its own on a clock of its own; the window's threads stay waiting on theirs
        // and can't disturb the counts.
        MyThread autosave(mainWindow, clock);
        autosave.Start();
        ASSERT_TRUE(clock.Advance(kAutosave / 2, driver));
        // Read before the pause, so that a step taken while pausing or stopping would show up as a
        // difference.
        const long taken = clock.Taken();
        autosave.Pause();
        autosave.Stop();
        EXPECT_EQ(clock.Taken(), taken);
        EXPECT_EQ(autosave.GetState(), CreateThread::kStopped);
    }
    // On real time, both kinds end in about one step, well before the shorter period's 300 s.
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<CreateThread> thread;
        if (kind == 0)
            thread = std::make_unique<MyThread>(mainWindow);
        else
            thread = std::make_unique<MyThreadUpdateToken>(mainWindow);
        thread->Start();
        const auto started = std::chrono::steady_clock::now();
        thread->Pause();
        thread->Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << kind;
    }
    // The drawing has a piece that could be sent, so this also shows that stopping a thread
    // doesn't trigger a last upload or renewal.
    EXPECT_TRUE(Uploads().empty());
    EXPECT_TRUE(service.RequestsTo(kRefreshPath).empty());
}

// The autosave reads the drawing while the window thread adds and moves pieces. In each of four
// rounds one upload must arrive, with the window thread free to work in the meantime.
TEST_F(TimedThreadsTest, EditsOnTheWindowThreadWhileAutosavesRun) {
    CGLDrawView& view = GetDesignView();
    AddPiece(view, 0, 0, 300, 200);
    for (int round = 1; round <= 4; ++round) {
        // The period ends while this thread keeps editing the drawing and serving its messages.
        autosaveClock.Grant(kAutosave);
        // Ends the loop if the upload doesn't come, so that the test fails at the count below
        // instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int edits = 0;
        while (Uploads().size() < static_cast<std::size_t>(round) && std::chrono::steady_clock::now() < deadline) {
            // Adding stops after 20 pieces to keep the drawing small. In round 2 the fourth piece
            // spans 800 to 850 by 30 to 35, so pieces of a round lie 10 apart and don't overlap.
            // The shift below keeps changing the drawing.
            if (edits < 20)
                AddPiece(view, 400.0f * round, edits * 10.0f, 400.0f * round + 50, edits * 10.0f + 5);
            view.TranslateAllModel(1, 0);
            ++edits;
            driver.PumpUntilIdle();
        }
        ASSERT_EQ(Uploads().size(), static_cast<std::size_t>(round));
        // The next round may grant steps only when the thread has finished this period and waits
        // again.
        ASSERT_TRUE(autosaveClock.WaitUntilWaiting(driver));
    }
}
