#include "service/cache/CutMacParamList.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"

#include <gtest/gtest.h>

namespace {

CutMacParam Machine(const wchar_t* id, const wchar_t* name) {
    CutMacParam machine;
    machine.paramid = id;
    machine.paramname = name;
    return machine;
}

std::vector<std::wstring> ParamNames(const CutMacParamList& list) {
    std::vector<CutMacParam> machines;
    list.GetList(machines);
    std::vector<std::wstring> names;
    for (const CutMacParam& machine : machines) {
        names.push_back(machine.paramname);
    }
    return names;
}

TEST(CutMacParamListTest, AFailedLoadKeepsTheMachinesOfTheLastGoodOne) {
    int calls = 0;
    CutMacParamList list([&calls](std::vector<CutMacParam>& machines, std::wstring& errorText) {
        ++calls;
        if (calls == 2) {
            machines = {Machine(L"9", L"half-filled")};  // what a failing request may leave
            errorText = L"网络错误";
            return false;
        }
        machines = {Machine(L"1", L"plotter A"), Machine(L"2", L"plotter B")};
        if (calls == 3) {
            machines.pop_back();
        }
        errorText = L"操作成功";
        return true;
    });
    EXPECT_TRUE(ParamNames(list).empty());
    std::wstring errorText;
    ASSERT_TRUE(list.Load(errorText));
    EXPECT_EQ(ParamNames(list), (std::vector<std::wstring>{L"plotter A", L"plotter B"}));

    EXPECT_FALSE(list.Load(errorText));
    EXPECT_EQ(errorText, L"网络错误");
    EXPECT_EQ(ParamNames(list), (std::vector<std::wstring>{L"plotter A", L"plotter B"}));

    ASSERT_TRUE(list.Load(errorText));
    EXPECT_EQ(ParamNames(list), std::vector<std::wstring>{L"plotter A"});

    std::vector<CutMacParam> replaced = {Machine(L"x", L"old")};
    list.GetList(replaced);  // replaced, not appended to
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].paramid, L"1");
}

TEST(CutMacParamListTest, WithoutARequestLoadFails) {
    ASSERT_TRUE(LoadLanguageResources());
    CutMacParamList list;
    std::wstring errorText;
    EXPECT_FALSE(list.Load(errorText));
    EXPECT_EQ(errorText, GetLanguageText(L"MainWndDesignUnknowError"));
    EXPECT_TRUE(ParamNames(list).empty());
}

}  // namespace
