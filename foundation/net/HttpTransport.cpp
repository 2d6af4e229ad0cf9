/*
 * Performs GETs, JSON POSTs and multipart uploads over libcurl, with one easy handle per call.
 * Calls that take header lines check them first; then the request is set up and Perform blocks
 * while AppendToResponse adds the answer to the caller's string and counts it in an AnswerSink.
 * Perform also copies the status and the limit flags into the HttpExchange. Overloads without an
 * exchange forward a default one and drop its report. Calls share just the atomic settings and the
 * one-time set-up, so they take no lock around a transfer.
 */
#include "foundation/net/HttpTransport.h"

#include "foundation/system/SystemPath.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>

namespace {

constexpr unsigned kDefaultTimeoutSeconds = 300;
// Names this program; the web service sees it on plain GETs of links.
constexpr const char* kUserAgent = "ArdenixDudOD/1.1.07";
constexpr long kMaxRedirects = 10;
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kJsonContentType = "content-type:application/json";

// GETs and uploads fail from this status on; HttpPostJson leaves the status to its caller.
constexpr long kFirstErrorStatus = 400;

// Read while a request is being set up, so a change does not reach transfers already running.
// Never 0, because the setter turns 0 into the default.
std::atomic<unsigned> timeoutSetting{kDefaultTimeoutSeconds};
std::atomic<std::size_t> answerLimitSetting{kDefaultHttpAnswerLimitBytes};
// Looked at before a GET starts and again by its progress callback; it stays set until cleared by
// a call with false.
std::atomic<bool> readsAborted{false};

// The header repeats these codes as plain numbers and does not include curl; the build stops here
// if the two disagree.
static_assert(kHttpErrorStatus == CURLE_HTTP_RETURNED_ERROR && kHttpAnswerTooLarge == CURLE_WRITE_ERROR &&
              kHttpReadAborted == CURLE_ABORTED_BY_CALLBACK && kHttpRefusedHeaderLine == CURLE_BAD_FUNCTION_ARGUMENT);

// The three deleters pair each curl object with its own free function, so early returns release
// everything. unique_ptr does not call them for a null pointer.
struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using MimeForm = std::unique_ptr<curl_mime, MimeDeleter>;

// The library's global set-up, once for the process and never undone.
CURLcode GlobalInit() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    // Threads that arrive during the first call wait for it to finish. A failure is kept as well:
    // later calls return the same code and do not try again.
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_ALL); });
    return result;
}

unsigned EffectiveTimeout(unsigned requested) {
    const unsigned setting = timeoutSetting.load();
    // With a setting of 300, a request for 20 gives 20, one for 600 gives 300 and one for 0 gives
    // 300.
    return requested == 0 ? setting : std::min(requested, setting);
}

// The library's count of the bytes on the wire may lag the block it delivers by one read of its
// buffer.
constexpr curl_off_t kWireCountSlack = CURL_MAX_WRITE_SIZE;

// Where the answer of one call goes, counted against its limit.
struct AnswerSink {
    // Needed to ask libcurl for the bytes received on the wire while the transfer runs.
    CURL* handle;
    std::string& response;
    // Never 0, because AnswerLimit replaces 0 by the setting and the setting is never 0.
    std::size_t limit;
    // Bytes this call has appended, not counting what the response held before. It never exceeds
    // limit, so limit - taken cannot wrap around.
    std::size_t taken = 0;
    bool tooLarge = false;
    bool expandedTooFar = false;
};

// True when the answer, `expanded` bytes once decoded, came from too few bytes on the wire.
bool ExpandsTooFar(CURL* handle, std::size_t expanded) {
    if (expanded <= kHttpExpansionCheckBytes) {
        return false;
    }
    curl_off_t wire = 0;
    // Without a usable count the ratio cannot be judged; the answer passes here and the byte limit
    // still bounds it.
    if (curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &wire) != CURLE_OK || wire < 0) {
        return false;
    }
    // With a slack of 16,384 bytes, 10,000 bytes on the wire allow (10,000 + 16,384) * 200 =
    // 5,276,800 decoded bytes. Without the slack, a lagging count could condemn an honest answer.
    const auto allowed = static_cast<std::size_t>(wire + kWireCountSlack) * kMaxHttpExpansionRatio;
    return expanded > allowed;
}

// Takes the blocks of the answer until they pass the limit; then takes what fits and reports a
// short write, which ends the transfer with CURLE_WRITE_ERROR. A block that shows the answer
// expanding too far is refused whole.
size_t AppendToResponse(char* data, size_t size, size_t count, void* userData) {
    AnswerSink& sink = *static_cast<AnswerSink*>(userData);
    const size_t block = size * count;
    // Tested with the new block included and before anything is appended, so the refused block
    // never reaches the response.
    if (ExpandsTooFar(sink.handle, sink.taken + block)) {
        sink.tooLarge = true;
        sink.expandedTooFar = true;
        return 0;
    }
    // Compares with the room left. With a limit of 100 and 90 taken, a block of 10 still fits; of
    // a block of 20 the first 10 bytes are kept and the transfer ends.
    if (block > sink.limit - sink.taken) {
        sink.response.append(data, sink.limit - sink.taken);
        sink.taken = sink.limit;
        sink.tooLarge = true;
        return 0;
    }
    sink.response.append(data, block);
    sink.taken += block;
    return block;
}

std::size_t AnswerLimit(const HttpExchange& exchange) {
    return exchange.answerLimitBytes != 0 ? exchange.answerLimitBytes : answerLimitSetting.load();
}

// A line break would end the header line and start another the caller did not write; a NUL
// would cut the line short.
bool HeaderLinesAreWhole(const HttpHeaderLines& lines) {
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the string
    // would end before it.
    static const std::string breaking("\r\n\0", 3);
    return std::none_of(lines.begin(), lines.end(),
                        [](const std::string& line) { return line.find_first_of(breaking) != std::string::npos; });
}

// Performs the transfer and tells the exchange how the answer went.
CURLcode Perform(CURL* handle, const AnswerSink& sink, HttpExchange& exchange) {
    const CURLcode result = curl_easy_perform(handle);
    long status = 0;
    // Read after failed transfers too, so a caller can see the status of an answer that was cut
    // off. It stays 0 when no answer came.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // Status and flags are overwritten on every transfer, so a reused exchange shows its latest
    // one. A call that returns before reaching this function leaves the exchange as it was.
    exchange.status = status;
    exchange.answerTooLarge = sink.tooLarge;
    exchange.expandedTooFar = sink.expandedTooFar;
    return result;
}

HeaderList MakeHeaderList(const HttpHeaderLines& lines, const char* first = nullptr, const char* last = nullptr) {
    // Stays null when there are no lines, which libcurl takes as no custom headers.
    curl_slist* list = nullptr;
    auto append = [&list](const char* line) {
        // The append copies the line and returns the list's head, or null on failure with the old
        // list still valid. Replacing the head just on success keeps that list owned and freed.
        if (curl_slist* grown = curl_slist_append(list, line)) {
            list = grown;
        }
    };
    if (first) {
        append(first);
    }
    for (const std::string& line : lines) {
        append(line.c_str());
    }
    if (last) {
        append(last);
    }
    return HeaderList(list);
}

// A non-zero answer ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int AbortWhenReadsAre(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Reads an atomic and nothing else, as libcurl calls it on the thread that runs the transfer.
    return readsAborted.load() ? 1 : 0;
}

// A GET ends as soon as reads are aborted.
void SetAbortableRead(CURL* handle) {
    // libcurl calls the progress function only while NOPROGRESS is off, so both options are
    // needed.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, AbortWhenReadsAre);
}

// Settings every request shares: no signals (time-outs on worker threads), a time-out,
// http and https only (also on redirects), the answer appended to the response.
void SetCommonOptions(CURL* handle, AnswerSink& sink, unsigned timeoutSeconds) {
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Bounds the whole transfer, from connecting to the last byte of the body, not just a silent
    // peer.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(EffectiveTimeout(timeoutSeconds)));
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendToResponse);
    // libcurl keeps this pointer and not a copy, so the sink must live until Perform returns;
    // callers hold both in the same scope.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
}

bool AddTextField(curl_mime* form, const std::string& name, const std::string& contents) {
    curl_mimepart* part = curl_mime_addpart(form);
    // The contents go in with their length and may hold NUL bytes, while the name ends at its
    // first NUL. libcurl copies both.
    return part && curl_mime_name(part, name.c_str()) == CURLE_OK &&
           curl_mime_data(part, contents.data(), contents.size()) == CURLE_OK;
}

bool AddFields(curl_mime* form, const HttpFormFields& fields) {
    for (const auto& [name, value] : fields) {
        // Stops at the first failure; the half-built form is then dropped by Upload without being
        // sent.
        if (!AddTextField(form, name, value)) {
            return false;
        }
    }
    return true;
}

// The library reads the file at the path's file-system form, names the part after its last
// component and picks the content type.
bool AddFilePart(curl_mime* form, const std::string& ansiPath) {
    const std::string path = SystemPathOfAnsi(ansiPath);
    curl_mimepart* part = curl_mime_addpart(form);
    // libcurl reads the file's contents during the transfer and not here, so the file has to stay
    // unchanged until the upload returns.
    return part && curl_mime_name(part, "file") == CURLE_OK && curl_mime_filedata(part, path.c_str()) == CURLE_OK;
}

bool AddBufferPart(curl_mime* form, const std::string& fileName, const std::string& bytes) {
    curl_mimepart* part = curl_mime_addpart(form);
    // Bytes from memory have no path to take a name from, so the file name is set explicitly; it
    // is what makes the part a file and not a plain field.
    return part && curl_mime_name(part, "file") == CURLE_OK && curl_mime_filename(part, fileName.c_str()) == CURLE_OK &&
           curl_mime_data(part, bytes.data(), bytes.size()) == CURLE_OK;
}

bool AddBuffers(curl_mime* form, const HttpBuffers& buffers, const char* fileName) {
    for (const auto& [key, bytes] : buffers) {
        // Two buffers give the parts file, end, file, end, each file part under the same name.
        if (!AddBufferPart(form, fileName, bytes) || !AddTextField(form, "end", "end")) {
            return false;
        }
    }
    return true;
}

// Runs one multipart POST; `build` adds the parts to the form.
template <typename Build>
int Upload(const std::string& url, const HttpHeaderLines& headers, const HeaderList& headerList, std::string& response,
           HttpExchange& exchange, Build build) {
    // The header list is built by now but has not been given to a handle, so a refusal here sends
    // nothing.
    if (!HeaderLinesAreWhole(headers)) {
        std::cerr << "header line with a line break refused" << std::endl;
        return -1;
    }
    if (GlobalInit() != CURLE_OK) {
        std::cerr << "curl global init failed!" << std::endl;
        return -1;
    }
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        std::cerr << "curl easy init failed!" << std::endl;
        return -1;
    }
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
    // Declared after the handle and so destroyed before it, while the handle it was made from
    // still exists.
    MimeForm form(curl_mime_init(handle.get()));
    // When a part cannot be added, no transfer runs and the exchange is left untouched.
    bool ready = form && build(form.get());
    if (ready) {
        AnswerSink sink{handle.get(), response, AnswerLimit(exchange)};
        // Passing 0 selects the process-wide time-out; uploads do not look at the exchange's
        // timeoutSeconds.
        SetCommonOptions(handle.get(), sink, 0);
        curl_easy_setopt(handle.get(), CURLOPT_MIMEPOST, form.get());
        // Perform has to come first in this condition, because it fills in the status tested after
        // it. A 404 fails the upload, yet its body is in the response and its status in the
        // exchange.
        ready = Perform(handle.get(), sink, exchange) == CURLE_OK && exchange.status < kFirstErrorStatus;
    }
    if (!ready) {
        std::cerr << "curl easy perform failed!" << std::endl;
        // Every failure gives the same -1; the exchange's status and flags tell a refusal by the
        // server from an answer that grew too large.
        return -1;
    }
    return 0;
}

}  // namespace

void SetHttpTimeoutSeconds(unsigned seconds) {
    // 0 must not be stored, because libcurl reads a time-out of 0 as none at all.
    timeoutSetting = seconds == 0 ? kDefaultTimeoutSeconds : seconds;
}

unsigned GetHttpTimeoutSeconds() {
    return timeoutSetting.load();
}

void SetHttpAnswerLimitBytes(std::size_t bytes) {
    // 0 must not be stored, because AppendToResponse would then refuse every non-empty answer.
    answerLimitSetting = bytes == 0 ? kDefaultHttpAnswerLimitBytes : bytes;
}

std::size_t GetHttpAnswerLimitBytes() {
    return answerLimitSetting.load();
}

void SetHttpReadsAborted(bool aborted) {
    readsAborted = aborted;
}

int HttpGetWithHeaders(const std::string& url, const HttpHeaderLines& headers, std::string& response,
                       unsigned timeoutSeconds) {
    HttpExchange exchange;
    return HttpGetWithHeaders(url, headers, response, timeoutSeconds, exchange);
}

int HttpGetWithHeaders(const std::string& url, const HttpHeaderLines& headers, std::string& response,
                       unsigned timeoutSeconds, HttpExchange& exchange) {
    if (!HeaderLinesAreWhole(headers)) {
        return CURLE_BAD_FUNCTION_ARGUMENT;
    }
    if (GlobalInit() != CURLE_OK) {
        return CURLE_FAILED_INIT;
    }
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return CURLE_FAILED_INIT;
    }
    // Ends the call before it connects; from here on the progress callback watches the flag.
    if (readsAborted.load()) {
        return CURLE_ABORTED_BY_CALLBACK;
    }
    const HeaderList headerList = MakeHeaderList(headers);
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    // libcurl refers to the list without copying it, so headerList has to outlive Perform.
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
    SetAbortableRead(handle.get());
    AnswerSink sink{handle.get(), response, AnswerLimit(exchange)};
    SetCommonOptions(handle.get(), sink, timeoutSeconds);
    const CURLcode result = Perform(handle.get(), sink, exchange);
    // libcurl reports a complete 404 answer as success, so the status is checked here, after the
    // body has been kept. Redirects are not followed in this call: a 302 returns 0 with its status
    // in the exchange.
    if (result == CURLE_OK && exchange.status >= kFirstErrorStatus) {
        return CURLE_HTTP_RETURNED_ERROR;
    }
    return result;
}

int HttpPostJson(const std::string& url, const HttpHeaderLines& headers, const std::string& jsonBody,
                 std::string& response, unsigned timeoutSeconds, const std::string& userName) {
    HttpExchange exchange;
    return HttpPostJson(url, headers, jsonBody, response, timeoutSeconds, userName, exchange);
}

int HttpPostJson(const std::string& url, const HttpHeaderLines& headers, const std::string& jsonBody,
                 std::string& response, unsigned timeoutSeconds, const std::string& userName, HttpExchange& exchange) {
    if (!HeaderLinesAreWhole(headers)) {
        return CURLE_BAD_FUNCTION_ARGUMENT;
    }
    if (GlobalInit() != CURLE_OK) {
        return CURLE_FAILED_INIT;
    }
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return CURLE_FAILED_INIT;
    }
    std::string fullUrl = url;
    if (!userName.empty()) {
        // Escaping keeps the name inside its own parameter: "a&b" becomes "a%26b" and does not
        // start another one.
        char* escaped = curl_easy_escape(handle.get(), userName.data(), static_cast<int>(userName.size()));
        if (!escaped) {
            return CURLE_OUT_OF_MEMORY;
        }
        // Joined with "&", so the caller's URL must already contain a query.
        fullUrl += "&username=";
        fullUrl += escaped;
        // The escaped text belongs to libcurl and has to go back through curl_free; it was copied
        // into fullUrl just before.
        curl_free(escaped);
    }
    const HeaderList headerList = MakeHeaderList(headers, kJsonContentType);
    curl_easy_setopt(handle.get(), CURLOPT_URL, fullUrl.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
    // The whole body, whatever its length.
    curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(jsonBody.size()));
    // Copies as many bytes as the size set before it. In the other order libcurl would measure the
    // body itself and stop at its first NUL.
    curl_easy_setopt(handle.get(), CURLOPT_COPYPOSTFIELDS, jsonBody.c_str());
    AnswerSink sink{handle.get(), response, AnswerLimit(exchange)};
    SetCommonOptions(handle.get(), sink, timeoutSeconds);
    // Returns the transfer's code alone: a complete answer with status 500 gives 0.
    return Perform(handle.get(), sink, exchange);
}

bool HttpGet(const std::string& url, std::string& response) {
    HttpExchange exchange;
    return HttpGet(url, response, exchange);
}

bool HttpGet(const std::string& url, std::string& response, HttpExchange& exchange) {
    // A failed set-up is reported to the caller, which shows its own message.
    if (const CURLcode init = GlobalInit(); init != CURLE_OK) {
        std::cout << "init libcurl failed." << std::endl;
        std::cerr << curl_easy_strerror(init) << std::endl;
        return false;
    }
    EasyHandle handle(curl_easy_init());
    // Returns without a message and without touching the exchange.
    if (!handle || readsAborted.load()) {
        return false;
    }
    std::string link;
    // Replaces spaces and nothing else, so "a b%2Fc" becomes "a%20b%2Fc". Escaping the whole link
    // would also change its "://", its slashes and the escapes it already has.
    for (char c : url) {
        if (c == ' ') {
            link += "%20";
        } else {
            link += c;
        }
    }
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (curl_easy_setopt(curl, CURLOPT_URL, link.c_str()) != CURLE_OK) {
        return false;
    }
    // Keeps the answer's header lines out of the response, which receives the body alone.
    curl_easy_setopt(curl, CURLOPT_HEADER, 0L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Sends a Referer header on each redirect that is followed.
    curl_easy_setopt(curl, CURLOPT_AUTOREFERER, 1L);
    // Lets libcurl decode a compressed answer, so AppendToResponse sees more bytes than came over
    // the wire. This is the call in which the ratio test matters, since the others do not ask for
    // decoding.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    SetAbortableRead(curl);
    AnswerSink sink{curl, response, AnswerLimit(exchange)};
    // Here the call's own time-out comes from the exchange, as this function has no argument for
    // it.
    SetCommonOptions(curl, sink, exchange.timeoutSeconds);
    const CURLcode result = Perform(curl, sink, exchange);
    if (result != CURLE_OK) {
        // A read ended by the program's close is no failure to tell.
        if (result != CURLE_ABORTED_BY_CALLBACK || !readsAborted.load())
            std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(result));
        return false;
    }
    // The body of an answer with status 400 or above is already in the response; the caller gets
    // false and can read the status in the exchange.
    return exchange.status < kFirstErrorStatus;
}

int HttpUploadFile(const std::string& url, const std::string& filePath, const HttpFormFields& fields,
                   std::string& response, const HttpHeaderLines& headers) {
    HttpExchange exchange;
    return HttpUploadFile(url, filePath, fields, response, headers, exchange);
}

int HttpUploadFile(const std::string& url, const std::string& filePath, const HttpFormFields& fields,
                   std::string& response, const HttpHeaderLines& headers, HttpExchange& exchange) {
    const HeaderList headerList = MakeHeaderList(headers);
    // The lambda may capture by reference because Upload runs it before returning.
    return Upload(url, headers, headerList, response, exchange,
                  [&](curl_mime* form) { return AddFields(form, fields) && AddFilePart(form, filePath); });
}

int HttpUploadFiles(const std::string& url, const std::vector<std::string>& filePaths, const HttpHeaderLines& headers,
                    const std::string& data, std::string& response) {
    HttpExchange exchange;
    return HttpUploadFiles(url, filePaths, headers, data, response, exchange);
}

int HttpUploadFiles(const std::string& url, const std::vector<std::string>& filePaths, const HttpHeaderLines& headers,
                    const std::string& data, std::string& response, HttpExchange& exchange) {
    const HeaderList headerList = MakeHeaderList(headers);
    return Upload(url, headers, headerList, response, exchange, [&](curl_mime* form) {
        if (!AddTextField(form, "data", data)) {
            return false;
        }
        // An empty list is no error: the form then holds the field "data" alone.
        for (const std::string& path : filePaths) {
            if (!AddFilePart(form, path)) {
                return false;
            }
        }
        return true;
    });
}

int HttpUploadAttachments(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                          std::string& response, const HttpHeaderLines& headers) {
    HttpExchange exchange;
    return HttpUploadAttachments(url, buffers, data, response, headers, exchange);
}

int HttpUploadAttachments(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                          std::string& response, const HttpHeaderLines& headers, HttpExchange& exchange) {
    const HeaderList headerList = MakeHeaderList(headers);
    return Upload(url, headers, headerList, response, exchange, [&](curl_mime* form) {
        // Parts are sent in the order in which they are added, so "data" comes before the buffers.
        return AddTextField(form, "data", data) && AddBuffers(form, buffers, "NoName.limg");
    });
}

int HttpUploadThumbnails(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                         std::string& response, const HttpHeaderLines& headers) {
    HttpExchange exchange;
    return HttpUploadThumbnails(url, buffers, data, response, headers, exchange);
}

int HttpUploadThumbnails(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                         std::string& response, const HttpHeaderLines& headers, HttpExchange& exchange) {
    const HeaderList headerList = MakeHeaderList(headers);
    return Upload(url, headers, headerList, response, exchange, [&](curl_mime* form) {
        return AddTextField(form, "data", data) && AddBuffers(form, buffers, "NoName.kimg");
    });
}

int HttpUploadNamedBuffer(const std::string& url, const std::string& fileName, const std::string& buffer,
                          const HttpFormFields& fields, std::string& response, const HttpHeaderLines& headers) {
    HttpExchange exchange;
    return HttpUploadNamedBuffer(url, fileName, buffer, fields, response, headers, exchange);
}

int HttpUploadNamedBuffer(const std::string& url, const std::string& fileName, const std::string& buffer,
                          const HttpFormFields& fields, std::string& response, const HttpHeaderLines& headers,
                          HttpExchange& exchange) {
    // A header name with nothing after its colon tells libcurl to leave out the Expect header it
    // may otherwise add to a large POST.
    const HeaderList headerList = MakeHeaderList(headers, nullptr, "Expect:");
    return Upload(url, headers, headerList, response, exchange, [&](curl_mime* form) {
        return AddFields(form, fields) && AddBufferPart(form, fileName, buffer) && AddTextField(form, "end", "end");
    });
}

void UrlEscape(std::string& text) {
    if (GlobalInit() != CURLE_OK) {
        return;
    }
    // Turns "a b/c" into "a%20b%2Fc". Empty text passes length 0, which makes libcurl measure the
    // string itself and return an empty one. On failure the text stays as it was.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped) {
        text = escaped;
        curl_free(escaped);
    }
}

void UrlUnescape(std::string& text) {
    if (GlobalInit() != CURLE_OK) {
        return;
    }
    int length = 0;
    // Turns "a%20b" into "a b" and leaves "+" as it is. The result is libcurl's own memory, so it
    // is copied before it is freed.
    char* decoded = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
    if (decoded) {
        // Decoding "a%00b" therefore leaves just "a".
        text.assign(decoded);  // up to the first decoded NUL
        curl_free(decoded);
    }
}
