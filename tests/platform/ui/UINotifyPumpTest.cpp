/*
 * Registers two receivers under names and checks that a message reaches the one it names, and that
 * the result tells whether anyone took it.
 */
#include "platform/ui/UINotifyPump.h"

#include <gtest/gtest.h>

namespace {
// Records the type of each message it is handed, so the test can count them.
class Page : public CNotifyPump {
public:
    void OnVirtualNotify(TNotifyUI& msg) override { received.push_back(msg.sType.str()); }
    std::vector<std::wstring> received;
};
}  // namespace

TEST(UINotifyPumpTest, NotificationsGoToTheVirtualWindowTheyName) {
    CNotifyPump pump;
    Page first, second;
    EXPECT_TRUE(pump.AddVirtualWnd(L"first", &first));
    // A name in use is refused and keeps its first receiver, as the counts below confirm.
    EXPECT_FALSE(pump.AddVirtualWnd(L"first", &second));
    EXPECT_TRUE(pump.AddVirtualWnd(L"second", &second));
    // An empty or unknown name is not taken.
    struct Case {
        const wchar_t* virtualWnd;
        bool taken;
    } cases[] = {{L"first", true}, {L"second", true}, {L"", false}, {L"third", false}};
    for (auto& c : cases) {
        TNotifyUI msg;
        msg.sType = L"click";
        msg.sVirtualWnd = c.virtualWnd;
        EXPECT_EQ(pump.NotifyPump(msg), c.taken) << c.virtualWnd;
    }
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 1u);
    EXPECT_TRUE(pump.RemoveVirtualWnd(L"first"));
    // The name is gone after the first removal, so a second one fails.
    EXPECT_FALSE(pump.RemoveVirtualWnd(L"first"));
    TNotifyUI msg;
    msg.sVirtualWnd = L"first";
    EXPECT_FALSE(pump.NotifyPump(msg));
}
