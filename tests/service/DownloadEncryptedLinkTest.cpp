/*
 * Checks what a download through an encrypted link returns and what it does to the caller's
 * buffer. A success appends to the buffer and a failure leaves it as it was, which is why most
 * checks start from a held text. In the table test each case's function arranges the file, the
 * fault and the limits before it returns the link, so it has to run before the download. Text that
 * is no link must fail without a transfer, and a link to a stopped service must fail too.
 */
#include "service/DownloadEncryptedLink.h"

#include "foundation/cipher/CBm53AES.h"
#include "tests/service/ServiceFixture.h"

#include <functional>

namespace {

// The first bytes of a PNG file and a little more, NUL bytes included.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 33);

class DownloadEncryptedLinkTest : public ServiceFixture {};

TEST_F(DownloadEncryptedLinkTest, PicturesArriveAndFailuresAreFalse) {
    struct Case {
        const char* what;
        std::function<std::string(WebTestService&)> link;  // arranges the case, gives the link
        bool result;
        std::string content;  // what `content` holds afterwards
    };
    const std::string held = "held:";
    const Case cases[] = {
        {"a picture", [](WebTestService& s) { return s.AddLinkFile("car.png", kPicture); }, true, held + kPicture},
        {"the service's error object",
         [](WebTestService& s) { return s.AddLinkFile("gone.json", R"( {"code":400,"message":"文件不存在"})"); }, false,
         held},
        // Only the error object fails, not a file that holds the word.
        {"a car named message",
         [](WebTestService& s) { return s.AddLinkFile("cars.json", R"([{"brand":"message"}])"); }, true,
         held + R"([{"brand":"message"}])"},
        {"a drawing whose text says message",
         [](WebTestService& s) { return s.AddLinkFile("d.dxf", "0\nTEXT\n1\nmessage\n"); }, true,
         held + "0\nTEXT\n1\nmessage\n"},
        {"a JSON object without the member",
         [](WebTestService& s) { return s.AddLinkFile("p.json", R"({"note":"message"})"); }, true,
         held + R"({"note":"message"})"},
        {"404",
         [](WebTestService& s) {
             // AddLinkFile would make the file exist, so the link to a missing one is encrypted
             // here, with the port the service is using.
             std::string link;
             AesEncryptUserData("http://127.0.0.1:" + std::to_string(s.Port()) + "/files/missing.png", link);
             return link;
         },
         false, held},
        {"HTTP 500",
         [](WebTestService& s) {
             const std::string link = s.AddLinkFile("err.png", kPicture);
             s.FailNext("/files/err.png", AnswerFault::ServerError);
             return link;
         },
         false, held},
        {"stall past the time-out",
         [](WebTestService& s) {
             const std::string link = s.AddLinkFile("slow.png", kPicture);
             // One second keeps the stall short. The call is made before the download starts, and
             // the loop sets the value back afterwards.
             SetHttpTimeoutSeconds(1);
             s.FailNext("/files/slow.png", AnswerFault::Stall);
             return link;
         },
         false, held},
        {"past the link limit",
         [](WebTestService& s) {
             // 1048576 bytes are 1 MiB, which the huge answer exceeds. The last argument replaces
             // a value that is already in the environment.
             setenv("ARDENIX_LINK_ANSWER_LIMIT_BYTES", "1048576", 1);
             const std::string link = s.AddLinkFile("huge.png", kPicture);
             s.FailNext("/files/huge.png", AnswerFault::Huge);
             return link;
         },
         false, held},
        {"not a link", [](WebTestService&) { return std::string("not hex"); }, false, held},
    };
    for (const Case& c : cases) {
        const std::string link = c.link(service);
        std::string content = held;
        EXPECT_EQ(DownloadEncryptedLink(link, content), c.result) << c.what;
        EXPECT_EQ(content, c.content) << c.what;
        // Both settings outlive the case that made them and would reach the next one. The checks
        // above are EXPECT and not ASSERT, so a mismatch does not skip this reset.
        SetHttpTimeoutSeconds(0);
        unsetenv("ARDENIX_LINK_ANSWER_LIMIT_BYTES");
    }
}

// A record's thumbnail that already holds its picture (or no link at all) is refused before
// any transfer: nothing reaches the transport, which would log a malformed URL.
TEST_F(DownloadEncryptedLinkTest, TextThatIsNoLinkStartsNoTransfer) {
    const std::string held = "held:";
    for (const std::string& notALink :
         {kPicture, std::string("\xFF\xD8\xFF\xE0", 4), std::string(), std::string("not hex")}) {
        std::string content = held;
        // Capturing starts and ends within each round, because GoogleTest allows one stderr
        // capture at a time; reading the captured text ends it.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(DownloadEncryptedLink(notALink, content));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(content, held);
    }
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(DownloadEncryptedLinkTest, ARefusedPortIsFalse) {
    const std::string link = service.AddLinkFile("car.png", kPicture);
    // The service stops after the link is made, since the link carries its address; the download
    // then meets a port where nothing listens.
    service.Stop();
    std::string content;
    EXPECT_FALSE(DownloadEncryptedLink(link, content));
    EXPECT_EQ(content, "");
}

}  // namespace
