// The HTTP transport's handling of an answer: a server of this process answers every
// connection with the fuzz bytes as the raw answer (status line, header lines, chunked or
// compressed bodies, redirects) and closes it; the link GET, the endpoint GET and the JSON
// POST read it. The server is also every request's proxy, so no redirect leaves the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/net/HttpTransport.h"

namespace {

std::mutex answerLock;
std::string answer;  // guarded by answerLock

constexpr int kWaitMilliseconds = 200;
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// Reads what the client sends until the blank line after its header lines (or a pause).
void ReadRequest(int connection) {
    std::string request;
    char buffer[4096];
    pollfd wait{connection, POLLIN, 0};
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes &&
           poll(&wait, 1, kWaitMilliseconds) > 0) {
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(count));
    }
}

void Serve(int listener) {
    while (true) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        ReadRequest(connection);
        std::string bytes;
        {
            std::lock_guard<std::mutex> guard(answerLock);
            bytes = answer;
        }
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t count = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(count);
        }
        shutdown(connection, SHUT_RDWR);
        close(connection);
    }
}

// The base URL of the server, started once.
const std::string& BaseUrl() {
    static const std::string url = [] {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::abort();
        }
        const std::string base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
            setenv(variable, base.c_str(), 1);
        }
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
        std::thread(Serve, listener).detach();
        SetHttpTimeoutSeconds(2);
        SetHttpAnswerLimitBytes(std::size_t{1} << 20);
        return base;
    }();
    return url;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& base = BaseUrl();
    {
        std::lock_guard<std::mutex> guard(answerLock);
        answer.assign(reinterpret_cast<const char*>(data), size);
    }
    std::string body;
    HttpExchange linkExchange;
    HttpGet(base + "/files/a b.png", body, linkExchange);
    body.clear();
    HttpExchange getExchange;
    HttpGetWithHeaders(base + "/api/kolt/draw/list?pageNum=1", {"Blade-Auth:t"}, body, 2, getExchange);
    body.clear();
    HttpExchange postExchange;
    HttpPostJson(base + "/api/kolt/cut/add?x=1", {"Blade-Auth:t"}, "{}", body, 2, "user", postExchange);
    return 0;
}
