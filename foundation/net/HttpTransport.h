// The HTTP transport of the web-service client, over libcurl. Every call makes its
// own handle and blocks until the answer is in; any thread may call at any time.
// Texts are UTF-8 (URLs, header lines, bodies, answers); file paths are ANSI.
// The answer body is appended to `response`; what arrived before a failure stays there.
// Answers are bounded: a body (after any content decoding) longer than the call's limit
// ends the transfer and fails the call, counted while it expands; so does a body that expands
// past kMaxHttpExpansionRatio times the bytes that came over the wire (a compression bomb),
// judged once it has passed kHttpExpansionCheckBytes. A header line holding CR, LF or NUL is
// refused before anything is sent.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

using HttpHeaderLines = std::vector<std::string>;           // whole lines, "Name:value", sent in order
using HttpFormFields = std::map<std::string, std::string>;  // sent in name order
using HttpBuffers = std::map<std::string, std::string>;     // byte strings; the keys only set the order

// Time-out of every request in seconds (default 300; 0 restores the default). Calls
// that take a time-out use the smaller of theirs and this one; 0 there means this one.
void SetHttpTimeoutSeconds(unsigned seconds);
unsigned GetHttpTimeoutSeconds();

// Past any real file's ratio (text compresses some tens of times, pictures not at all) and
// well below deflate's own bound of about 1032.
constexpr std::size_t kMaxHttpExpansionRatio = 200;
// Answers shorter than this after decoding are never judged by their ratio.
constexpr std::size_t kHttpExpansionCheckBytes = std::size_t{1} << 20;

// Most answer bytes a call takes unless it sets its own limit.
constexpr std::size_t kDefaultHttpAnswerLimitBytes = std::size_t{32} << 20;
// The answer limit of calls that set none (0 restores the default).
void SetHttpAnswerLimitBytes(std::size_t bytes);
std::size_t GetHttpAnswerLimitBytes();

// What a call may set beyond its arguments (downloads of drawings and pictures set a limit
// of their own), and what it reports back about the answer.
struct HttpExchange {
    std::size_t answerLimitBytes = 0;  // in: the most answer bytes to take; 0 takes the setting
    unsigned timeoutSeconds = 0;       // in (HttpGet): the call's time-out, as the calls' argument
    long status = 0;                   // out: HTTP status of the last answer; 0 when none came
    bool answerTooLarge = false;       // out: the answer passed the limit or the ratio and the call failed
    bool expandedTooFar = false;       // out: it passed the ratio (answerTooLarge is set as well)
};

// The libcurl codes of the transport's own refusals.
constexpr int kHttpErrorStatus = 22;        // the answer's HTTP status was 400 or above
constexpr int kHttpAnswerTooLarge = 23;     // the answer passed the limit (a write error)
constexpr int kHttpReadAborted = 42;        // a GET ended by SetHttpReadsAborted
constexpr int kHttpRefusedHeaderLine = 43;  // a header line held CR, LF or NUL

// Shut-down: while set, every GET (HttpGet, HttpGetWithHeaders) fails with kHttpReadAborted,
// those under way included (the library looks at least once a second, also while the peer is
// silent), so that no stalled link holds the program's end. POSTs and uploads, which tell the
// service something, run on. Any thread may set it.
void SetHttpReadsAborted(bool aborted);

// Result: the libcurl code (0 success). An answer with a status of 400 or above fails
// with kHttpErrorStatus; its body stays in the response.
int HttpGetWithHeaders(const std::string& url, const HttpHeaderLines& headers, std::string& response,
                       unsigned timeoutSeconds);
int HttpGetWithHeaders(const std::string& url, const HttpHeaderLines& headers, std::string& response,
                       unsigned timeoutSeconds, HttpExchange& exchange);
// POSTs the whole body as "content-type:application/json" followed by the caller's
// lines; a non-empty user name is added to the URL as "&username=" and its escaped form.
// Result: the libcurl code of the transfer. Any complete answer is a success, whatever its
// status, so that callers read the service's "code" and "msg" of a refusal in the body;
// the status is in the exchange.
int HttpPostJson(const std::string& url, const HttpHeaderLines& headers, const std::string& jsonBody,
                 std::string& response, unsigned timeoutSeconds, const std::string& userName);
int HttpPostJson(const std::string& url, const HttpHeaderLines& headers, const std::string& jsonBody,
                 std::string& response, unsigned timeoutSeconds, const std::string& userName, HttpExchange& exchange);
// GET of a link, following at most 10 redirects (http and https only); spaces in the
// URL are sent as %20. True when the transfer succeeded and the last answer's status is
// below 400.
bool HttpGet(const std::string& url, std::string& response);
bool HttpGet(const std::string& url, std::string& response, HttpExchange& exchange);

// Multipart uploads: 0 on success, -1 on any failure (an answer status of 400 or above too).
// Local files are named by paths in the ANSI code page; they are opened at their file-system
// form (SystemPathOfAnsi) and the part takes that form's last component as its file name.
// The forms with an exchange take its answer limit and report the answer's status.
// Fields in name order, then the part "file" read from the local file.
int HttpUploadFile(const std::string& url, const std::string& filePath, const HttpFormFields& fields,
                   std::string& response, const HttpHeaderLines& headers);
int HttpUploadFile(const std::string& url, const std::string& filePath, const HttpFormFields& fields,
                   std::string& response, const HttpHeaderLines& headers, HttpExchange& exchange);
// The field "data", then one part "file" per local file, in list order.
int HttpUploadFiles(const std::string& url, const std::vector<std::string>& filePaths, const HttpHeaderLines& headers,
                    const std::string& data, std::string& response);
int HttpUploadFiles(const std::string& url, const std::vector<std::string>& filePaths, const HttpHeaderLines& headers,
                    const std::string& data, std::string& response, HttpExchange& exchange);
// The field "data", then per buffer a part "file" named "NoName.limg" and the field "end".
int HttpUploadAttachments(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                          std::string& response, const HttpHeaderLines& headers);
int HttpUploadAttachments(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                          std::string& response, const HttpHeaderLines& headers, HttpExchange& exchange);
// As HttpUploadAttachments, with the file name "NoName.kimg".
int HttpUploadThumbnails(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                         std::string& response, const HttpHeaderLines& headers);
int HttpUploadThumbnails(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                         std::string& response, const HttpHeaderLines& headers, HttpExchange& exchange);
// Fields in name order, then the part "file" with the given name and bytes, then "end".
// Sends "Expect:" after the caller's lines, so no 100-continue wait.
int HttpUploadNamedBuffer(const std::string& url, const std::string& fileName, const std::string& buffer,
                          const HttpFormFields& fields, std::string& response, const HttpHeaderLines& headers);
int HttpUploadNamedBuffer(const std::string& url, const std::string& fileName, const std::string& buffer,
                          const HttpFormFields& fields, std::string& response, const HttpHeaderLines& headers,
                          HttpExchange& exchange);

// Letters, digits and "-._~" stay; every other byte (NUL included) becomes %XX.
void UrlEscape(std::string& text);
// Every %XX becomes its byte; the result ends at its first decoded NUL.
void UrlUnescape(std::string& text);
