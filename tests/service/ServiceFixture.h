// A running test service as the client's base URL, the shipped language pack current and an
// empty login state.
#pragma once

#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/net/HttpTransport.h"
#include "service/LoginState.h"
#include "tests/support/WebTestService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class ServiceFixture : public testing::Test {
protected:
    static constexpr const char* kUser = "demo";
    static constexpr const char* kPassword = "demo-pass-1";

    static void SetUpTestSuite() { ASSERT_TRUE(LoadLanguageResources()); }

    void SetUp() override {
        ASSERT_TRUE(service.Start());
        UseBaseUrl(service.BaseUrl());
        ClearLoginState();
        SetEnglishLanguage(false);
        SetHttpTimeoutSeconds(0);
    }

    void TearDown() override {
        SetHttpTimeoutSeconds(0);
        unsetenv("ARDENIX_LINK_ANSWER_LIMIT_BYTES");
    }

    static void UseBaseUrl(const std::string& url) { setenv("ARDENIX_SERVICE_BASE_URL", url.c_str(), 1); }

    // A base URL on which nothing listens: a service's port after it stopped.
    static std::string RefusedBaseUrl() {
        WebTestService stopped;
        EXPECT_TRUE(stopped.Start());
        const std::string url = stopped.BaseUrl();
        stopped.Stop();
        return url;
    }

    static std::wstring Text(const wchar_t* key) { return GetLanguageText(key); }

    WebTestService service;
};
