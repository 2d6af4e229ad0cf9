// web-test-service [port] [data folder] [--no-updates]: runs the test service until SIGINT or
// SIGTERM. Prints its base URL first, then its log. With --no-updates it offers no edition a
// newer version (a scripted session drives one program, not the updater it would start).
#include "tests/support/WebTestService.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    bool offerUpdates = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--no-updates")
            offerUpdates = false;
        else
            positional.push_back(argv[i]);
    }
    const int port = !positional.empty() ? std::atoi(positional[0].c_str()) : 0;
    const std::string dataFolder = positional.size() > 1 ? positional[1] : "";
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server's threads inherit the mask

    WebTestService service(dataFolder);
    if (!offerUpdates)
        service.WithdrawUpdates();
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
