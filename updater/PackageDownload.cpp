/*
 * Fetches the update package into a file and its signature into memory, with one set of transfer
 * rules for both. DownloadPackage blocks its thread until the transfer ends; libcurl calls back on
 * that same thread to write bytes and report progress, and the progress callback is also where an
 * abort takes effect. A package counts as downloaded once the file is closed, the status is 200
 * and the first bytes look like a zip archive. The result reaches the window as one final message;
 * the file of a failed transfer is left for the caller to remove.
 */
#include "updater/PackageDownload.h"

#include "updater/UpdaterMessages.h"

#include "platform/ui/WinUser.h"

#include <memory>
#include <string_view>

namespace {

constexpr long kPackageStatus = 200;

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

// The transfer rules that both downloads share. False when libcurl refused one.
bool SetTransferRules(CURL* handle, const std::string& url) {
    // The chain stops at the first refused option. With redirects off, a 302 answer ends the
    // transfer normally and is caught by the callers' status check. NOSIGNAL keeps libcurl's
    // time-outs from using signals, which do not suit a threaded program.
    return curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
}

bool ReportFailure(HWND window) {
    // SendMessageW returns after the window has handled the message, so the window's thread must
    // keep serving messages. The false result lets callers report and return in one statement.
    SendMessageW(window, UM_DOWNLOAD_FAILED, 0, 0);
    return false;
}

struct SignatureBuffer {
    std::string bytes;
    bool tooLarge = false;
};

size_t WriteSignatureData(const char* bytes, size_t size, size_t count, SignatureBuffer* buffer) {
    const size_t length = size * count;
    // Checked before the append, so the buffer stays within the limit: 4000 bytes held and 200
    // more make 4200 > 4096 and are refused.
    if (buffer->bytes.size() + length > kMaxSignatureBytes) {
        buffer->tooLarge = true;
        return 0;  // ends the transfer
    }
    buffer->bytes.append(bytes, length);
    return length;
}

}  // namespace

int OnDownloadProgress(void* data, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    const auto* progress = static_cast<const DownloadProgress*>(data);
    if (progress->abort != nullptr && progress->abort->load()) {
        return 1;
    }
    // Multiplied before dividing to keep the fraction: 1500 of 4000 bytes gives 150000 / 4000 =
    // 37. A total of 0 must not reach the division.
    const long long percent = downloadTotal > 0 ? static_cast<long long>(downloadNow) * 100 / downloadTotal : 0;
    if (progress->window != nullptr) {
        SendMessageW(progress->window, UM_DOWNLOAD_PROGRESS, 0, static_cast<LPARAM>(percent));
    }
    return 0;
}

size_t WritePackageData(const char* bytes, size_t size, size_t count, FILE* file) {
    // libcurl passes size 1, so the item count equals the byte count; a short write, such as on a
    // full disk, makes the transfer fail.
    return std::fwrite(bytes, size, count, file);
}

bool StartsAsZipArchive(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char head[4] = {};
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    const std::string_view magic(head, sizeof head);
    return read && (magic == std::string_view("PK\x03\x04", 4) || magic == std::string_view("PK\x05\x06", 4));
}

bool DownloadPackage(const std::string& url, const std::string& zipPath, HWND window, const std::atomic<bool>* abort) {
    if (url.empty() || zipPath.empty()) {
        return ReportFailure(window);
    }
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
        std::printf("init libcurl failed.\n");
        curl_global_cleanup();
        return ReportFailure(window);
    }
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        curl_global_cleanup();
        return ReportFailure(window);
    }
    FILE* file = std::fopen(zipPath.c_str(), "wb");
    if (file == nullptr) {
        curl_global_cleanup();
        return ReportFailure(window);
    }
    // libcurl keeps a pointer to this local, which therefore must live until the transfer ends.
    DownloadProgress progress{window, abort};
    using WriteFunction = size_t (*)(const char*, size_t, size_t, FILE*);
    using ProgressFunction = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    const bool ready = SetTransferRules(handle.get(), url) &&
                       curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION,
                                        static_cast<WriteFunction>(WritePackageData)) == CURLE_OK &&
                       curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, file) == CURLE_OK &&
                       curl_easy_setopt(handle.get(), CURLOPT_MAXFILESIZE_LARGE, kMaxPackageBytes) == CURLE_OK &&
                       curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
                       curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
                       curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION,
                                        static_cast<ProgressFunction>(OnDownloadProgress)) == CURLE_OK &&
                       curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, &progress) == CURLE_OK;
    if (!ready) {
        std::fclose(file);
        curl_global_cleanup();
        return ReportFailure(window);
    }
    const CURLcode result = curl_easy_perform(handle.get());
    // Closed before StartsAsZipArchive reopens the file, so that the buffered bytes can be read
    // back.
    const bool closed = std::fclose(file) == 0;  // a failed flush loses bytes
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    // The handle goes before the global cleanup, which must be libcurl's last call.
    handle.reset();
    curl_global_cleanup();
    if (result != CURLE_OK) {
        std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(result));
        return ReportFailure(window);
    }
    // FAILONERROR turns statuses from 400 up into an error result above; this catches the others,
    // such as 204 or 302.
    if (!closed || status != kPackageStatus || !StartsAsZipArchive(zipPath)) {
        std::fprintf(stderr, "the package download gave no zip archive (status %ld)\n", status);
        return ReportFailure(window);
    }
    SendMessageW(window, UM_DOWNLOAD_SUCCEEDED, 0, 200);
    return true;
}

bool FetchPackageSignature(const std::string& signatureUrl, std::string& signature) {
    signature.clear();
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        return false;
    }
    SignatureBuffer buffer;
    using WriteFunction = size_t (*)(const char*, size_t, size_t, SignatureBuffer*);
    const bool ready = SetTransferRules(handle.get(), signatureUrl) &&
                       curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION,
                                        static_cast<WriteFunction>(WriteSignatureData)) == CURLE_OK &&
                       curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &buffer) == CURLE_OK;
    // Without FAILONERROR a 404 page is collected like a signature and rejected by the status
    // below. An oversized body already fails here, because the callback returned 0.
    if (!ready || curl_easy_perform(handle.get()) != CURLE_OK) {
        return false;
    }
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status != kPackageStatus || buffer.tooLarge || buffer.bytes.empty()) {
        return false;
    }
    signature = std::move(buffer.bytes);
    return true;
}
