// Stands for ArdenixDudOD.exe in the updater's tests. Started with "--stay" it runs until it is
// ended (60 s at most); started without arguments, as the updater starts the program, it
// writes "started.txt" beside itself with the text of "version.txt" beside it, and ends.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--stay") {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::ifstream version(folder / "version.txt", std::ios::binary);
    std::stringstream text;
    text << version.rdbuf();
    std::ofstream(folder / "started.txt.tmp", std::ios::binary) << text.str();
    std::filesystem::rename(folder / "started.txt.tmp", folder / "started.txt");
    return 0;
}
