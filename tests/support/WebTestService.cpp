/*
 * Runs an HTTP server on the loopback address that answers the program's web requests in tests.
 * Start() binds a port and listens on a thread of its own; a request then goes to Serve(), which
 * records and logs it, takes a prepared answer or fault waiting for its path, and otherwise lets
 * Dispatch() find the endpoint in routes_. The endpoints work on JSON that LoadData() keeps in
 * memory, so what one request changes shows in later answers. The test's thread and the server's
 * workers share this state under lock_, and released_ wakes the answers that are being held back.
 */
#include "tests/support/WebTestService.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/cipher/MD5.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/system/BuildSettings.h"

#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <tuple>

#ifndef WEB_TEST_SERVICE_SAMPLE_DATA
#define WEB_TEST_SERVICE_SAMPLE_DATA ""
#endif

namespace {

using namespace std::chrono_literals;

// The server binds to this host and the links it hands out are built from it, so the two cannot
// drift apart.
constexpr const char* kHost = "127.0.0.1";
constexpr const char* kApiPrefix = "/api";
constexpr const char* kFilesPrefix = "/files/";
// Ends a stalled answer when neither ReleaseStalls() nor Stop() does, so a forgotten release costs
// a test half a minute and does not hang it.
constexpr auto kStallLimit = 30s;
// A stalled, held or trickled answer keeps its worker until it ends, so 48 of them at once would
// leave the next connection waiting.
constexpr std::size_t kServerWorkers = 48;
// How long a connection may wait for its client's next bytes (or room for the answer's): a
// safety net that a client on a loaded machine never reaches.
constexpr time_t kReadTimeoutSeconds = 60;
// The first byte of a TLS record carrying a handshake: a client speaking https to this
// plain port. It is closed at once, so the client fails its handshake without waiting.
constexpr unsigned char kTlsHandshakeRecord = 0x16;
// Query parameters and header lines whose values the log never shows.
constexpr const char* kSecretParams[] = {"refresh_token", "token",    "Blade-Auth", "password",    "shareNumber",
                                         "sharePassword", "sharenum", "sharepwd",   "oldPassword", "newPassword"};
constexpr const char* kSecretHeaders[] = {"Blade-Auth", "Authorization"};

// The sizes are compared first because std::equal takes the length from `a` alone and would read
// past a shorter `b`. The casts matter too: tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Without a colon find() gives npos and the whole line counts as the name.
std::string HeaderName(const std::string& line) {
    return line.substr(0, line.find(':'));
}

// A socket stream that keeps the header lines of the request it reads, in the order sent
// (the parsed request holds them sorted by name).
class RecordingSocketStream final : public httplib::Stream {
public:
    explicit RecordingSocketStream(int socket) : socket_(socket) {}

    // Bytes left in the buffer count as readable. Asking the socket alone would wait for the full
    // limit when the client has already sent everything.
    bool is_readable() const override { return next_ < end_ || Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }

    // Refills the buffer only when it is used up, then hands out at most `size` bytes of it. With
    // 4096 bytes received and 1000 asked for, next_ moves to 1000 and the next three calls of that
    // size need no recv. A zero from recv, the client's orderly close, is passed on as it is.
    ssize_t read(char* data, size_t size) override {
        if (next_ == end_) {
            if (!Wait(POLLIN)) {
                return -1;
            }
            const ssize_t received = ::recv(socket_, buffer_, sizeof buffer_, 0);
            if (received <= 0) {
                return received;
            }
            // Only the first byte of the connection is tested; the same value at the start of a
            // later block is ordinary body data.
            if (firstRead_ && static_cast<unsigned char>(buffer_[0]) == kTlsHandshakeRecord) {
                return -1;
            }
            firstRead_ = false;
            next_ = 0;
            end_ = static_cast<size_t>(received);
            // Captured before the parser gets the bytes, because it is here that the order and
            // spelling of the header lines are still as sent.
            Capture(buffer_, end_);
        }
        const size_t count = std::min(size, end_ - next_);
        std::memcpy(data, buffer_ + next_, count);
        next_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, size_t size) override {
        if (!Wait(POLLOUT)) {
            return -1;
        }
        // May send fewer bytes than asked and returns how many. MSG_NOSIGNAL turns a client that
        // has gone away into an error result; without it SIGPIPE would end the whole test process.
        return ::send(socket_, data, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = kHost;
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = kHost;
        port = 0;
    }
    socket_t socket() const override { return socket_; }

    // "Name:value" lines of the request head, as sent.
    std::vector<std::string> HeaderLines() const {
        // The lines are cut at "\n", so the "\r" of each line end has to be taken off, or
        // comparisons with the expected header text would fail.
        std::vector<std::string> lines;
        std::istringstream head(head_);
        std::string line;
        std::getline(head, line);  // the request line
        while (std::getline(head, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }

private:
    bool Wait(short events) const {
        pollfd entry{socket_, events, 0};
        // A hang-up or socket error also wakes poll, but without the wanted event it counts as not
        // ready. The limit is 60 * 1000 ms.
        return ::poll(&entry, 1, static_cast<int>(kReadTimeoutSeconds * 1000)) > 0 && (entry.revents & events) != 0;
    }

    // Collects the request head across reads. The blank line that ends it may be split between two
    // blocks, so the search runs over all that was gathered and not over the new block alone.
    void Capture(const char* data, size_t size) {
        if (headDone_) {
            return;
        }
        head_.append(data, size);
        const auto end = head_.find("\r\n\r\n");
        if (end != std::string::npos) {
            // Keeps the line end of the last header and drops the blank line and any body bytes
            // read along with it. In "A:1\r\n\r\nxy" the match is at 3, so 5 characters stay:
            // "A:1\r\n".
            head_.resize(end + 2);
            headDone_ = true;
        }
    }

    // Not owned: RecordingServer shuts it down and closes it after the stream is gone.
    int socket_;
    char buffer_[4096];
    // The bytes from next_ up to end_ are received but not yet handed to the parser; equal values
    // mean an empty buffer.
    size_t next_ = 0;
    size_t end_ = 0;
    bool firstRead_ = true;
    bool headDone_ = false;
    std::string head_;
};

// The stream of the request being handled on this thread.
thread_local const RecordingSocketStream* currentStream = nullptr;

// A server that answers one request per connection through the recording stream.
class RecordingServer final : public httplib::Server {
private:
    // Handles the connection from first byte to close on one worker thread. Serve() runs inside
    // process_request, which is how it can reach the stream through currentStream.
    bool process_and_close_socket(socket_t socket) override {
        bool handled = false;
        {
            RecordingSocketStream stream(socket);
            currentStream = &stream;
            bool closed = false;
            // The `true` asks for the connection to be closed after this answer. A stream
            // therefore sees one request, and its captured head belongs to that request.
            handled = process_request(stream, true, closed, [](httplib::Request&) {});
            // The stream is a local object, so the pointer is cleared before it goes; the worker
            // thread lives on and takes other connections.
            currentStream = nullptr;
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return handled;
    }
};

// One line of JSON with UTF-8 texts as they are.
std::string CompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

std::string CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills our own struct. Plain localtime shares one static result between threads,
    // and several workers may answer at once.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Hides the values of the secret parameters and keeps the order of the pairs:
// "pageNum=1&token=abc" becomes "pageNum=1&token=***".
std::string MaskedQuery(const std::string& query) {
    std::string masked;
    std::istringstream pairs(query);
    std::string pair;
    while (std::getline(pairs, pair, '&')) {
        const auto equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        const bool secret = std::any_of(std::begin(kSecretParams), std::end(kSecretParams),
                                        [&](const char* s) { return EqualsIgnoringCase(name, s); });
        if (!masked.empty())
            masked += '&';
        // A secret name without "=" carries no value to hide and stays as it is.
        masked += secret && equals != std::string::npos ? name + "=***" : pair;
    }
    return masked;
}

// The value is replaced whole, so a masked line still tells that the header was sent and how its
// name was spelled.
std::string MaskedHeaderLine(const std::string& line) {
    const std::string name = HeaderName(line);
    const bool secret = std::any_of(std::begin(kSecretHeaders), std::end(kSecretHeaders),
                                    [&](const char* s) { return EqualsIgnoringCase(name, s); });
    return secret ? name + ":***" : line;
}

// Every string becomes a number and every number a string ("code" and "msg" stay).
void SpoilTypes(Json::Value& value) {
    // Walks objects and arrays in place and leaves nulls alone. {"total":3,"ok":true,"name":"a"}
    // becomes {"total":"3","ok":"true","name":12345}.
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            // Skipped at every depth, so the answer still reads as a success and the client goes
            // on to the spoiled members.
            if (name != "code" && name != "msg") {
                SpoilTypes(value[name]);
            }
        }
    } else if (value.isArray()) {
        for (Json::Value& item : value) {
            SpoilTypes(item);
        }
    } else if (value.isString()) {
        value = 12345;
    } else if (value.isNumeric() || value.isBool()) {
        value = value.isBool() ? (value.asBool() ? "true" : "false") : value.asString();
    }
}

// Bytes [offset, offset + length) of the 50 MB answer: a JSON object whose "msg" is all "x".
std::string HugeJsonAnswerPiece(size_t offset, size_t length) {
    static const std::string head = R"({"code":200,"msg":")";
    static const std::string tail = R"("})";
    std::string piece;
    // Each byte follows from its position alone, so the pieces fit together however the caller
    // cuts them. The head is 19 bytes long: offset 0 with length 21 gives the head and "xx". The
    // range has to end within kHugeAnswerBytes, because the tail is indexed from there.
    for (size_t at = offset; at < offset + length; ++at) {
        if (at < head.size()) {
            piece += head[at];
        } else if (at >= WebTestService::kHugeAnswerBytes - tail.size()) {
            piece += tail[at - (WebTestService::kHugeAnswerBytes - tail.size())];
        } else {
            piece += 'x';
        }
    }
    return piece;
}

// gzip of `size` bytes of `text` repeated (the whole text once when `size` is 0), made in
// blocks so that the plain bytes are never held.
std::string Gzip(const std::string& text, size_t size = 0) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer in place of
    // its own format.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    const size_t total = size == 0 ? text.size() : size;
    std::string compressed;
    char out[64 * 1024];
    size_t fed = 0;
    do {
        // Every round feeds `text` from its start, cut to what is still missing. For a text of 1
        // MB and a size of 2.5 MB the pieces are 1, 1 and 0.5 MB. When a size is given the text
        // must not be empty, or `fed` would never reach `total`.
        const size_t piece = std::min(text.size(), total - fed);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = static_cast<uInt>(piece);
        fed += piece;
        // Z_FINISH belongs to the last piece only, as it ends the gzip stream. An empty text with
        // size 0 still passes here once and gives a complete, empty gzip.
        const int flush = fed >= total ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (fed < total);
    deflateEnd(&stream);
    return compressed;
}

// The bomb's bytes, made once for the process.
const std::string& GzipBombBody() {
    // The static is built by the first caller while others wait for it. A block of 1 MiB of zero
    // bytes is fed again and again up to kGzipBombBytes.
    static const std::string body = Gzip(std::string(size_t{1} << 20, '\0'), WebTestService::kGzipBombBytes);
    return body;
}

}  // namespace

// Repeated headers all come back, in the order sent and with their own spelling. Authenticated()
// and ClientAuthorized() depend on this to notice a header that was sent twice.
std::vector<std::string> RecordedRequest::HeaderLinesNamed(const std::string& name) const {
    std::vector<std::string> lines;
    for (const std::string& line : headerLines) {
        if (EqualsIgnoringCase(HeaderName(line), name)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A missing parameter and an empty one both give an empty text; code that must tell them apart
// looks in `params` itself.
std::string RecordedRequest::Param(const std::string& name) const {
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

// Dispatch() looks up the whole path, so a row has to carry the "/api" prefix. The login and
// refresh rows are marked false because their callers have no valid access token yet; those
// endpoints check the client's own headers through ClientAuthorized().
WebTestService::WebTestService(const std::string& dataFolder)
    // One row per endpoint: its path and whether it wants a valid "Blade-Auth" line.
    : routes_{
          {"/api/kolt/login.json", {&WebTestService::Login, false}},
          {"/api/kolt/refreshToken", {&WebTestService::RefreshTokenAnswer, false}},
          {"/api/kolt/loginout", {&WebTestService::LoginOut, true}},
          {"/api/kolt/customer/list", {&WebTestService::CustomerList, true}},
          {"/api/kolt/cut/list", {&WebTestService::CutList, true}},
          {"/api/kolt/draw/list", {&WebTestService::DrawList, true}},
          {"/api/kolt/userdraw/list", {&WebTestService::UserDrawList, true}},
          {"/api/kolt/drawRecord/list", {&WebTestService::DrawRecordList, true}},
          {"/api/kolt/draw/favouriteList", {&WebTestService::FavouriteList, true}},
          {"/api/kolt/url/getInfo", {&WebTestService::UrlGetInfo, true}},
          {"/api/kolt/draw/getPubf", {&WebTestService::DrawGetPubf, true}},
          {"/api/kolt/draw/selectAttach", {&WebTestService::DrawSelectAttach, true}},
          {"/api/kolt/record/add", {&WebTestService::RecordAdd, true}},
          {"/api/kolt/apply/addRecord", {&WebTestService::ApplyAddRecord, true}},
          {"/api/kolt/draw/favourite", {&WebTestService::DrawFavourite, true}},
          {"/api/kolt/userdraw/save", {&WebTestService::UserDrawSave, true}},
          {"/api/kolt/userdraw/uploadThumb", {&WebTestService::UserDrawUploadThumb, true}},
          {"/api/kolt/drawRecord/upload", {&WebTestService::DrawRecordUpload, true}},
          {"/api/kolt/userdraw/getInfo", {&WebTestService::UserDrawGetInfo, true}},
          {"/api/kolt/userdraw/remove", {&WebTestService::UserDrawRemove, true}},
          {"/api/kolt/share/share", {&WebTestService::ShareShare, true}},
          {"/api/kolt/share/cancelshare", {&WebTestService::ShareCancelShare, true}},
          {"/api/kolt/share/getShare", {&WebTestService::ShareGetShare, true}},
          {"/api/kolt/draw/add", {&WebTestService::DrawAdd, true}},
          {"/api/kolt/draw/uploadthumb", {&WebTestService::DrawUploadThumb, true}},
          {"/api/kolt/draw/modify", {&WebTestService::DrawModify, true}},
          {"/api/kolt/url/editdraw", {&WebTestService::UrlEditDraw, true}},
          {"/api/kolt/url/remove", {&WebTestService::UrlRemove, true}},
          {"/api/kolt/draw/approve", {&WebTestService::DrawApprove, true}},
          {"/api/kolt/draw/rollbackapprove", {&WebTestService::DrawApprove, true}},
          {"/api/kolt/draw/modifyScope", {&WebTestService::DrawModifyScope, true}},
          {"/api/kolt/draw/modifyisuse", {&WebTestService::DrawModifyIsUse, true}},
          {"/api/kolt/draw/removeAttach", {&WebTestService::DrawRemoveAttach, true}},
          {"/api/kolt/draw/uploadAttach", {&WebTestService::DrawUploadAttach, true}},
          {"/api/kolt/user/getInfo", {&WebTestService::UserGetInfo, true}},
          {"/api/kolt/getInfo", {&WebTestService::GetInfo, true}},
          {"/api/kolt/menu/roleMenuTreeselect", {&WebTestService::RoleMenuTreeselect, true}},
          {"/api/kolt/send-register-code", {&WebTestService::SendRegisterCode, false}},
          {"/api/kolt/register", {&WebTestService::Register, false}},
          {"/api/kolt/user/updatePwd", {&WebTestService::UpdatePassword, true}},
          {"/api/kolt/update/list", {&WebTestService::UpdateList, false}},
          {"/api/kolt/update/add", {&WebTestService::UpdateAdd, true}},
          {"/api/kolt/cutmacparam/list", {&WebTestService::CutMacParamList, true}},
          {"/api/kolt/cutmacparam/add", {&WebTestService::CutMacParamAdd, true}},
          {"/api/kolt/cutmacparam/edit", {&WebTestService::CutMacParamEdit, true}},
          {"/api/kolt/cutmacparam/remove", {&WebTestService::CutMacParamRemove, true}},
          {"/api/kolt/cut/detail", {&WebTestService::CutDetail, true}},
          {"/api/kolt/cut/add", {&WebTestService::CutAdd, true}},
      } {
    // Stays an empty array when the data holds no users, so that a login finds nobody and is
    // refused in the normal way.
    users_ = Json::Value(Json::arrayValue);
    loginTime_ = "";
    LoadData(dataFolder.empty() ? WEB_TEST_SERVICE_SAMPLE_DATA : dataFolder);
}

WebTestService::~WebTestService() {
    Stop();
}

// Reads everything from disk before taking lock_, then puts it in place in one go.
void WebTestService::LoadData(const std::string& folder) {
    const auto read = [&folder](const char* name) {
        std::ifstream file(folder + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        Json::Value root;
        // A file that is missing, malformed or not an object counts as an empty object, so the
        // service still starts, only with fewer data.
        return ParseJson(text.str(), root) && root.isObject() ? root : Json::Value(Json::objectValue);
    };
    const Json::Value users = read("users.json");
    Json::Value library = read("library.json");
    const Json::Value system = read("system.json");  // roles, updates, machines
    for (const std::string& name : system.getMemberNames()) {
        // Members of system.json join the library and replace members of the same name there.
        library[name] = system[name];
    }
    std::map<std::string, std::string> served;
    std::error_code error;
    // With the error code a missing "files" folder gives an empty loop and no exception.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder) / "files", error)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        served[entry.path().filename().string()] = bytes.str();
    }
    std::lock_guard<std::mutex> guard(lock_);
    // insert() leaves names that are already present alone, whereas the texts under the library's
    // "files" member are assigned below and so win over a file of the same name on disk.
    files_.insert(served.begin(), served.end());
    if (users["users"].isArray()) {
        users_ = users["users"];
    }
    for (const std::string& name : library["files"].getMemberNames()) {
        if (library["files"][name].isString()) {
            files_[name] = library["files"][name].asString();
        }
    }
    library_ = std::move(library);
}

// Binds first and listens afterwards on the service's thread, so a port that cannot be had is
// reported here as false, with server_ still empty.
bool WebTestService::Start(int port) {
    // Ends an earlier run, whose thread has to be joined before serverThread_ can take a new one.
    Stop();
    auto server = std::make_unique<RecordingServer>();
    server->set_read_timeout(kReadTimeoutSeconds);
    // The body is taken through a content reader, which delivers it in pieces. Multipart parts are
    // kept in the order sent, including several of the same name.
    server->Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
        RecordedRequest recorded;
        if (request.is_multipart_form_data()) {
            reader(
                [&recorded](const httplib::MultipartFormData& part) {
                    // This callback opens a new part; the data callback below then appends to the
                    // last one, as often as pieces of that part arrive.
                    recorded.parts.push_back({part.name, part.filename, ""});
                    return true;
                },
                [&recorded](const char* data, size_t length) {
                    recorded.parts.back().contents.append(data, length);
                    return true;
                });
        } else {
            reader([&recorded](const char* data, size_t length) {
                recorded.body.append(data, length);
                return true;
            });
        }
        Serve(request, response, std::move(recorded));
    });
    server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response, RecordedRequest{});
    });
    // Enough workers that a page of stalled links leaves the others answered.
    server->new_task_queue = [] { return new httplib::ThreadPool(kServerWorkers); };
    // Port 0 lets the system choose a free port and returns its number. The fixed variant only
    // reports success, which is turned into the port or -1 so that one check serves both.
    const int bound = port == 0 ? server->bind_to_any_port(kHost) : (server->bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Cleared before the server listens, because a flag left from an earlier Stop() or
        // ReleaseStalls() would end every wait at once. Prepared answers, held paths and recorded
        // requests are not cleared here.
        stopping_ = false;
        stallsReleased_ = false;
    }
    // The links and BaseUrl() are built from this number, so it is set before the first request
    // can come in.
    port_ = bound;
    server_ = std::move(server);
    serverThread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // Returns only once the server is listening, so that a Stop() straight after Start() meets a
    // running server.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Does nothing without a running server, so it may be called twice. The recorded requests and the
// log stay readable afterwards.
void WebTestService::Stop() {
    if (!server_) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Set under the lock, so that an answer that has just checked its condition and is about
        // to sleep cannot miss the wake-up.
        stopping_ = true;
    }
    released_.notify_all();
    // The waiting answers were woken first because the join below ends only when the workers have
    // finished; a held answer would otherwise block it.
    server_->stop();
    if (serverThread_.joinable()) {
        serverThread_.join();
    }
    // Destroyed after the join, since the listening thread uses the server through a plain
    // pointer.
    server_.reset();
}

// Gives a usable address only after a successful Start(), which sets port_.
std::string WebTestService::BaseUrl() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + kApiPrefix;
}

std::vector<RecordedRequest> WebTestService::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

// Works on the copy that Requests() returns, so moving entries out of it leaves the record
// untouched. The path is compared whole, with its "/api" prefix and without the query.
std::vector<RecordedRequest> WebTestService::RequestsTo(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (RecordedRequest& request : Requests()) {
        if (request.path == path) {
            found.push_back(std::move(request));
        }
    }
    return found;
}

void WebTestService::ClearRequests() {
    std::lock_guard<std::mutex> guard(lock_);
    requests_.clear();
}

// The release lasts until the next Start(): stalls that begin later also end at once.
void WebTestService::ReleaseStalls() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stallsReleased_ = true;
    }
    released_.notify_all();
}

std::size_t WebTestService::StalledAnswers() const {
    std::lock_guard<std::mutex> guard(lock_);
    return stalledAnswers_;
}

std::vector<std::string> WebTestService::LogLines() const {
    std::lock_guard<std::mutex> guard(lock_);
    return log_;
}

void WebTestService::EchoLog(bool echo) {
    std::lock_guard<std::mutex> guard(lock_);
    echoLog_ = echo;
}

// Spoils one request to the path. Further calls queue up behind it, in one queue with the prepared
// answers, so a fault followed by an AnswerNext() hits the first request and answers the second.
void WebTestService::FailNext(const std::string& path, AnswerFault fault) {
    if (fault == AnswerFault::GzipBomb) {
        GzipBombBody();  // made here, so that no answer waits for it
    }
    std::lock_guard<std::mutex> guard(lock_);
    next_[path].push_back({fault, {}, false});
}

void WebTestService::AnswerNextGzipped(const std::string& path, const std::string& plainBody) {
    std::lock_guard<std::mutex> guard(lock_);
    // Compressed here once; `gzipped` makes Serve() add the encoding header without packing the
    // bytes again.
    next_[path].push_back({std::nullopt, {200, "application/octet-stream", Gzip(plainBody)}, true});
}

void WebTestService::AnswerNext(const std::string& path, int status, const std::string& contentType,
                                const std::string& body) {
    std::lock_guard<std::mutex> guard(lock_);
    next_[path].push_back({std::nullopt, {status, contentType, body}, false});
}

// Sets the pair for the next login or refresh only; IssueTokens() uses it once and then goes back
// to random tokens.
void WebTestService::IssueNextTokens(const std::string& accessToken, const std::string& refreshToken) {
    std::lock_guard<std::mutex> guard(lock_);
    nextTokens_ = {accessToken, refreshToken};
}

std::set<std::string> WebTestService::IssuedAccessTokens() const {
    std::lock_guard<std::mutex> guard(lock_);
    return issuedAccessTokens_;
}

// Three cases for Login(): no value leaves the member out of the answer, an empty text gives the
// current time, and any other text is sent as it is.
void WebTestService::SetLoginTime(std::optional<std::string> loginTime) {
    std::lock_guard<std::mutex> guard(lock_);
    loginTime_ = std::move(loginTime);
}

// Replaces the bytes of a file of the same name. The link contains the port, so call this after
// Start().
std::string WebTestService::AddLinkFile(const std::string& name, const std::string& bytes) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        files_[name] = bytes;
    }
    return FileLink(name);
}

// Requests to the path are still recorded while they are held, so a test can see one arrive, act,
// and then let its answer go with ReleaseAnswers() or Stop().
void WebTestService::HoldAnswers(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    heldPaths_.insert(path);
}

void WebTestService::ReleaseAnswers(const std::string& path) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        heldPaths_.erase(path);
    }
    released_.notify_all();
}

std::string WebTestService::FileUrl(const std::string& name) const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + kFilesPrefix + name;
}

// Takes lock_ itself, so a caller must not hold it. Echoing inside the lock keeps the lines of
// parallel workers from mixing.
void WebTestService::Log(const std::string& line) {
    std::lock_guard<std::mutex> guard(lock_);
    log_.push_back(line);
    if (echoLog_) {
        std::cout << line << std::endl;
    }
}

// Goes in a fixed order: record, log, claim a prepared answer, wait out delays and holds, and only
// then make the answer.
void WebTestService::Serve(const httplib::Request& request, httplib::Response& response, RecordedRequest recorded) {
    recorded.arrived = std::chrono::system_clock::now();
    recorded.method = request.method;
    recorded.path = request.path;
    const auto question = request.target.find('?');
    // The query is kept as sent, still percent-encoded; the decoded values are in `params`.
    recorded.query = question == std::string::npos ? "" : request.target.substr(question + 1);
    recorded.params = {request.params.begin(), request.params.end()};
    if (currentStream) {
        recorded.headerLines = currentStream->HeaderLines();
    }
    std::string logLine =
        recorded.method + " " + recorded.path + (recorded.query.empty() ? "" : "?") + MaskedQuery(recorded.query);
    for (const std::string& line : recorded.headerLines) {
        logLine += " | " + MaskedHeaderLine(line);
    }
    logLine += " | body " + std::to_string(recorded.body.size()) + " bytes, " + std::to_string(recorded.parts.size()) +
               " parts";
    Log(logLine);

    std::optional<Canned> canned;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Recording the request and claiming its answer share one lock, so two simultaneous
        // requests to a path cannot take the same prepared answer.
        requests_.push_back(recorded);
        auto found = next_.find(recorded.path);
        if (found != next_.end() && !found->second.empty()) {
            canned = found->second.front();
            found->second.pop_front();
        }
        if (!canned) {
            // Asked only when nothing was queued for this path, and called with lock_ held.
            canned = TakePageFault(recorded);
        }
    }
    // Called outside the lock, so that other requests are not kept waiting by this one.
    WaitListDelay(recorded);
    {
        std::unique_lock<std::mutex> guard(lock_);
        // The hold comes before Dispatch(), so a held answer shows the data as they are at its
        // release. A prepared answer was already claimed on arrival.
        released_.wait(guard, [&] { return stopping_ || heldPaths_.count(recorded.path) == 0; });
    }

    Answer answer;
    bool gzipped = false;
    if (!canned) {
        answer = Dispatch(recorded);
    } else if (!canned->fault) {
        answer = canned->answer;
        gzipped = canned->gzipped;
    } else {
        switch (*canned->fault) {
        case AnswerFault::Stall: {
            std::unique_lock<std::mutex> guard(lock_);
            // The wait gives up the lock, so other workers go on while this answer stalls.
            released_.wait_for(guard, kStallLimit, [this] { return stopping_ || stallsReleased_; });
            // Counted after the wait, so StalledAnswers() tells how many stalls have ended, not
            // how many are under way.
            ++stalledAnswers_;
            guard.unlock();
            answer = Refusal(503, "stalled", 503);
            break;
        }
        case AnswerFault::ServerError:
            answer = Refusal(500, kServerErrorMessage, 500);
            break;
        case AnswerFault::HtmlPage:
            // The page speaks of an error but comes with status 200, so a client that looks at the
            // status alone would take it for a good answer.
            answer = {200, "text/html",
                      "<html><head><title>502 Bad Gateway</title></head><body><center><h1>502 Bad Gateway</h1>"
                      "</center></body></html>"};
            break;
        case AnswerFault::MalformedJson:
            // The text breaks off inside the token's string, so no JSON parser can complete it.
            answer = {200, "application/json", R"({"code":200,"msg":"操作成功","token":"abc)"};
            break;
        case AnswerFault::WrongTypes: {
            // The endpoint really runs, with its checks and its changes to the data; only the
            // answer is altered. A body that is not JSON goes out unchanged.
            answer = Dispatch(recorded);
            Json::Value body;
            if (ParseJson(answer.body, body)) {
                SpoilTypes(body);
                answer.body = CompactJson(body);
            }
            break;
        }
        case AnswerFault::Hangup:
            // Shutting the socket down here means that nothing the library writes afterwards
            // reaches the client. The descriptor itself is closed later by RecordingServer.
            if (currentStream) {
                ::shutdown(currentStream->socket(), SHUT_RDWR);
            }
            Log("-> (closed without an answer)");
            return;
        case AnswerFault::Truncated: {
            // Held by a shared pointer, because the provider still reads the body after Serve()
            // has returned.
            auto body = std::make_shared<std::string>(Dispatch(recorded).body);
            response.status = 200;
            response.set_content_provider(body->size(), "application/octet-stream",
                                          [body](size_t offset, size_t, httplib::DataSink& sink) {
                                              // The full length is announced but the sending stops
                                              // halfway. For 101 bytes, 50 go out, and the next
                                              // call, at offset 50, returns false.
                                              const size_t half = body->size() / 2;
                                              if (offset >= half) {
                                                  return false;  // closes the connection
                                              }
                                              return sink.write(body->data() + offset, half - offset);
                                          });
            Log("-> 200 (" + std::to_string(body->size()) + " bytes announced, half sent)");
            return;
        }
        case AnswerFault::Trickle: {
            auto body = std::make_shared<std::string>(Dispatch(recorded).body);
            response.status = 200;
            response.set_content_provider(
                body->size(), "application/octet-stream", [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                    {
                        std::unique_lock<std::mutex> guard(lock_);
                        // Waiting on released_ in place of a plain sleep lets Stop() cut a slow
                        // answer short at its next piece.
                        if (released_.wait_for(guard, kTricklePause, [this] { return stopping_; })) {
                            return false;
                        }
                    }
                    // The last piece is whatever remains; `offset` counts the bytes already sent.
                    const size_t count = std::min(kTricklePieceBytes, body->size() - offset);
                    return sink.write(body->data() + offset, count);
                });
            Log("-> 200 (" + std::to_string(body->size()) + " bytes, trickled)");
            return;
        }
        case AnswerFault::GzipBomb:
            answer = {200, "application/octet-stream", GzipBombBody()};
            gzipped = true;
            break;
        case AnswerFault::Gzipped:
            answer = Dispatch(recorded);
            // Packs the endpoint's real answer and keeps its status, so the content is right once
            // the client has unpacked it.
            answer.body = Gzip(answer.body);
            answer.contentType = "application/octet-stream";
            gzipped = true;
            break;
        case AnswerFault::Huge:
            response.status = 200;
            response.set_content_provider(
                kHugeAnswerBytes, "application/json", [](size_t offset, size_t length, httplib::DataSink& sink) {
                    // At most 64 KiB are made per call, whatever the library asks for; it calls
                    // again with the next offset until the announced length is sent.
                    const std::string piece = HugeJsonAnswerPiece(offset, std::min<size_t>(length, 64 * 1024));
                    return sink.write(piece.data(), piece.size());
                });
            Log("-> 200 (" + std::to_string(kHugeAnswerBytes) + " bytes)");
            return;
        }
    }
    response.status = answer.status;
    if (gzipped) {
        // The body is already compressed at this point, and the header tells the client to unpack
        // it.
        response.set_header("Content-Encoding", "gzip");
    }
    response.set_content(answer.body, answer.contentType);
    // For a gzipped answer this is the compressed size, the number of body bytes sent.
    Log("-> " + std::to_string(answer.status) + " (" + std::to_string(answer.body.size()) + " bytes" +
        (gzipped ? ", gzip" : "") + ")");
}

// Tells file links from endpoints, then checks that the route exists before it checks the token,
// so an unknown path gives 404 even without a login.
WebTestService::Answer WebTestService::Dispatch(const RecordedRequest& request) {
    // rfind with position 0 matches only at the start, so this asks whether the path begins with
    // the prefix. Files are served without a token.
    if (request.method == "GET" && request.path.rfind(kFilesPrefix, 0) == 0) {
        return LinkFile(request);
    }
    const auto route = routes_.find(request.path);
    if (route == routes_.end()) {
        return Refusal(404, "接口不存在", 404);
    }
    if (route->second.authenticated && !Authenticated(request)) {
        return Refusal(401, "请求未授权", 401);
    }
    // The endpoint is called without lock_ held and takes the lock itself where it needs it.
    return (this->*route->second.endpoint)(request);
}

bool WebTestService::Authenticated(const RecordedRequest& request) const {
    const std::vector<std::string> lines = request.HeaderLinesNamed("Blade-Auth");
    // Exactly one line must be there: a header sent twice is refused even when both lines hold the
    // same token.
    if (lines.size() != 1) {
        return false;
    }
    // Everything after the colon is the token, with no trimming. "Blade-Auth:abc" gives "abc",
    // while a space after the colon would become part of the token and not be found.
    const std::string token = lines.front().substr(lines.front().find(':') + 1);
    std::lock_guard<std::mutex> guard(lock_);
    return accessTokens_.count(token) != 0;
}

// Makes an access and a refresh token for the user, notes both, and returns the start of the
// answer for Login() or RefreshTokenAnswer() to use.
Json::Value WebTestService::IssueTokens(const std::string& user) {
    // Called with lock_ held.
    static std::mt19937_64 random(std::random_device{}());
    auto token = [this](const char* kind) {
        std::ostringstream text;
        // The running counter at the end keeps tokens distinct whatever the random numbers are.
        text << kind << std::hex << random() << random() << random() << "." << ++tokenCounter_;
        return text.str();
    };
    std::string accessToken = token("acc");
    std::string refreshToken = token("ref");
    if (nextTokens_) {
        // The prepared pair replaces both generated tokens and is then dropped, so it serves one
        // answer.
        std::tie(accessToken, refreshToken) = *nextTokens_;
        nextTokens_.reset();
    }
    // Earlier access tokens of the same user are not removed, so several logins can be valid side
    // by side.
    accessTokens_[accessToken] = user;
    refreshTokens_[refreshToken] = user;
    issuedAccessTokens_.insert(accessToken);
    Json::Value answer = Success();
    answer["token"] = accessToken;
    answer["refresh_token"] = refreshToken;
    return answer;
}

// Compares whole lines, so each header has to come exactly once, in this spelling and without a
// space after the colon. The lookup ignores case but the comparison does not: "user-type:client"
// is found and then refused.
bool WebTestService::ClientAuthorized(const RecordedRequest& request, const char* credentialsSetting) {
    return request.HeaderLinesNamed("User-Type") == std::vector<std::string>{"User-Type:client"} &&
           request.HeaderLinesNamed("Authorization") ==
               std::vector<std::string>{"Authorization:Basic " + GetBuildSetting(credentialsSetting)};
}

// Checks in turn the client's headers, the encrypted body, the edition and the user. The first
// check that fails decides the refusal, so a test can tell from the message how far a request
// came.
WebTestService::Answer WebTestService::Login(const RecordedRequest& request) {
    if (!ClientAuthorized(request, "LoginClientCredentials")) {
        return Refusal(401, "客户端认证失败", 401);
    }
    std::string plain;
    AesDecryptUserData(request.body, plain);
    Json::Value body;
    // isObject() is tested before the members are read, because indexing a JSON value of another
    // kind is an error in the library.
    if (!ParseJson(plain, body) || !body.isObject() || !body["code"].isString() || !body["username"].isString() ||
        !body["password"].isString() || !body["language"].isString()) {
        return Refusal(400, "请求体无法解密");
    }
    if (body["code"].asString() != GetBuildSetting("EditionIdentifier")) {
        return Refusal(400, "租户不存在");
    }
    // Held to the end, as IssueTokens() requires it.
    std::lock_guard<std::mutex> guard(lock_);
    for (const Json::Value& user : users_) {
        if (user.isObject() && user["username"].isString() &&
            user["username"].asString() == body["username"].asString()) {
            // The first record with this name decides: a wrong password ends the search and later
            // records are not tried.
            if (!user["password"].isString() || user["password"].asString() != body["password"].asString()) {
                return Refusal(400, "用户名或密码不正确");
            }
            Json::Value answer = IssueTokens(body["username"].asString());
            answer["userName"] = body["username"];
            if (loginTime_) {
                answer["loginTime"] = loginTime_->empty() ? CurrentTimeText() : *loginTime_;
            }
            return JsonAnswer(answer);
        }
    }
    return Refusal(500, "用户不存在");
}

WebTestService::Answer WebTestService::RefreshTokenAnswer(const RecordedRequest& request) {
    if (!ClientAuthorized(request, "RefreshClientCredentials")) {
        return Refusal(401, "客户端认证失败", 401);
    }
    // Missing parameters read as empty texts and so fail the same comparison as wrong ones.
    if (request.Param("grant_type") != "refresh_token" || request.Param("scope") != "all" ||
        request.Param("tenantId") != GetBuildSetting("EditionIdentifier")) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = refreshTokens_.find(request.Param("refresh_token"));
    if (found == refreshTokens_.end()) {
        return Refusal(401, "刷新令牌无效");
    }
    // Copied before the erase, which destroys the entry that `found` points to.
    const std::string user = found->second;
    // A refresh token works once. If A was exchanged for B, sending A again is refused and only B
    // can be used next.
    refreshTokens_.erase(found);
    return JsonAnswer(IssueTokens(user));
}

WebTestService::Answer WebTestService::LoginOut(const RecordedRequest&) {
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::LinkFile(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    // The rest of the path after the prefix is the key into files_. Only this map is searched,
    // never the disk, so a path cannot reach other files.
    const auto found = files_.find(request.path.substr(std::strlen(kFilesPrefix)));
    if (found == files_.end()) {
        return {404, "text/plain", "Not Found"};
    }
    return {200, "application/octet-stream", found->second};
}

WebTestService::Answer WebTestService::JsonAnswer(const Json::Value& body, int status) {
    return {status, "application/json", CompactJson(body)};
}

Json::Value WebTestService::Success() {
    Json::Value body;
    body["code"] = 200;
    body["msg"] = "操作成功";
    return body;
}

// `code` goes into the JSON body and `status` into the HTTP answer. The two are independent, so a
// refusal can be told in the body alone.
WebTestService::Answer WebTestService::Refusal(int code, const std::string& message, int status) {
    Json::Value body;
    body["code"] = code;
    body["success"] = false;
    body["msg"] = message;
    return JsonAnswer(body, status);
}

namespace {

// Query keys that select rows by the record's member of the same name.
constexpr const char* kEqualFilters[] = {"usestatus", "userid",  "cutmanid",     "typename", "brand",
                                         "year",      "cartype", "cartypechild", "carsys"};
// Members the search text is looked for in.
constexpr const char* kSearchedMembers[] = {"filename", "typename", "brand", "cartype", "userName", "cutman"};

// Gives whole numbers as text, so that a stored 7 and a stored "7" both match a query value of 7.
// Missing members, other types and rows that are not objects give an empty text.
std::string MemberText(const Json::Value& row, const char* key) {
    const Json::Value& value = row.isObject() ? row[key] : Json::Value::nullSingleton();
    return value.isString() ? value.asString() : value.isIntegral() ? std::to_string(value.asLargestInt()) : "";
}

// A row must pass every filter that has a value and, if there is a search text, contain it in at
// least one searched member. The search respects case.
bool RowMatches(const Json::Value& row, const RecordedRequest& request) {
    for (const char* key : kEqualFilters) {
        // A filter sent empty does not restrict anything. A row without the member has an empty
        // text and fails a filter that has a value.
        if (request.params.count(key) && !request.Param(key).empty() && MemberText(row, key) != request.Param(key)) {
            return false;
        }
    }
    const std::string search = request.Param("searchValue");
    return search.empty() ||
           std::any_of(std::begin(kSearchedMembers), std::end(kSearchedMembers),
                       [&](const char* key) { return MemberText(row, key).find(search) != std::string::npos; });
}

int IntParam(const RecordedRequest& request, const char* key, int fallback) {
    try {
        // stoi reads leading digits, so "12abc" gives 12. A text without a number or out of the
        // range of int throws, and the fallback is used.
        return request.params.count(key) ? std::stoi(request.Param(key)) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

// Encrypts the file's address, so the client has to decrypt it before loading. It does not take
// lock_, so endpoints may call it while holding the lock.
std::string WebTestService::FileLink(const std::string& name) const {
    std::string link;
    AesEncryptUserData("http://" + std::string(kHost) + ":" + std::to_string(port_) + kFilesPrefix + name, link);
    return link;
}

// Filters first and cuts the page afterwards, so page numbers count matching rows only. It takes
// lock_, so the list endpoints call it without holding the lock.
WebTestService::Answer WebTestService::Page(const char* collection, const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Json::Value> kept;
    for (const Json::Value& row : library_[collection]) {
        if (RowMatches(row, request)) {
            kept.push_back(row);
        }
    }
    const bool paged = request.params.count("pageSize") != 0;
    const int size = std::max(IntParam(request, "pageSize", 0), 0);
    // With 23 matches, pageSize=10 and pageNum=3, `first` is 20 and `end` is 23, so three rows
    // come back. On page 4 `first` is 30, beyond `end`, and the list is empty. A page number below
    // 1 counts as page 1; without "pageSize" all rows are sent.
    const int first = paged ? std::max(IntParam(request, "pageNum", 1) - 1, 0) * size : 0;
    const int end = paged ? std::min<int>(first + size, static_cast<int>(kept.size())) : static_cast<int>(kept.size());
    Json::Value answer = Success();
    answer["rows"] = Json::Value(Json::arrayValue);
    for (int index = first; index < end; ++index) {
        // The links are added to a copy at answer time, so they carry the current port and the
        // library keeps its plain rows.
        Json::Value row = WithFileLinks(kept[index]);
        for (Json::Value& further : row["furtherFiles"]) {
            further = WithFileLinks(further);
        }
        answer["rows"].append(row);
    }
    // Counts all matches and not just this page, which lets the client work out the number of
    // pages.
    answer["total"] = static_cast<int>(kept.size());
    return JsonAnswer(answer);
}

// This and the list endpoints after it differ only in the collection; the filters, paging and
// links are the same for all of them.
WebTestService::Answer WebTestService::CustomerList(const RecordedRequest& request) {
    return Page("customers", request);
}
WebTestService::Answer WebTestService::CutList(const RecordedRequest& request) {
    return Page("cutLogs", request);
}
WebTestService::Answer WebTestService::DrawList(const RecordedRequest& request) {
    return Page("drawings", request);
}
WebTestService::Answer WebTestService::UserDrawList(const RecordedRequest& request) {
    return Page("userDraws", request);
}
WebTestService::Answer WebTestService::DrawRecordList(const RecordedRequest& request) {
    return Page("history", request);
}
// Nothing is narrowed to the token's user here: a caller gets one user's favourites by sending
// "userid", which RowMatches() compares.
WebTestService::Answer WebTestService::FavouriteList(const RecordedRequest& request) {
    return Page("favourites", request);
}

// Answers in two shapes. A "pdrawid" gathers a drawing's file and its further files into an array,
// while a "urlid" gives the one matching file as an object.
WebTestService::Answer WebTestService::UrlGetInfo(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value files(Json::arrayValue);
    for (const Json::Value& drawing : library_["drawings"]) {
        const bool byDrawing =
            !request.Param("pdrawid").empty() && MemberText(drawing, "pdrawid") == request.Param("pdrawid");
        if (byDrawing) {
            files.append(drawing);
            for (const Json::Value& further : drawing["furtherFiles"]) {
                files.append(further);
            }
        } else if (!request.Param("urlid").empty()) {
            // A drawing's file or one of its further files.
            const Json::Value* file = MemberText(drawing, "urlid") == request.Param("urlid") ? &drawing : nullptr;
            for (const Json::Value& further : drawing["furtherFiles"]) {
                // The null check keeps the first match, so the drawing's own file goes before its
                // further files.
                if (file == nullptr && MemberText(further, "urlid") == request.Param("urlid")) {
                    file = &further;
                }
            }
            if (file != nullptr) {
                Json::Value answer = Success();
                answer["data"] = WithFileLinks(*file);
                return JsonAnswer(answer);
            }
        }
    }
    // Reached with an empty list when nothing matched or when neither parameter was sent.
    if (files.empty()) {
        return Refusal(400, "图纸不存在");
    }
    for (Json::Value& file : files) {
        // The further files are entries of their own in this list, so the nested copy is taken
        // out.
        file.removeMember("furtherFiles");
        file = WithFileLinks(file);
    }
    Json::Value answer = Success();
    answer["data"] = files;
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::DrawGetPubf(const RecordedRequest&) {
    std::lock_guard<std::mutex> guard(lock_);
    // The published car-data file: the library's published drawings as they are now (those
    // without a review state too), each without its further files, served under the file name
    // of "pubf" behind the answer's link.
    Json::Value carData(Json::arrayValue);
    // Taken by value, since the members removed and added below must not change the library.
    for (Json::Value drawing : library_["drawings"]) {
        const std::string state = MemberText(drawing, "usestatus");
        // MemberText() makes the number 6 and the text "6" equal here.
        if (!state.empty() && state != "6") {
            continue;
        }
        if (drawing.isObject()) {
            drawing.removeMember("furtherFiles");
            drawing = WithFileLinks(std::move(drawing));
        }
        carData.append(drawing);
    }
    std::string fileName = MemberText(library_["pubf"], "fileName");
    if (fileName.empty()) {
        fileName = "cardata.json";
    }
    // Written anew at each call under the same name, so an older link to that name then serves the
    // newer content.
    files_[fileName] = CompactJson(carData);
    Json::Value answer = Success();
    answer["data"] = library_["pubf"];
    // Set on the answer's copy of "pubf"; the library's own record keeps what was loaded.
    answer["data"]["link"] = FileLink(fileName);
    answer["data"]["md5"] = MD5(files_[fileName]).ToString();  // the digest of the file served
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::DrawSelectAttach(const RecordedRequest& request) {
    // Only this one combination is served; a missing parameter reads as empty and is refused as
    // well.
    if (request.Param("attachType") != "2" || request.Param("attachSource") != "1") {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value answer = Success();
    answer["data"] = Json::Value(Json::arrayValue);
    for (const Json::Value& attachment : library_["attachments"]) {
        // A drawing without attachments is not an error: the answer is a success with an empty
        // array.
        if (MemberText(attachment, "drawid") == request.Param("drawid")) {
            answer["data"].append(WithFileLinks(attachment));
        }
    }
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::RecordAdd(const RecordedRequest& request) {
    Json::Value body;
    if (!ParseJson(request.body, body) || !body.isObject() || !body["drawurlid"].isString() || !body["type"].isInt()) {
        return Refusal(400, "请求参数错误");
    }
    // A library drawing whose "recordRefusal" holds a text refuses its use with that text.
    std::lock_guard<std::mutex> guard(lock_);
    // The pointer leads into library_, so it may be used only while the lock is held.
    const Json::Value* drawing = LibraryDrawing(body["drawurlid"].asString());
    // An id that is not in the library is accepted like any other; only a refusal text stops the
    // request.
    if (drawing != nullptr && !MemberText(*drawing, "recordRefusal").empty()) {
        return Refusal(400, MemberText(*drawing, "recordRefusal"));
    }
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::ApplyAddRecord(const RecordedRequest& request) {
    Json::Value body;
    if (!ParseJson(request.body, body) || !body.isObject() || !body["tenantId"].isString() ||
        !body["urlid"].isString()) {
        return Refusal(400, "请求参数错误");
    }
    // Kept in "applications" as {"tenantId", "urlid"}.
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value application;
    application["tenantId"] = body["tenantId"];
    application["urlid"] = body["urlid"];
    // Appending turns a missing "applications" member into an array. Sending the same application
    // twice keeps two entries.
    library_["applications"].append(application);
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::DrawFavourite(const RecordedRequest& request) {
    Json::Value body;
    if (!ParseJson(request.body, body) || !body.isObject() || !body["urlid"].isString() || !body["type"].isInt()) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    // Taken by reference, so the new count stays in the library and shows in later lists.
    for (Json::Value& drawing : library_["drawings"]) {
        if (MemberText(drawing, "urlid") == body["urlid"].asString()) {
            // Type 1 adds the favourite; any other whole number removes it.
            const bool adding = body["type"].asInt() == 1;
            // A missing count starts at 0, so adding gives 1. Removing at 0 gives -1, which the
            // next line lifts back to 0.
            const int count =
                std::max(drawing["favouriteCnt"].isInt() ? drawing["favouriteCnt"].asInt() : 0, 0) + (adding ? 1 : -1);
            drawing["favouriteCnt"] = std::max(count, 0);
            // The user's favourites list follows: the drawing joins it once, or leaves it.
            if (const Json::Value* user = TokenUser(request)) {
                const std::string userId = MemberText(*user, "userId");
                // The list is built anew and swapped in afterwards, since removing entries from
                // the array while looping over it would upset the loop.
                Json::Value kept(Json::arrayValue);
                bool listed = false;
                for (const Json::Value& favourite : library_["favourites"]) {
                    // Both drawing and user must match, so other users' favourites of the same
                    // drawing are kept.
                    const bool mine = MemberText(favourite, "urlid") == body["urlid"].asString() &&
                                      MemberText(favourite, "userid") == userId;
                    listed = listed || mine;
                    if (!mine || adding) {
                        kept.append(favourite);
                    }
                }
                // Adding a drawing that is already listed keeps the existing row and makes no
                // second one.
                if (adding && !listed) {
                    Json::Value favourite = drawing;
                    favourite.removeMember("furtherFiles");
                    // Stored with the row so that the "userid" filter of the favourites list can
                    // find it.
                    favourite["userid"] = userId;
                    kept.append(favourite);
                }
                library_["favourites"] = kept;
            }
            Json::Value answer = Success();
            answer["data"]["favouriteCnt"] = drawing["favouriteCnt"];
            return JsonAnswer(answer);
        }
    }
    return Refusal(400, "图纸不存在");
}
