#include "nesting-engine/job/AllocationFaults.h"

#include <gtest/gtest.h>

#include <new>
#include <utility>

namespace {

struct Disarmed : testing::Test {
    void TearDown() override { DisarmAllocationFault(); }
};

}  // namespace

// Only a known site and a whole count from 1 arm the seam; anything else leaves it off.
TEST_F(Disarmed, ArmsFromSiteAndCountOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"search:1", true},   {"driver:12", true},  {"preprocessing:3", true}, {"constructive:1", true},
        {nullptr, false},     {"", false},          {"search", false},         {"search:", false},
        {"search:0", false},  {"search:-1", false}, {"search:2x", false},      {"Search:1", false},
        {"nowhere:1", false}, {":1", false},        {"search: 1", false},      {"search:99999999999999999999", false},
    };
    for (const auto& [text, armed] : cases) {
        ArmAllocationFault(AllocationSite::Search, 1);  // a refused text must also disarm
        EXPECT_EQ(ArmAllocationFaultFromText(text), armed) << (text ? text : "null");
        if (!armed) {
            EXPECT_NO_THROW(CheckAllocationFault(AllocationSite::Search)) << (text ? text : "null");
        }
    }
}

// The count runs at its own site only; once it runs out every later check there fails, as an
// exhausted memory would, until disarmed.
TEST_F(Disarmed, FailsFromTheCountedCheckOn) {
    ASSERT_TRUE(ArmAllocationFaultFromText("search:3"));
    EXPECT_NO_THROW(CheckAllocationFault(AllocationSite::Search));
    EXPECT_NO_THROW(CheckAllocationFault(AllocationSite::Driver));
    EXPECT_NO_THROW(CheckAllocationFault(AllocationSite::Preprocessing));
    EXPECT_NO_THROW(CheckAllocationFault(AllocationSite::Search));
    EXPECT_THROW(CheckAllocationFault(AllocationSite::Search), std::bad_alloc);
    EXPECT_THROW(CheckAllocationFault(AllocationSite::Search), std::bad_alloc);
    EXPECT_NO_THROW(CheckAllocationFault(AllocationSite::Constructive));
    DisarmAllocationFault();
    EXPECT_NO_THROW(CheckAllocationFault(AllocationSite::Search));
}
