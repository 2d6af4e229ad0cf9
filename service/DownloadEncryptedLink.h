// Fetches a link that a record carries enciphered (thumbnails, drawing files, pictures).
#pragma once

#include <string>

// Deciphers the hex link and GETs it, appending the body to `content`. False when the
// transfer fails, the answer's status is 400 or more or the answer passes the link limit
// (`content` then keeps only what it held before), or when `content` holds "message" (the
// service's error object).
bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content);
