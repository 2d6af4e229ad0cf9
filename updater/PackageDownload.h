// The download of the update package and of its detached signature with libcurl: HTTP and
// HTTPS only, no redirects, TLS verified, a connect time-out, and a stalled transfer (no byte
// for kStallSeconds) fails.
#pragma once

#include "platform/win32/WinDef.h"

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>

inline constexpr long kConnectTimeoutSeconds = 30;
inline constexpr long kStallSeconds = 60;
// A package larger than this is refused while it arrives.
inline constexpr curl_off_t kMaxPackageBytes = curl_off_t{1} << 31;
// A DER ECDSA P-256 signature has at most 72 bytes.
inline constexpr std::size_t kMaxSignatureBytes = 4096;

// What the progress callback works with; the download thread's own.
struct DownloadProgress {
    HWND window = nullptr;                     // receives UM_DOWNLOAD_PROGRESS; may be null
    const std::atomic<bool>* abort = nullptr;  // set by the window's thread to end the transfer
};

// Downloads url into the file zipPath (replaced), reporting to the window by SendMessageW:
// UM_DOWNLOAD_PROGRESS while it runs, then UM_DOWNLOAD_SUCCEEDED (lParam 200) when the
// transfer completed with status 200 and a zip archive arrived, else UM_DOWNLOAD_FAILED
// (lParam 0): an error status, an HTML page or any other body that is no zip archive is a
// failed download. An abort ends the transfer as a failure. True only for a downloaded zip.
bool DownloadPackage(const std::string& url, const std::string& zipPath, HWND window,
                     const std::atomic<bool>* abort = nullptr);

// libcurl's progress callback: sends the percentage (0 while the total is unknown); non-zero
// (abort) once the abort flag is set.
int OnDownloadProgress(void* data, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                       curl_off_t uploadNow);
// libcurl's write callback: writes the bytes to the open zip file.
size_t WritePackageData(const char* bytes, size_t size, size_t count, FILE* file);
// True when the file begins as a zip archive does (a local entry, or the end record of an
// empty archive).
bool StartsAsZipArchive(const std::string& path);

// Fetches the detached signature at signatureUrl into memory. False unless the server answered
// 200 with 1 to kMaxSignatureBytes bytes.
bool FetchPackageSignature(const std::string& signatureUrl, std::string& signature);
