// web-test-service [port] [data folder]: runs the test service until SIGINT or SIGTERM.
// Prints its base URL first, then its log.
#include "tests/support/WebTestService.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    const std::string dataFolder = argc > 2 ? argv[2] : "";
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server's threads inherit the mask

    WebTestService service(dataFolder);
    if (!service.Start(port)) {
        std::cerr << "web-test-service: port " << port << " is not free" << std::endl;
        return 1;
    }
    std::cout << service.BaseUrl() << std::endl;
    service.EchoLog(true);
    int received = 0;
    sigwait(&signals, &received);
    service.Stop();
    return 0;
}
