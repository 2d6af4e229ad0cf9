/*
 * Pins down how the UIAttr helpers turn attribute text into numbers, rectangles, colours,
 * booleans, image names and name/value pairs, and how CEventSource combines the answers of its
 * handlers. The checks are direct calls that need no window. Malformed text is part of the tables:
 * it gives a fallback such as 0, an empty string or a shorter result, and callers can rely on
 * that.
 */
#include "platform/ui/UIDefine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/RectCompare.h"

TEST(UIDefineTest, IntegerAttributesAreClampedAfterReading) {
    // Leading blanks are skipped and reading ends at the first character that is no digit, so "
    // 8px" gives 8 and "abc" gives 0. 100000 passes unchanged, while 100001 already comes back as
    // the limit.
    struct Case {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L"42", 42},
        {L"-17", -17},
        {L"  8px", 8},
        {L"abc", 0},
        {L"", 0},
        {L"100000", 100000},
        {L"100001", UIAttr::kMaxIntAttribute},
        {L"4294967306", UIAttr::kMaxIntAttribute},  // wrapped to 10 as an int before
        {L"-2147483649", -UIAttr::kMaxIntAttribute},
        {L"99999999999999999999999", UIAttr::kMaxIntAttribute},
    };
    for (auto& c : cases)
        EXPECT_EQ(UIAttr::ParseInt(c.text), c.expected) << c.text;
    EXPECT_EQ(UIAttr::ParseInt(nullptr), 0);
}

TEST(UIDefineTest, RectsAndSizesReadUpToFourClampedNumbers) {
    // Reading stops at the first part that is no number and leaves the rest 0: "1,x,3,4" gives
    // 1,0,0,0 and not 1,0,3,4.
    struct Case {
        const wchar_t* text;
        RECT expected;
    } cases[] = {
        {L"1,2,3,4", {1, 2, 3, 4}},
        {L"1, 2 ,3", {1, 2, 3, 0}},
        {L"5", {5, 0, 0, 0}},
        {L"1,x,3,4", {1, 0, 0, 0}},
        {L"-2147483648,0,2147483647,9", {-UIAttr::kMaxIntAttribute, 0, UIAttr::kMaxIntAttribute, 9}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(UIAttr::ParseRect(c.text), c.expected) << c.text;
    }
    SIZE size = UIAttr::ParseSize(L"300,99999999999");
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, UIAttr::kMaxIntAttribute);
}

TEST(UIDefineTest, ColoursBooleansAndImageNames) {
    // Six digits get a full alpha, so "#112233" becomes 0xFF112233, while eight digits keep the
    // alpha they name, even 00. The prefix may be "#", "0x" or missing.
    struct ColourCase {
        const wchar_t* text;
        DWORD expected;
    } colours[] = {
        {L"#FF112233", 0xFF112233}, {L"80112233", 0x80112233},   {L"0x00ABCDEF", 0x00ABCDEF},
        {L"#112233", 0xFF112233},   {L" #ff00ff00", 0xFF00FF00}, {L"", 0},
    };
    for (auto& c : colours)
        EXPECT_EQ(UIAttr::ParseColor(c.text), c.expected) << c.text;
    EXPECT_TRUE(UIAttr::ParseBool(L"true"));
    // The match is case-sensitive, and a number does not count as true.
    EXPECT_FALSE(UIAttr::ParseBool(L"TRUE"));
    EXPECT_FALSE(UIAttr::ParseBool(L"1"));
    EXPECT_FALSE(UIAttr::ParseBool(nullptr));

    // A plain string is the file name itself. In the key='value' form the name comes from file or
    // res, and it is empty when neither is there.
    EXPECT_EQ(UIAttr::ImageFileName(L"img/logo.png"), L"img/logo.png");
    EXPECT_EQ(UIAttr::ImageFileName(L"file='img/a.png' corner='2,2,2,2'"), L"img/a.png");
    EXPECT_EQ(UIAttr::ImageFileName(L"res='b.png'"), L"b.png");
    EXPECT_EQ(UIAttr::ImageFileName(L"corner='1,1,1,1'"), L"");
}

TEST(UIDefineTest, AttributeListsSplitIntoPairsAndStopAtBrokenText) {
    // Broken text ends the list but does not take back pairs already handed over: after "broken"
    // the pair a=1 stays and b is never reached. A missing closing quote is no such break; the
    // value then runs to the end of the text.
    struct Case {
        const wchar_t* list;
        std::vector<std::wstring> pairs;  // "name=value"
    } cases[] = {
        {LR"(width="10" text='a b')", {L"width=10", L"text=a b"}},
        {LR"(  a = "1"   b="")", {L"a=1", L"b="}},
        {LR"(a="1" broken b="2")", {L"a=1"}},
        {LR"(a=1 b="2")", {}},
        {LR"(a="unterminated)", {L"a=unterminated"}},
        {L"", {}},
    };
    for (auto& c : cases) {
        std::vector<std::wstring> pairs;
        UIAttr::ForEachAttribute(c.list, [&](const CDuiString& name, const CDuiString& value) {
            pairs.push_back(name.str() + L"=" + value.str());
        });
        EXPECT_EQ(pairs, c.pairs) << c.list;
    }
}

TEST(UIDefineTest, AnEventSourceRunsEveryHandlerAndReportsARefusal) {
    CEventSource source;
    EXPECT_TRUE(source.IsEmpty());
    // With no handlers there is nobody to refuse, so the answer is true.
    EXPECT_TRUE(source(nullptr));
    int calls = 0;
    source += [&](void*) {
        ++calls;
        return true;
    };
    source += [&](void*) {
        ++calls;
        return false;
    };
    source += [&](void*) {
        ++calls;
        return true;
    };
    // The second handler refuses, yet the third still runs, which makes 3 calls. The result stays
    // false although the last handler returned true.
    EXPECT_FALSE(source(nullptr));
    EXPECT_EQ(calls, 3);
    source.Clear();
    EXPECT_TRUE(source.IsEmpty());
}
