// Fetches a link that a record carries enciphered (thumbnails, drawing files, pictures).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An answer is looked at as the service's error object only up to this size.
inline constexpr std::size_t kMaxErrorObjectBytes = 64 * 1024;

// Deciphers the hex link and GETs it, appending the body to `content`. False when the
// transfer fails, the answer's status is 400 or more or the answer passes the link limit, or
// when the body is the service's error object (IsServiceErrorObject); `content` then keeps
// only what it held before. Text that deciphers to no link (not hex cipher text, or a picture
// that was fetched already) is false without a transfer.
bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content);
// The same with a time-out of the transfer's own (the smaller with the transport's setting).
bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content, unsigned timeoutSeconds);
// The same with an answer limit of the kind's own as well (the smaller with the link limit).
bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content, unsigned timeoutSeconds,
                           std::size_t answerLimitBytes);

// Most bytes of a thumbnail link, counted after any content decoding: a tile's JPEG as Base64
// text is some tens of KB.
inline constexpr std::size_t kThumbnailAnswerLimitBytes = std::size_t{4} << 20;
// A thumbnail link within kThumbnailAnswerLimitBytes: the records' thumbnail fetch.
bool DownloadThumbnailBytes(const std::string& encryptedLink, std::string& content);

// True when the body is a JSON object (of at most kMaxErrorObjectBytes) with the member
// "message": what the service sends in place of a file. Text that merely holds the word, a
// JSON array or a larger file is no error object.
bool IsServiceErrorObject(std::string_view body);
