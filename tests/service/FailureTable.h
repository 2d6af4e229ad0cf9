// The failed exchanges every endpoint meets, and a fixture whose runner checks the text each
// endpoint leaves for each of them.
#pragma once

#include "foundation/text/TextConvert.h"
#include "service/LoginRequests.h"
#include "tests/service/ServiceFixture.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FailedExchange {
    const char* name;
    std::optional<AnswerFault> fault;  // none: the port refuses
};
// In the order of the texts of an `EndpointFailures` row.
inline const std::array<FailedExchange, 7> kFailedExchanges = {{
    {"refused port", std::nullopt},
    {"stall past the time-out", AnswerFault::Stall},
    {"HTTP 500 with a msg", AnswerFault::ServerError},
    {"HTML page", AnswerFault::HtmlPage},
    {"malformed JSON", AnswerFault::MalformedJson},
    {"50 MB", AnswerFault::Huge},
    {"closed without an answer", AnswerFault::Hangup},
}};
using FailureTexts = std::array<std::wstring, kFailedExchanges.size()>;

struct EndpointFailures {
    const char* path;
    // Makes the call with the error text; true when it succeeded.
    std::function<bool(std::wstring&)> call;
    // The text left after each exchange, in the order of kFailedExchanges.
    FailureTexts texts;
};

class FailureTableFixture : public ServiceFixture {
protected:
    // The text an endpoint leaves when it writes none.
    static constexpr const wchar_t* kCallersText = L"caller's";

    static std::wstring ServerErrorText() { return Utf8ToUnicode(WebTestService::kServerErrorMessage); }
    static FailureTexts Always(const std::wstring& text) {
        FailureTexts texts;
        texts.fill(text);
        return texts;
    }

    void SignIn() {
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        service.ClearRequests();
    }

    void Answer(const char* path, const std::string& body) { service.AnswerNext(path, 200, "application/json", body); }

    // Runs every endpoint through every exchange: each call fails and leaves its row's text.
    void ExpectFailureTexts(const std::vector<EndpointFailures>& endpoints) {
        const std::string refused = RefusedBaseUrl();
        for (const EndpointFailures& endpoint : endpoints) {
            for (std::size_t index = 0; index < kFailedExchanges.size(); ++index) {
                const FailedExchange& exchange = kFailedExchanges[index];
                SCOPED_TRACE(std::string(endpoint.path) + ": " + exchange.name);
                if (!exchange.fault) {
                    UseBaseUrl(refused);
                } else {
                    SetHttpTimeoutSeconds(*exchange.fault == AnswerFault::Stall ? 1 : 0);
                    service.FailNext(endpoint.path, *exchange.fault);
                }
                std::wstring errorText = kCallersText;
                EXPECT_FALSE(endpoint.call(errorText));
                EXPECT_EQ(errorText, endpoint.texts[index]);
                SetHttpTimeoutSeconds(0);
                if (exchange.fault == AnswerFault::Stall) {
                    // Frees the worker that still holds the stalled answer; the state stays.
                    ASSERT_TRUE(service.Start());
                }
                UseBaseUrl(service.BaseUrl());
            }
        }
    }
};
