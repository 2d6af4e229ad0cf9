#include "foundation/net/HttpTransport.h"

#include "foundation/text/TextConvert.h"
#include "platform/win32/CodePage.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kCurlOk = 0;
constexpr int kCurlCouldNotConnect = 7;
constexpr int kCurlTimedOut = 28;

struct Part {
    std::string name, fileName, contents;
};

constexpr size_t kMiB = size_t{1} << 20;
// The thread sanitizer's shadow memory counts in the resident size and its checks slow every
// copy: the bounds of the limit tests scale by this.
#if defined(__SANITIZE_THREAD__)
constexpr unsigned kSanitizerFactor = 3;
#else
constexpr unsigned kSanitizerFactor = 1;
#endif

// gzip of `size` zero bytes, made in blocks so that the plain text is never held.
std::string GzipOfZeros(size_t size) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(kMiB, '\0');
    std::string compressed;
    char out[64 * 1024];
    for (size_t fed = 0; fed < size; fed += zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(std::min(zeros.size(), size - fed));
        const int flush = fed + zeros.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return compressed;
}

// gzip of the text.
std::string Gzip(const std::string& text) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string compressed(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return compressed;
}

// Peak resident memory of the process so far, in bytes.
size_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// A real HTTP server on 127.0.0.1 with the routes the tests call.
class HttpTransportTest : public testing::Test {
protected:
    void SetUp() override {
        server.Get("/hello", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_content("hello", "text/plain");
        });
        server.Get(R"(/redirect/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            const int left = std::stoi(request.matches[1]);
            if (left > 0) {
                response.set_redirect("/redirect/" + std::to_string(left - 1));
            } else {
                response.set_content("arrived", "text/plain");
            }
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        server.Get("/a b", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_content("spaced", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock<std::mutex> lock(mutex);
            ++slowArrived;
            arrived.notify_all();
            released.wait_for(lock, 10s, [this] { return release; });
            response.set_content("late", "text/plain");
        });
        server.Post("/json", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.set_content(request.body, "application/json");
        });
        server.Post("/upload", [this](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& reader) {
            Record(request);
            std::vector<Part> parts;
            reader(
                [&parts](const httplib::MultipartFormData& header) {
                    parts.push_back({header.name, header.filename, ""});
                    return true;
                },
                [&parts](const char* data, size_t length) {
                    parts.back().contents.append(data, length);
                    return true;
                });
            {
                std::lock_guard<std::mutex> lock(mutex);
                uploadedParts = parts;
            }
            response.set_content("stored", "text/plain");
        });
        // Hostile answers: a body that never ends (bounded at 4 GiB, and ended as soon as the client
        // stops reading), 50 MB of body, a gzip bomb, and error statuses.
        server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'e');
                for (int k = 0; k < 65536; ++k) {
                    if (!sink.write(chunk.data(), chunk.size()))
                        return false;
                }
                sink.done();
                return true;
            });
        });
        server.Get("/50mb", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(50 * 1000 * 1000, "application/octet-stream",
                                          [](size_t, size_t length, httplib::DataSink& sink) {
                                              const std::string chunk(std::min<size_t>(length, 64 * 1024), 'f');
                                              return sink.write(chunk.data(), chunk.size());
                                          });
        });
        server.Get("/bomb", [this](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            std::lock_guard<std::mutex> lock(mutex);
            response.set_content(bomb, "application/octet-stream");
        });
        server.Get("/bomb-chunked", [this](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            std::string body;
            {
                std::lock_guard<std::mutex> lock(mutex);
                body = bomb;
            }
            response.set_chunked_content_provider(
                "application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    const size_t length = std::min<size_t>(4096, body.size() - offset);
                    return sink.write(body.data() + offset, length);
                });
        });
        server.Get(R"(/status/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            const int status = std::stoi(request.matches[1]);
            if (status == 302) {
                response.set_redirect("/hello");
                return;
            }
            response.status = status;
            response.set_content("{\"code\":" + std::to_string(status) + ",\"msg\":\"refused\"}", "application/json");
        });
        server.Post(R"(/status/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.status = std::stoi(request.matches[1]);
            response.set_content("{\"code\":" + request.matches[1].str() + ",\"msg\":\"refused\"}", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        const auto giveUp = std::chrono::steady_clock::now() + 60s;
        while (!server.is_running() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(server.is_running());
    }

    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        serverThread.join();
        SetHttpTimeoutSeconds(300);
        SetHttpAnswerLimitBytes(0);
        SetHttpReadsAborted(false);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    void Record(const httplib::Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        lastTarget = request.target;
        lastHeaders = request.headers;
        lastParams = request.params;
    }

    std::vector<Part> Parts() {
        std::lock_guard<std::mutex> lock(mutex);
        return uploadedParts;
    }

    std::string Header(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = lastHeaders.find(name);
        return found == lastHeaders.end() ? "<none>" : found->second;
    }

    static std::filesystem::path TempDir() {
        const char* base = std::getenv("ARDENIX_TEST_TMP");
        // One folder per process: test programs may run side by side.
        std::filesystem::path dir =
            std::filesystem::path(base ? base : "/tmp") / ("http-transport-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }

    static std::string WriteTempFile(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = TempDir() / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    void SetBomb(std::string body) {
        std::lock_guard<std::mutex> lock(mutex);
        bomb = std::move(body);
    }

    httplib::Server server;
    std::string bomb;  // guarded by mutex: the body of the gzip routes
    std::thread serverThread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;             // guarded by mutex
    std::condition_variable arrived;  // a request reached "/slow"
    int slowArrived = 0;              // guarded by mutex
    std::string lastTarget;           // guarded by mutex
    httplib::Headers lastHeaders;     // guarded by mutex
    httplib::Params lastParams;       // guarded by mutex
    std::vector<Part> uploadedParts;  // guarded by mutex
};

TEST_F(HttpTransportTest, GetWithHeadersSendsTheLinesAndReturnsTheBody) {
    std::string response;
    EXPECT_EQ(HttpGetWithHeaders(Url("/hello"), {"Blade-Auth:token-1", "X-Extra: two"}, response, 300), kCurlOk);
    EXPECT_EQ(response, "hello");
    EXPECT_EQ(Header("Blade-Auth"), "token-1");
    EXPECT_EQ(Header("X-Extra"), "two");
}

TEST_F(HttpTransportTest, PostJsonSendsALargeBodyWhole) {
    std::string body = "{\"items\":[";
    for (int i = 0; body.size() < 100 * 1024; ++i) {
        body += (i ? "," : "") + std::to_string(i);
    }
    body += "]}";
    std::string response;
    EXPECT_EQ(HttpPostJson(Url("/json"), {"Blade-Auth:abc"}, body, response, 300, ""), kCurlOk);
    EXPECT_EQ(response.size(), body.size());
    EXPECT_EQ(response, body);
    EXPECT_EQ(Header("Content-Type"), "application/json");
    EXPECT_EQ(Header("Blade-Auth"), "abc");
}

TEST_F(HttpTransportTest, PostJsonAddsTheEscapedUserName) {
    std::string response;
    EXPECT_EQ(HttpPostJson(Url("/json?tenant=1"), {}, "{}", response, 300, "li ming&co"), kCurlOk);
    EXPECT_EQ(response, "{}");
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NE(lastTarget.find("&username=li%20ming%26co"), std::string::npos) << lastTarget;
    ASSERT_EQ(lastParams.count("username"), 1u);
    EXPECT_EQ(lastParams.find("username")->second, "li ming&co");
}

TEST_F(HttpTransportTest, GetFollowsTenRedirectsAndRefusesTheEleventh) {
    std::string response;
    EXPECT_TRUE(HttpGet(Url("/redirect/10"), response));
    EXPECT_EQ(response, "arrived");
    EXPECT_EQ(Header("Referer"), Url("/redirect/1"));  // set on each hop
    std::string refused;
    EXPECT_FALSE(HttpGet(Url("/redirect/11"), refused));
    EXPECT_EQ(refused.find("arrived"), std::string::npos);
}

TEST_F(HttpTransportTest, GetRefusesRedirectsToOtherProtocols) {
    std::string response;
    EXPECT_FALSE(HttpGet(Url("/to-file"), response));
    EXPECT_EQ(response.find("\n"), std::string::npos);  // nothing of the local file
}

TEST_F(HttpTransportTest, GetSendsSpacesAsPercent20AndNamesTheProgram) {
    std::string response;
    EXPECT_TRUE(HttpGet(Url("/a b"), response));
    EXPECT_EQ(response, "spaced");
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(lastTarget, "/a%20b");
    }
    EXPECT_EQ(Header("User-Agent").rfind("ArdenixDudOD/", 0), 0u) << Header("User-Agent");
    EXPECT_NE(Header("Accept-Encoding"), "<none>");  // every encoding the library supports
}

TEST_F(HttpTransportTest, FailuresGiveTheirCodes) {
    // A port that nothing listens on.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int freePort = ntohs(address.sin_port);
    close(probe);
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(freePort) + "/hello";

    std::string response;
    EXPECT_EQ(HttpGetWithHeaders(refusedUrl, {}, response, 300), kCurlCouldNotConnect);
    EXPECT_EQ(HttpPostJson(refusedUrl, {}, "{}", response, 300, ""), kCurlCouldNotConnect);
    EXPECT_FALSE(HttpGet(refusedUrl, response));
    EXPECT_EQ(HttpUploadAttachments(refusedUrl, {}, "{}", response, {}), -1);

    // A server that answers too late.
    EXPECT_EQ(HttpGetWithHeaders(Url("/slow"), {}, response, 1), kCurlTimedOut);
    SetHttpTimeoutSeconds(1);  // the setting bounds calls without their own time-out
    EXPECT_FALSE(HttpGet(Url("/slow"), response));
    EXPECT_EQ(HttpGetWithHeaders(Url("/slow"), {}, response, 300), kCurlTimedOut);
    EXPECT_TRUE(response.empty());
}

TEST_F(HttpTransportTest, AttachmentsAndThumbnailsSendTheirPartsInOrder) {
    std::string response;
    EXPECT_EQ(HttpUploadAttachments(Url("/upload"), {}, "{\"id\":1}", response, {"Blade-Auth:t"}), 0);
    EXPECT_EQ(response, "stored");
    std::vector<Part> parts = Parts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "data");
    EXPECT_EQ(parts[0].contents, "{\"id\":1}");
    EXPECT_EQ(Header("Blade-Auth"), "t");

    const std::string binary("\x89PNG\0\x01", 6);
    struct Case {
        int (*upload)(const std::string&, const HttpBuffers&, const std::string&, std::string&, const HttpHeaderLines&);
        const char* fileName;
    };
    for (const Case& c : {Case{HttpUploadAttachments, "NoName.limg"}, Case{HttpUploadThumbnails, "NoName.kimg"}}) {
        std::string answer;
        ASSERT_EQ(c.upload(Url("/upload"), {{"b", "second"}, {"a", binary}}, "meta", answer, {}), 0);
        parts = Parts();
        ASSERT_EQ(parts.size(), 5u);
        const char* names[] = {"data", "file", "end", "file", "end"};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].name, names[i]) << i;
        }
        EXPECT_EQ(parts[1].fileName, c.fileName);
        EXPECT_EQ(parts[3].fileName, c.fileName);
        EXPECT_EQ(parts[1].contents, binary);  // key order: "a" first
        EXPECT_EQ(parts[3].contents, "second");
        EXPECT_EQ(parts[2].contents, "end");
    }
}

TEST_F(HttpTransportTest, FileUploadsReadTheLocalFiles) {
    const std::string first = WriteTempFile("first.quorla", "first contents");
    const std::string second = WriteTempFile("second.jpg", std::string("\xFF\xD8\xFF\x00", 4));
    std::string response;
    ASSERT_EQ(HttpUploadFile(Url("/upload"), first, {{"zeta", "26"}, {"alpha", "1"}}, response, {}), 0);
    std::vector<Part> parts = Parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "alpha");
    EXPECT_EQ(parts[0].contents, "1");
    EXPECT_EQ(parts[1].name, "zeta");
    EXPECT_EQ(parts[2].name, "file");
    EXPECT_EQ(parts[2].fileName, "first.quorla");
    EXPECT_EQ(parts[2].contents, "first contents");

    ASSERT_EQ(HttpUploadFiles(Url("/upload"), {first, second}, {}, "list", response), 0);
    parts = Parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "data");
    EXPECT_EQ(parts[0].contents, "list");
    EXPECT_EQ(parts[1].fileName, "first.quorla");
    EXPECT_EQ(parts[2].name, "file");
    EXPECT_EQ(parts[2].fileName, "second.jpg");
    EXPECT_EQ(parts[2].contents, std::string("\xFF\xD8\xFF\x00", 4));

    const std::string missing = (TempDir() / "does-not-exist.quorla").string();
    EXPECT_EQ(HttpUploadFile(Url("/upload"), missing, {}, response, {}), -1);
    EXPECT_EQ(HttpUploadFiles(Url("/upload"), {first, missing}, {}, "list", response), -1);
    std::filesystem::remove_all(TempDir());
}

// The uploads name their files in the ANSI code page; a Chinese name under code page 936 is
// found on disk (where names are UTF-8) and goes out under its UTF-8 name.
TEST_F(HttpTransportTest, FileUploadsOpenAnsiPathsThroughTheSystemForm) {
    const UINT savedCodePage = GetACP();
    const std::string utf8Path = WriteTempFile("门店照片.png", "picture bytes");
    const std::string windowsPath = TempDir().string() + "\\" + "门店照片.png";
    for (const UINT codePage : {UINT{CP_UTF8}, UINT{936}}) {
        ASSERT_TRUE(ardenix::SetAnsiCodePage(codePage));
        for (const std::string& path : {utf8Path, windowsPath}) {
            SCOPED_TRACE(std::to_string(codePage) + " " + path);
            const std::string ansiPath = Utf8ToAnsi(path);
            std::string response;
            ASSERT_EQ(HttpUploadFile(Url("/upload"), ansiPath, {}, response, {}), 0);
            std::vector<Part> parts = Parts();
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(parts[0].fileName, "门店照片.png");
            EXPECT_EQ(parts[0].contents, "picture bytes");
            ASSERT_EQ(HttpUploadFiles(Url("/upload"), {ansiPath}, {}, "data", response), 0);
            parts = Parts();
            ASSERT_EQ(parts.size(), 2u);
            EXPECT_EQ(parts[1].fileName, "门店照片.png");
        }
    }
    ardenix::SetAnsiCodePage(savedCodePage);
    std::filesystem::remove_all(TempDir());
}

TEST_F(HttpTransportTest, NamedBufferUploadSendsNoExpectHeader) {
    std::string response;
    const std::string big(200 * 1024, 'x');  // large enough for the library to ask for 100-continue
    ASSERT_EQ(HttpUploadNamedBuffer(Url("/upload"), "car.png", big, {{"token", "t1"}}, response, {"X-Caller:yes"}), 0);
    const std::vector<Part> parts = Parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "token");
    EXPECT_EQ(parts[0].contents, "t1");
    EXPECT_EQ(parts[1].name, "file");
    EXPECT_EQ(parts[1].fileName, "car.png");
    EXPECT_EQ(parts[1].contents.size(), big.size());
    EXPECT_EQ(parts[2].name, "end");
    EXPECT_EQ(Header("Expect"), "<none>");
    EXPECT_EQ(Header("X-Caller"), "yes");
}

TEST_F(HttpTransportTest, AnswersBeyondTheLimitEndWithAnErrorInTime) {
    constexpr unsigned kTimeoutSeconds = 120;  // a safety net: the limit ends these calls
    const size_t peakBefore = PeakResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    {
        // The default limit ends a body that never ends.
        std::string response;
        HttpExchange exchange;
        EXPECT_EQ(HttpGetWithHeaders(Url("/endless"), {}, response, kTimeoutSeconds, exchange), kHttpAnswerTooLarge);
        EXPECT_EQ(response.size(), kDefaultHttpAnswerLimitBytes);
        EXPECT_TRUE(exchange.answerTooLarge);
        EXPECT_EQ(exchange.status, 200);
    }
    {
        // 50 MB against the default limit, then against a limit of the call's own.
        std::string response;
        EXPECT_EQ(HttpGetWithHeaders(Url("/50mb"), {}, response, kTimeoutSeconds), kHttpAnswerTooLarge);
        EXPECT_EQ(response.size(), kDefaultHttpAnswerLimitBytes);
        std::string small;
        HttpExchange exchange;
        exchange.answerLimitBytes = 4 * kMiB;
        EXPECT_FALSE(HttpGet(Url("/50mb"), small, exchange));
        EXPECT_EQ(small.size(), 4 * kMiB);
        EXPECT_TRUE(exchange.answerTooLarge);
    }
    {
        // The setting bounds calls that set no limit, uploads' answers included.
        SetHttpAnswerLimitBytes(3);
        EXPECT_EQ(GetHttpAnswerLimitBytes(), 3u);
        std::string response;
        EXPECT_EQ(HttpUploadAttachments(Url("/upload"), {}, "{}", response, {}), -1);
        EXPECT_EQ(response, "sto");
        std::string json;
        EXPECT_EQ(HttpPostJson(Url("/json"), {}, "{\"a\":1}", json, kTimeoutSeconds, ""), kHttpAnswerTooLarge);
        EXPECT_EQ(json, "{\"a");
        SetHttpAnswerLimitBytes(0);
        EXPECT_EQ(GetHttpAnswerLimitBytes(), kDefaultHttpAnswerLimitBytes);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, kTimeoutSeconds);
    // Nothing near the 4 GiB the server would send was held: the answers at the limit (their
    // strings' capacity may double) and the server's own 50 MB body fit well under this.
    EXPECT_LT(PeakResidentBytes() - std::min(PeakResidentBytes(), peakBefore),
              8 * kSanitizerFactor * kDefaultHttpAnswerLimitBytes);
}

TEST_F(HttpTransportTest, AGzipBombIsRefusedByItsRatioAndTextIsCountedAsItInflates) {
    constexpr unsigned kTimeoutSeconds = 120;  // a safety net: the ratio and the limit end these calls
    SetHttpTimeoutSeconds(kTimeoutSeconds);
    // 256 MiB of zeros from about 256 KB, whole and in chunks of 4 KB.
    const std::string zeros = GzipOfZeros(256 * kMiB);
    ASSERT_LT(zeros.size(), kMiB);
    for (const char* path : {"/bomb", "/bomb-chunked"}) {
        SCOPED_TRACE(path);
        SetBomb(zeros);
        const size_t peakBefore = PeakResidentBytes();
        std::string response;
        HttpExchange exchange;
        exchange.answerLimitBytes = 512 * kMiB;  // the ratio, not the limit, ends it
        EXPECT_FALSE(HttpGet(Url(path), response, exchange));
        EXPECT_TRUE(exchange.answerTooLarge);
        EXPECT_TRUE(exchange.expandedTooFar);
        // Refused after a few MiB: one read of the wire buffer may expand about 16 MiB.
        EXPECT_LT(response.size(), 24 * kMiB) << response.size();
        EXPECT_EQ(response.find_first_not_of('\0'), std::string::npos);
        EXPECT_LT(PeakResidentBytes() - std::min(PeakResidentBytes(), peakBefore), 64 * kSanitizerFactor * kMiB);
    }
    // Text that compresses as a real list does (about eleven times) is taken, counted as it
    // inflates: past the limit it ends there, below it it comes whole.
    std::string text;
    for (int row = 0; text.size() < 48 * kMiB; ++row) {
        text += "{\"row\":" + std::to_string(row) + ",\"brand\":\"BMW\"},";
    }
    SetBomb(Gzip(text));
    std::string bounded;
    HttpExchange exchange;
    EXPECT_FALSE(HttpGet(Url("/bomb-chunked"), bounded, exchange));
    EXPECT_TRUE(exchange.answerTooLarge);
    EXPECT_FALSE(exchange.expandedTooFar);
    EXPECT_EQ(bounded.size(), kDefaultHttpAnswerLimitBytes);
    std::string whole;
    HttpExchange generous;
    generous.answerLimitBytes = 64 * kMiB;
    EXPECT_TRUE(HttpGet(Url("/bomb"), whole, generous));
    EXPECT_FALSE(generous.answerTooLarge);
    EXPECT_TRUE(whole == text);
}

TEST_F(HttpTransportTest, AbortedReadsEndTheGetsUnderWayAndLetPostsGo) {
    int withHeaders = -1;
    bool link = true;
    std::string linkBody;
    std::thread get([&] {
        std::string body;
        withHeaders = HttpGetWithHeaders(Url("/slow"), {}, body, 300);
    });
    std::thread linkGet([&] { link = HttpGet(Url("/slow"), linkBody); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(arrived.wait_for(lock, 60s, [this] { return slowArrived == 2; }));  // a safety net
    }
    SetHttpReadsAborted(true);
    get.join();
    linkGet.join();
    // Ended by the abort while the server still holds both answers.
    EXPECT_EQ(withHeaders, kHttpReadAborted);
    EXPECT_FALSE(link);
    EXPECT_EQ(linkBody, "");
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_FALSE(release);
    }
    // A GET made now fails before it is sent; a POST still goes.
    std::string body;
    EXPECT_EQ(HttpGetWithHeaders(Url("/hello"), {}, body, 300), kHttpReadAborted);
    EXPECT_FALSE(HttpGet(Url("/hello"), body));
    EXPECT_EQ(body, "");
    EXPECT_EQ(HttpPostJson(Url("/json"), {}, "{\"a\":1}", body, 300, ""), kCurlOk);
    EXPECT_EQ(body, "{\"a\":1}");
    SetHttpReadsAborted(false);
    body.clear();
    EXPECT_TRUE(HttpGet(Url("/hello"), body));
    EXPECT_EQ(body, "hello");
}

TEST_F(HttpTransportTest, TheCallerGetsTheStatusAndErrorStatusesFail) {
    struct Case {
        int status;
        int getCode;   // HttpGetWithHeaders
        bool getLink;  // HttpGet, which follows the redirect
        long linkStatus;
    };
    const Case cases[] = {
        {500, kHttpErrorStatus, false, 500},
        {404, kHttpErrorStatus, false, 404},
        {401, kHttpErrorStatus, false, 401},
        {302, kCurlOk, true, 200},
    };
    for (const Case& c : cases) {
        const std::string url = Url("/status/" + std::to_string(c.status));
        std::string response;
        HttpExchange exchange;
        EXPECT_EQ(HttpGetWithHeaders(url, {}, response, 300, exchange), c.getCode) << c.status;
        EXPECT_EQ(exchange.status, c.status);
        EXPECT_EQ(HttpGetWithHeaders(url, {}, response, 300), c.getCode) << c.status;
        std::string link;
        HttpExchange linkExchange;
        EXPECT_EQ(HttpGet(url, link, linkExchange), c.getLink) << c.status;
        EXPECT_EQ(linkExchange.status, c.linkStatus);
        EXPECT_EQ(HttpGet(url, link), c.getLink) << c.status;
    }
    // The body of an error answer stays for the caller to read.
    std::string response;
    EXPECT_EQ(HttpGetWithHeaders(Url("/status/500"), {}, response, 300), kHttpErrorStatus);
    EXPECT_EQ(response, "{\"code\":500,\"msg\":\"refused\"}");
    // A JSON POST gives its status, and leaves judging the refusal's body to the caller.
    std::string posted;
    HttpExchange exchange;
    EXPECT_EQ(HttpPostJson(Url("/status/500"), {}, "{}", posted, 300, "", exchange), kCurlOk);
    EXPECT_EQ(exchange.status, 500);
    EXPECT_EQ(posted, "{\"code\":500,\"msg\":\"refused\"}");
    EXPECT_EQ(HttpUploadNamedBuffer(Url("/status/500"), "a.quorla", "x", {}, response, {}), -1);
    EXPECT_EQ(HttpUploadAttachments(Url("/status/401"), {}, "{}", response, {}), -1);
}

TEST_F(HttpTransportTest, HeaderLinesWithLineBreaksAreRefusedBeforeSending) {
    const HttpHeaderLines injected[] = {
        {"Blade-Auth:token\r\nX-Injected:1"},
        {"Blade-Auth:ok", "X-Smuggled:1\n\nGET /hello HTTP/1.1"},
        {"Blade-Auth:a\rb"},
        {std::string("Blade-Auth:cut\0rest", 20)},
    };
    for (const HttpHeaderLines& headers : injected) {
        std::string response;
        EXPECT_EQ(HttpGetWithHeaders(Url("/status/200"), headers, response, 300), kHttpRefusedHeaderLine);
        EXPECT_EQ(HttpPostJson(Url("/status/200"), headers, "{}", response, 300, ""), kHttpRefusedHeaderLine);
        EXPECT_EQ(HttpUploadAttachments(Url("/status/200"), {}, "{}", response, headers), -1);
        EXPECT_EQ(HttpUploadNamedBuffer(Url("/status/200"), "a", "x", {}, response, headers), -1);
        EXPECT_TRUE(response.empty());
    }
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(lastTarget, "");  // nothing reached the server
}

// Captures the raw bytes of one request, so that the order of the header lines shows.
class RawRequestCapture {
public:
    RawRequestCapture() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(listener, 1);
        thread = std::thread([this] { Serve(); });
    }
    ~RawRequestCapture() {
        shutdown(listener, SHUT_RDWR);
        thread.join();
        close(listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/raw"; }
    // Valid after the request returned.
    std::string Request() {
        std::lock_guard<std::mutex> lock(mutex);
        return request;
    }

private:
    void Serve() {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        timeval timeout{10, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        std::string received;
        char buffer[4096];
        for (int reads = 0; reads < 1000; ++reads) {
            const std::size_t end = received.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t bodyLength = 0;
                const std::size_t at = received.find("Content-Length: ");
                if (at != std::string::npos && at < end) {
                    bodyLength = std::stoul(received.substr(at + 16));
                }
                if (received.size() >= end + 4 + bodyLength) {
                    break;
                }
            }
            const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
            if (count <= 0) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(count));
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            request = received;
        }
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(connection);
    }

    int listener = -1;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::string request;  // guarded by mutex
};

TEST(HttpTransportRawTest, HeaderLinesGoOutInOrderAfterTheContentType) {
    {
        RawRequestCapture capture;
        std::string response;
        ASSERT_EQ(HttpPostJson(capture.Url(), {"Blade-Auth:token", "Tenant-Id:000000"}, "{\"a\":1}", response, 300, ""),
                  kCurlOk);
        EXPECT_EQ(response, "ok");
        const std::string raw = capture.Request();
        const std::size_t type = raw.find("\r\ncontent-type:application/json\r\n");
        const std::size_t auth = raw.find("\r\nBlade-Auth:token\r\n");
        const std::size_t tenant = raw.find("\r\nTenant-Id:000000\r\n");
        ASSERT_NE(type, std::string::npos) << raw;
        ASSERT_NE(auth, std::string::npos) << raw;
        ASSERT_NE(tenant, std::string::npos) << raw;
        EXPECT_LT(type, auth);
        EXPECT_LT(auth, tenant);
        EXPECT_EQ(raw.substr(raw.size() - 7), "{\"a\":1}");
    }
    {
        RawRequestCapture capture;
        std::string response;
        ASSERT_EQ(HttpPostJson(capture.Url(), {}, "{}", response, 300, ""), kCurlOk);
        EXPECT_NE(capture.Request().find("\r\ncontent-type:application/json\r\n"), std::string::npos);
    }
    {
        RawRequestCapture capture;
        std::string response;
        ASSERT_EQ(HttpGetWithHeaders(capture.Url(), {"B-Second:2", "A-First:1"}, response, 300), kCurlOk);
        const std::string raw = capture.Request();
        EXPECT_LT(raw.find("\r\nB-Second:2\r\n"), raw.find("\r\nA-First:1\r\n")) << raw;
    }
}

TEST(HttpTransportRawTest, UrlEscapeAndUnescape) {
    struct Case {
        std::string text, escaped;
    };
    const Case cases[] = {
        {"a b", "a%20b"},
        {"x&y=z", "x%26y%3Dz"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"宝马", "%E5%AE%9D%E9%A9%AC"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        UrlEscape(text);
        EXPECT_EQ(text, c.escaped);
        UrlUnescape(text);
        EXPECT_EQ(text, c.text.substr(0, c.text.find('\0')));  // the decoded text ends at a NUL
    }
    std::string mixed = "100%25+ok%2";
    UrlUnescape(mixed);
    EXPECT_EQ(mixed, "100%+ok%2");
}

}  // namespace
