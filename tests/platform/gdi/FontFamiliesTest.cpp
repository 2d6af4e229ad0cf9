// The font families of EnumFontFamiliesExW against fontconfig's own lister (fc-list), and a
// list a test sets: every family in order, the name filter, the stop, and refused arguments.
#include "platform/gdi/FontFamilies.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Listed {
    std::wstring face;
    std::wstring fullName;
    DWORD fontType = 0;
    BYTE charSet = 0;
};

struct Collector {
    std::vector<Listed> listed;
    std::size_t stopAfter = static_cast<std::size_t>(-1);
};

int Collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam) {
    auto* collector = reinterpret_cast<Collector*>(lParam);
    const auto* record = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    EXPECT_EQ(metrics->tmCharSet, font->lfCharSet);
    collector->listed.push_back({font->lfFaceName, record->elfFullName, fontType, font->lfCharSet});
    return collector->listed.size() < collector->stopAfter ? 1 : 0;
}

// The first family name of every font fc-list knows, each once, sorted.
std::vector<std::wstring> FcListFamilies() {
    std::vector<std::wstring> names;
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen("fc-list : family", "r"), pclose);
    if (!pipe)
        return names;
    char line[1024];
    while (fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::string family(line);
        family = family.substr(0, family.find_first_of(",\n"));
        if (!family.empty())
            names.push_back(ardenix::FromUtf8(family));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

class FontFamiliesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(dc, nullptr); }
    void TearDown() override {
        ardenix::SetFontFamilyNames(std::nullopt);
        DeleteDC(dc);
    }

    std::vector<Listed> Enumerate(const std::wstring& face = L"", BYTE charSet = DEFAULT_CHARSET,
                                  std::size_t stopAfter = static_cast<std::size_t>(-1), int* answer = nullptr) {
        LOGFONTW wanted;
        wanted.lfCharSet = charSet;
        std::copy(face.begin(), face.end(), wanted.lfFaceName);
        Collector collector;
        collector.stopAfter = stopAfter;
        const int result = EnumFontFamiliesExW(dc, &wanted, Collect, reinterpret_cast<LPARAM>(&collector), 0);
        if (answer)
            *answer = result;
        return collector.listed;
    }

    static std::vector<std::wstring> Faces(const std::vector<Listed>& listed) {
        std::vector<std::wstring> faces;
        for (const Listed& l : listed)
            faces.push_back(l.face);
        return faces;
    }

    HDC dc = CreateCompatibleDC(nullptr);
};

}  // namespace

TEST_F(FontFamiliesTest, ListsTheFamiliesFontconfigKnowsOnceEach) {
    const std::vector<std::wstring> expected = FcListFamilies();
    ASSERT_FALSE(expected.empty());
    // The font the layer draws with is one of them.
    EXPECT_NE(std::find(expected.begin(), expected.end(), L"WenQuanYi Micro Hei"), expected.end());
    int answer = 0;
    const std::vector<Listed> listed = Enumerate(L"", DEFAULT_CHARSET, static_cast<std::size_t>(-1), &answer);
    EXPECT_EQ(Faces(listed), expected);
    EXPECT_EQ(answer, 1);
    for (const Listed& l : listed) {
        EXPECT_EQ(l.fullName, l.face);
        EXPECT_EQ(l.fontType, TRUETYPE_FONTTYPE);
        EXPECT_EQ(l.charSet, ANSI_CHARSET);
    }
}

TEST_F(FontFamiliesTest, ASetListIsListedAsGivenAndFilteredByName) {
    const std::wstring longName(40, L'x');
    ardenix::SetFontFamilyNames(
        std::vector<std::wstring>{L"Arial", L"@SimSun", L"Times New Roman", L"Arial", L"", longName});
    EXPECT_EQ(Faces(Enumerate()), (std::vector<std::wstring>{L"Arial", L"@SimSun", L"Times New Roman", L"Arial", L"",
                                                             std::wstring(LF_FACESIZE - 1, L'x')}));
    // A face name asks for that family only, without regard to ASCII case.
    EXPECT_EQ(Faces(Enumerate(L"arial")), (std::vector<std::wstring>{L"Arial", L"Arial"}));
    EXPECT_TRUE(Enumerate(L"Courier").empty());
    // Another character set lists the same families under it.
    const std::vector<Listed> chinese = Enumerate(L"Times New Roman", static_cast<BYTE>(GB2312_CHARSET));
    ASSERT_EQ(chinese.size(), 1u);
    EXPECT_EQ(chinese[0].charSet, GB2312_CHARSET);

    // The callback's 0 stops the enumeration, and is its answer.
    int answer = -1;
    EXPECT_EQ(Enumerate(L"", DEFAULT_CHARSET, 2, &answer).size(), 2u);
    EXPECT_EQ(answer, 0);

    ardenix::SetFontFamilyNames(std::nullopt);
    EXPECT_EQ(Faces(Enumerate()), FcListFamilies());
}

TEST_F(FontFamiliesTest, RefusesADcThatIsNoneAndMissingArguments) {
    LOGFONTW wanted;
    Collector collector;
    const LPARAM lParam = reinterpret_cast<LPARAM>(&collector);
    SetLastError(0);
    EXPECT_EQ(EnumFontFamiliesExW(nullptr, &wanted, Collect, lParam, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_EQ(EnumFontFamiliesExW(gone, &wanted, Collect, lParam, 0), 0);
    SetLastError(0);
    EXPECT_EQ(EnumFontFamiliesExW(dc, nullptr, Collect, lParam, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(EnumFontFamiliesExW(dc, &wanted, nullptr, lParam, 0), 0);
    EXPECT_TRUE(collector.listed.empty());
}
