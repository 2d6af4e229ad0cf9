// The HTTP transport of the web-service client, over libcurl. Every call makes its
// own handle and blocks until the answer is in; any thread may call at any time.
// Texts are UTF-8 (URLs, header lines, bodies, answers); file paths are ANSI.
// The answer body is appended to `response`.
#pragma once

#include <map>
#include <string>
#include <vector>

using HttpHeaderLines = std::vector<std::string>;        // whole lines, "Name:value", sent in order
using HttpFormFields = std::map<std::string, std::string>;  // sent in name order
using HttpBuffers = std::map<std::string, std::string>;     // byte strings; the keys only set the order

// Time-out of every request in seconds (default 300; 0 restores the default). Calls
// that take a time-out use the smaller of theirs and this one; 0 there means this one.
void SetHttpTimeoutSeconds(unsigned seconds);
unsigned GetHttpTimeoutSeconds();

// Result: the libcurl code (0 success, 2 when no handle could be made).
int HttpGetWithHeaders(const std::string& url, const HttpHeaderLines& headers, std::string& response,
                       unsigned timeoutSeconds);
// POSTs the whole body as "content-type:application/json" followed by the caller's
// lines; a non-empty user name is added to the URL as "&username=" and its escaped form.
int HttpPostJson(const std::string& url, const HttpHeaderLines& headers, const std::string& jsonBody,
                 std::string& response, unsigned timeoutSeconds, const std::string& userName);
// GET of a link, following at most 10 redirects (http and https only); spaces in the
// URL are sent as %20. True when the transfer succeeded.
bool HttpGet(const std::string& url, std::string& response);

// Multipart uploads: 0 on success, -1 on any failure.
// Fields in name order, then the part "file" read from the local file.
int HttpUploadFile(const std::string& url, const std::string& filePath, const HttpFormFields& fields,
                   std::string& response, const HttpHeaderLines& headers);
// The field "data", then one part "file" per local file, in list order.
int HttpUploadFiles(const std::string& url, const std::vector<std::string>& filePaths, const HttpHeaderLines& headers,
                    const std::string& data, std::string& response);
// The field "data", then per buffer a part "file" named "NoName.limg" and the field "end".
int HttpUploadAttachments(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                          std::string& response, const HttpHeaderLines& headers);
// As HttpUploadAttachments, with the file name "NoName.kimg".
int HttpUploadThumbnails(const std::string& url, const HttpBuffers& buffers, const std::string& data,
                         std::string& response, const HttpHeaderLines& headers);
// Fields in name order, then the part "file" with the given name and bytes, then "end".
// Sends "Expect:" after the caller's lines, so no 100-continue wait.
int HttpUploadNamedBuffer(const std::string& url, const std::string& fileName, const std::string& buffer,
                          const HttpFormFields& fields, std::string& response, const HttpHeaderLines& headers);

// Letters, digits and "-._~" stay; every other byte (NUL included) becomes %XX.
void UrlEscape(std::string& text);
// Every %XX becomes its byte; the result ends at its first decoded NUL.
void UrlUnescape(std::string& text);
