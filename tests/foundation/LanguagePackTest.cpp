/*
 * Checks how language packs and region lists are parsed, registered and switched, on the embedded
 * texts and on small JSON texts written in place. A pack goes through ParseLanguagePack into a map
 * from key to text, then through AddLanguagePack and SetCurrentLanguage to the lookups of
 * GetLanguageText. Region lists take a parallel path through ParseGlobalRegion and
 * AddGlobalRegionList, and SetCurrentLanguage switches them too. Registered packs and lists are
 * state of the whole process, so the tests share a fixture that empties both.
 */
#include "foundation/language/LanguagePack.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/language/GlobalRegion.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/text/TextConvert.h"
#include "tests/foundation/LanguagePackKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The test program embeds the shipped pack and region list as the program does.
std::string ShippedText(LPCWSTR type, int id) {
    // A failed load is reported with EXPECT because gtest's ASSERT macros return without a value,
    // which does not compile in a function returning a string. The caller then goes on with
    // whatever the text holds.
    std::string text;
    EXPECT_TRUE(LoadResourceText(type, id, text));
    return text;
}

// Clears before each test, so that leftovers from other code cannot change the default language or
// the number of region lists, and again afterwards, so that nothing registered here reaches later
// tests.
class LanguagePackTest : public testing::Test {
protected:
    void SetUp() override {
        ClearLanguagePacks();
        ClearGlobalRegionLists();
    }
    void TearDown() override {
        ClearLanguagePacks();
        ClearGlobalRegionLists();
    }
};

TEST_F(LanguagePackTest, ShippedPackHasEveryKeyAndTheQuotedTexts) {
    const std::string text = ShippedText(kLanguageCnType, kLanguageCnId);
    std::wstring name;
    TipsLanguageMap texts;
    ASSERT_TRUE(ParseLanguagePack(text, name, texts));
    EXPECT_EQ(name, L"简体中文");

    // 587 entries; three keys occur twice, so 584 distinct keys. Two of them, the folder
    // field's tooltip and the password dialog's title tooltip, the windows would otherwise
    // show as "NoName"; two, the machine dialog's refusal of a model that is no machine type
    // and the import splash's placing text, are the program's own.
    Json::Value root;
    ASSERT_TRUE(ParseJson(text, root));
    // These sizes count the entries of the raw JSON, repeats included: 28 + 168 + 391 = 587. The
    // parsed map merges the three sections and drops the three repeats, which gives 584.
    EXPECT_EQ(root["Login"].size(), 28u);
    EXPECT_EQ(root["MainWnd"].size(), 168u);
    EXPECT_EQ(root["MessageTips"].size(), 391u);
    EXPECT_EQ(texts.size(), 584u);

    struct Section {
        const char* name;
        const char* const* keys;
        std::size_t count;
    };
    const Section sections[] = {{"Login", kLoginKeys, std::size(kLoginKeys)},
                                {"MainWnd", kMainWndKeys, std::size(kMainWndKeys)},
                                {"MessageTips", kMessageTipsKeys, std::size(kMessageTipsKeys)}};
    for (const Section& section : sections) {
        // Keys are gathered per section from the raw JSON, since the merged map no longer tells
        // sections apart: a key moved to another section would still be found there but fails
        // here.
        std::set<std::string> inSection;
        for (const Json::Value& entry : root[section.name]) {
            inSection.insert(entry["Key"].asString());
        }
        for (std::size_t i = 0; i < section.count; ++i) {
            EXPECT_TRUE(inSection.count(section.keys[i])) << section.name << ": " << section.keys[i];
            const auto found = texts.find(Utf8ToUnicode(section.keys[i]));
            // Must stop the test on a missing key, because the next line dereferences the
            // iterator.
            ASSERT_NE(found, texts.end()) << section.keys[i];
            EXPECT_FALSE(found->second.empty()) << section.keys[i];
        }
    }

    AddLanguagePack(name, texts);
    // The fixture left no other pack registered, so the default name is the one just added.
    ASSERT_TRUE(SetCurrentLanguage(GetDefaultLanguageName()));
    const std::pair<const wchar_t*, const wchar_t*> quoted[] = {
        {L"MainWndDesignPromptTips", L"提示"},
        {L"MainWndDesignErrorTips", L"错误"},
        {L"MainWndDesignWaringTips", L"警告"},
        {L"MainWndDesignHasFire", L"已经启动，请关闭该程序后启动！"},
        {L"MainWndDesignMissingConfigFile", L"缺少系统配置文件，请联系客服人员！"},
        {L"LoginMess", L"登录中，请稍后..."},
        {L"MainWndDesignSelect", L"选定"},  // the first of its two entries
    };
    for (const auto& [key, value] : quoted) {
        EXPECT_EQ(GetLanguageText(key), value) << UnicodeToUtf8(key);
    }
    // The first "MainWndDesignCuttingTips" stays: two lines, the first "切割（Ctrl + P）".
    const std::wstring cuttingTips = GetLanguageText(L"MainWndDesignCuttingTips");
    // If there were no line break, find would give npos and substr the whole text; the check after
    // this one proves that a second line exists.
    EXPECT_EQ(cuttingTips.substr(0, cuttingTips.find(L'\n')), L"切割（Ctrl + P）");
    EXPECT_NE(cuttingTips.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(GetLanguageText(L"NotAKeyOfThePack"), kLanguageNoName);
}

TEST_F(LanguagePackTest, MalformedPacksAreRefused) {
    // One entry per section with three different keys, so a successful parse must give exactly
    // three texts.
    const std::string good = R"({"Language": "Test",
    "Login": [{"Key": "A", "Value": "a"}],
    "MainWnd": [{"Key": "B", "Value": "b"}],
    "MessageTips": [{"Key": "C", "Value": "c"}]})";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case refused[] = {
        {"not JSON", "{\"Language\": "},
        {"not an object", "[1, 2]"},
        {"no name", R"({"Login": [{"Key": "A", "Value": "a"}]})"},
        {"name not a string", R"({"Language": 7, "Login": [], "MainWnd": [], "MessageTips": []})"},
        {"empty section", R"({"Language": "T", "Login": [{"Key": "A", "Value": "a"}],
          "MainWnd": [{"Key": "B", "Value": "b"}], "MessageTips": []})"},
        {"missing section", R"({"Language": "T", "Login": [{"Key": "A", "Value": "a"}],
          "MainWnd": [{"Key": "B", "Value": "b"}]})"},
        {"section not a list", R"({"Language": "T", "Login": {"Key": "A", "Value": "a"},
          "MainWnd": [{"Key": "B", "Value": "b"}], "MessageTips": [{"Key": "C", "Value": "c"}]})"},
        {"number as value", R"({"Language": "T", "Login": [{"Key": "A", "Value": "a"}],
          "MainWnd": [{"Key": "B", "Value": 2}], "MessageTips": [{"Key": "C", "Value": "c"}]})"},
        {"entry not an object", R"({"Language": "T", "Login": ["A"],
          "MainWnd": [{"Key": "B", "Value": "b"}], "MessageTips": [{"Key": "C", "Value": "c"}]})"},
    };
    for (const Case& c : refused) {
        // Fresh outputs for each case keep whatever a refused parse may have written from reaching
        // the next one.
        std::wstring name;
        TipsLanguageMap texts;
        EXPECT_FALSE(ParseLanguagePack(c.text, name, texts)) << c.what;
    }
    std::wstring name;
    TipsLanguageMap texts;
    EXPECT_TRUE(ParseLanguagePack(good, name, texts));
    EXPECT_EQ(texts.size(), 3u);

    // Comments are allowed; a key repeated later keeps its first text.
    const std::string repeated = R"({"Language": "T", // the pack's name
    "Login": [{"Key": "A", "Value": "first"}, {"Key": "A", "Value": "second"}],
    "MainWnd": [{"Key": "A", "Value": "third"}], "MessageTips": [{"Key": "C", "Value": "c"}]})";
    // The earlier map already holds a text for "A" from the good pack, so a new one is needed to
    // show which text this parse keeps.
    TipsLanguageMap repeatedTexts;
    ASSERT_TRUE(ParseLanguagePack(repeated, name, repeatedTexts));
    // "A" is repeated inside Login and again in MainWnd, so the first text wins across sections as
    // well as within one.
    EXPECT_EQ(repeatedTexts.at(L"A"), L"first");
}

TEST_F(LanguagePackTest, RegistrationDefaultAndNames) {
    AddLanguagePack(L"简体中文", {{L"MainWndDesignErrorTips", L"错误"}});
    AddLanguagePack(L"English", {{L"MainWndDesignErrorTips", L"Error"}});
    AddLanguagePack(L"English", {{L"MainWndDesignErrorTips", L"dropped"}});  // the first stays
    AddLanguagePack(L"Empty", {});
    // The default is the first name in sorted order, not the first registered: "Empty" comes
    // before "English" because m sorts before n. A pack without texts still counts here.
    EXPECT_EQ(GetDefaultLanguageName(), L"Empty");
    std::list<std::wstring> names;
    ASSERT_TRUE(GetLanguageNames(names));
    // The list of names follows the same order but leaves out the pack without texts, and
    // "English" appears once although it was added twice.
    EXPECT_EQ(names, (std::list<std::wstring>{L"English", L"简体中文"}));

    ClearLanguagePacks();
    EXPECT_EQ(GetDefaultLanguageName(), L"");
    AddLanguagePack(L"简体中文", {{L"MainWndDesignErrorTips", L"错误"}});
    AddLanguagePack(L"English", {{L"MainWndDesignErrorTips", L"Error"}});
    // Chinese was registered first, yet English is the default, since 'E' sorts before the Chinese
    // characters.
    EXPECT_EQ(GetDefaultLanguageName(), L"English");
    ASSERT_TRUE(SetCurrentLanguage(L"English"));
    EXPECT_EQ(GetLanguageText(L"MainWndDesignErrorTips"), L"Error");
    ASSERT_TRUE(SetCurrentLanguage(L"简体中文"));
    EXPECT_EQ(GetLanguageText(L"MainWndDesignErrorTips"), L"错误");
    EXPECT_EQ(GetTipsLanguageMap().size(), 1u);
}

TEST_F(LanguagePackTest, UnknownLanguageKeepsTheTextsButSwitchesTheRegionList) {
    AddLanguagePack(L"简体中文", {{L"K", L"中"}});
    AddGlobalRegionList({{L"中国", {L"北京市"}}});
    AddGlobalRegionList({{L"China", {L"Beijing"}}});
    ASSERT_TRUE(SetCurrentLanguage(L"简体中文"));
    // With two lists registered, the Chinese name selects the one added first, so the order of the
    // AddGlobalRegionList calls matters.
    EXPECT_EQ(GetGlobalRegionList().front().name, L"中国");

    // A false result does not mean that nothing changed: the texts stay Chinese while the region
    // list moves on to the second one. Callers that ignore the result can end up with the two in
    // different languages.
    EXPECT_FALSE(SetCurrentLanguage(L"Deutsch"));
    EXPECT_EQ(GetLanguageText(L"K"), L"中");
    EXPECT_EQ(GetGlobalRegionList().front().name, L"China");
}

TEST_F(LanguagePackTest, OneRegionListIsNeverMadeCurrent) {
    AddLanguagePack(L"简体中文", {{L"K", L"中"}});
    AddGlobalRegionList({{L"中国", {}}});
    ASSERT_TRUE(SetCurrentLanguage(L"简体中文"));
    // Even the language that would select the first list gets an empty one until a second is
    // registered, so code calling front() on the result has to check for empty first.
    EXPECT_TRUE(GetGlobalRegionList().empty());
}

// Readers on other threads see one whole pack or the other while the main thread
// switches between them.
TEST_F(LanguagePackTest, ReadersNeverSeeAHalfReplacedMap) {
    TipsLanguageMap first;
    TipsLanguageMap second;
    // Both packs have the same 200 keys and a single value each, so a snapshot mixing the two
    // shows up as two different values in one map.
    for (int i = 0; i < 200; ++i) {
        first[L"Key" + std::to_wstring(i)] = L"first";
        second[L"Key" + std::to_wstring(i)] = L"second";
    }
    AddLanguagePack(L"A", first);
    AddLanguagePack(L"B", second);
    ASSERT_TRUE(SetCurrentLanguage(L"A"));
    std::atomic<bool> done{false};
    std::atomic<int> badReads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                const TipsLanguageMap snapshot = GetTipsLanguageMap();
                // begin() is valid because pack A was made current before the first reader
                // started, and both packs have entries.
                const std::wstring& value = snapshot.begin()->second;
                for (const auto& entry : snapshot) {
                    if (entry.second != value) {
                        ++badReads;
                    }
                }
                // "Key7" is in both packs, so any other result, the text for an unknown key
                // included, counts as a bad read.
                const std::wstring text = GetLanguageText(L"Key7");
                if (text != L"first" && text != L"second") {
                    ++badReads;
                }
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // Starts with B while A is current, so each call is a real switch rather than a repeat of
        // the current name.
        ASSERT_TRUE(SetCurrentLanguage(i % 2 ? L"A" : L"B"));
    }
    // Has to come before the joins, because the readers loop until they see it.
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(badReads.load(), 0);
}

TEST_F(LanguagePackTest, KeysAreOrderedByUtf16Units) {
    // U+10000 is a surrogate pair in UTF-16 and so sorts before U+E000.
    const std::wstring supplementary(1, static_cast<wchar_t>(0x10000));
    const std::wstring privateUse(1, static_cast<wchar_t>(0xE000));
    // In UTF-16, U+10000 is D800 DC00, and D800 is below E000. Comparing the wchar_t values
    // directly, 0x10000 against 0xE000, would give the opposite order.
    EXPECT_TRUE(Utf16Less()(supplementary, privateUse));
    EXPECT_FALSE(Utf16Less()(privateUse, supplementary));
    EXPECT_TRUE(Utf16Less()(L"English", L"简体中文"));
    EXPECT_TRUE(Utf16Less()(L"ab", L"abc"));
    // Equal keys must compare false both ways, as a strict ordering for a sorted container
    // requires.
    EXPECT_FALSE(Utf16Less()(L"abc", L"abc"));
}

TEST_F(LanguagePackTest, ShippedRegionListHasChinaFirst) {
    GlobalRegionList chinese;
    GlobalRegionList english;
    ASSERT_TRUE(ParseGlobalRegion(ShippedText(kGlobalRegionType, kGlobalRegionId), chinese, english));
    ASSERT_GT(chinese.size(), 200u);
    // One parse fills both lists in step, so index i means the same country in each; the loop
    // below relies on this when it indexes both.
    ASSERT_EQ(chinese.size(), english.size());
    EXPECT_EQ(chinese[0].name, L"中国");
    EXPECT_EQ(english[0].name, L"China");
    ASSERT_EQ(chinese[0].provinces.size(), 34u);
    ASSERT_EQ(english[0].provinces.size(), 34u);
    EXPECT_EQ(english[0].provinces[0], L"Beijing");
    EXPECT_EQ(english[0].provinces[1], L"Tianjin");
    EXPECT_EQ(english[0].provinces[2], L"Hebei");
    EXPECT_EQ(chinese[0].provinces[0], L"北京市");
    std::size_t withProvinces = 0;
    for (std::size_t i = 0; i < chinese.size(); ++i) {
        EXPECT_FALSE(chinese[i].name.empty()) << i;
        EXPECT_FALSE(english[i].name.empty()) << i;
        EXPECT_EQ(chinese[i].provinces.size(), english[i].provinces.size()) << i;
        withProvinces += chinese[i].provinces.empty() ? 0 : 1;
    }
    EXPECT_GT(withProvinces, 100u);
}

TEST_F(LanguagePackTest, StartUpLoadsThePackAndTheRegionListFromTheResources) {
    // SetCurrentLanguage is not called in this test, so loading itself has to make the pack and a
    // region list current.
    ASSERT_TRUE(LoadLanguageResources());
    std::list<std::wstring> names;
    ASSERT_TRUE(GetLanguageNames(names));
    EXPECT_EQ(names, std::list<std::wstring>{L"简体中文"});  // no English pack is carried
    EXPECT_EQ(GetLanguageText(L"MainWndDesignErrorTips"), L"错误");
    const GlobalRegionList regions = GetGlobalRegionList();
    ASSERT_FALSE(regions.empty());
    EXPECT_EQ(regions[0].name, L"中国");
    EXPECT_EQ(regions[0].provinces.size(), 34u);
}

TEST_F(LanguagePackTest, RegionListParsing) {
    struct Case {
        const char* what;
        std::string text;
        bool parsed;
        std::size_t countries;
    };
    // Only text that is not JSON is refused. A root of the wrong shape succeeds with no countries,
    // so a true result does not promise a filled list.
    const Case cases[] = {
        {"empty array", "[]", true, 0},
        {"not JSON", "[{", false, 0},
        {"root not an array", R"({"areaName": "中国"})", true, 0},
        {"null root", "null", true, 0},
        {"non-objects skipped", R"([1, "x", {"areaName": "中国", "nameEn": "China"}])", true, 1},
    };
    for (const Case& c : cases) {
        GlobalRegionList chinese;
        GlobalRegionList english;
        EXPECT_EQ(ParseGlobalRegion(c.text, chinese, english), c.parsed) << c.what;
        EXPECT_EQ(chinese.size(), c.countries) << c.what;
        EXPECT_EQ(english.size(), c.countries) << c.what;
    }

    // A province without its English name leaves that country's lists of different lengths.
    GlobalRegionList chinese;
    GlobalRegionList english;
    ASSERT_TRUE(ParseGlobalRegion(R"([{"areaName": "中国", "nameEn": "China", "provinces": [
      {"areaName": "北京市", "nameEn": "Beijing"}, {"areaName": "天津市"}, 5]},
      {"areaName": 3, "nameEn": "Nowhere", "provinces": "none"}])",
                                  chinese, english));
    ASSERT_EQ(chinese.size(), 2u);
    EXPECT_EQ(chinese[0].provinces, (std::vector<std::wstring>{L"北京市", L"天津市"}));
    // Tianjin has no English name and goes into the Chinese list alone, giving two provinces
    // against one; the bare 5 is skipped in both. Province indexes therefore match only where both
    // names are present.
    EXPECT_EQ(english[0].provinces, (std::vector<std::wstring>{L"Beijing"}));
    // A name that is not a string becomes empty but the country is kept, so the two country lists
    // stay the same length.
    EXPECT_EQ(chinese[1].name, L"");
    EXPECT_EQ(english[1].name, L"Nowhere");
}

}  // namespace
