#include "platform/ui/UIResourceManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ui/UIPaintManager.h"

TEST(UIResourceManagerTest, TheIndexMapsNamesAndABrokenOneIsRefused) {
    const char* tmp = std::getenv("ARDENIX_TEST_TMP");
    std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "UIResourceManagerTest";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "res.xml")
        << R"(<Res><xml name="XML_MAIN" value="Main.xml"/><IMAGE name="logo" value="img/logo.png"/>
      <text name="tip" value="Hello"/><xml value="nameless.xml"/></Res>)";
    std::ofstream(dir / "broken.xml") << "<Res><xml name=";
    CPaintManagerUI::SetResourcePath(dir.wstring().c_str());
    CResourceManager* index = CResourceManager::GetInstance();
    EXPECT_FALSE(index->LoadResource(L"missing.xml"));
    EXPECT_FALSE(index->LoadResource(L"broken.xml"));
    ASSERT_TRUE(index->LoadResource(L"res.xml"));
    EXPECT_EQ(index->GetXmlPath(L"XML_MAIN"), L"Main.xml");
    EXPECT_EQ(index->GetXmlPath(L"Other.xml"), L"Other.xml");  // not in the index: the name itself
    EXPECT_EQ(index->GetImagePath(L"logo"), L"img/logo.png");
    EXPECT_STREQ(index->GetText(L"tip"), L"Hello");
    EXPECT_STREQ(CPaintManagerUI::GetResourceText(L"tip"), L"Hello");
    EXPECT_EQ(index->GetText(L"none"), nullptr);
    index->Release();
    EXPECT_EQ(index->GetXmlPath(L"XML_MAIN"), L"XML_MAIN");
    CPaintManagerUI::Term();
    CPaintManagerUI::SetResourcePath(L"");
}
