// A fresh folder per test under ARDENIX_TEST_TMP, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Gives a test an empty folder named after its suite and test, so a rerun starts without the files
// of an earlier run. It must be created while a test runs, since current_test_info() is null
// outside one.
class TestFolder {
public:
    TestFolder() {
        const char* base = std::getenv("ARDENIX_TEST_TMP");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
                (std::string(test->test_suite_name()) + "-" + test->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        // With an error code the removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
