#include "updater/DecodeUpdateHandover.h"
#include "updater/UpdateJobCheck.h"

#include "app/shared/UpdateHandover.h"
#include "foundation/cipher/CBm53AES.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string Enciphered(const std::string& text) {
    std::string cipher;
    AesEncryptUpdateData(text, cipher);
    return cipher;
}

TEST(DecodeUpdateHandover, ReadsWhatTheProgramWrites) {
    std::string stored;
    ASSERT_TRUE(EncodeUpdateHandover("https://host/p.zip?a=\\b", "C:/Programs/Film/ArdenixDudOD.zip",
                                     "C:/Programs/Film/ArdenixDudOD.exe", stored));
    std::string url, zip, module;
    ASSERT_TRUE(DecodeUpdateHandover(stored, url, zip, module));
    EXPECT_EQ(url, "https://host/p.zip?a=\\b");
    EXPECT_EQ(zip, "C:/Programs/Film/ArdenixDudOD.zip");
    EXPECT_EQ(module, "C:/Programs/Film/ArdenixDudOD.exe");
}

TEST(DecodeUpdateHandover, MembersThatAreMissingOrNoStringsStayEmpty) {
    struct Case {
        std::string stored;
        bool decoded;
        std::string url, zip, module;
    };
    const Case cases[] = {
        {Enciphered(R"({"ZelFileName": "u", "ZelVersion": 5, "ZelModulePath": ["m"]})"), true, "u", "", ""},
        {Enciphered(R"({"ZelVersion": "z"})"), true, "", "z", ""},
        {Enciphered("not json at all"), true, "", "", ""},
        {Enciphered(R"(["ZelFileName", "u"])"), false, "", "", ""},
        {Enciphered(R"("just a string")"), false, "", "", ""},
        {"NOT-HEX", true, "", "", ""},
        {"", true, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string url, zip, module;
        EXPECT_EQ(DecodeUpdateHandover(c.stored, url, zip, module), c.decoded) << c.stored;
        EXPECT_EQ(url, c.url) << c.stored;
        EXPECT_EQ(zip, c.zip) << c.stored;
        EXPECT_EQ(module, c.module) << c.stored;
    }
}

TEST(CheckUpdateJob, OnlyTheOwnInstallationOverHttpOrHttps) {
    TestFolder folder;
    const std::string install = (folder.path() / "Programs" / "Film").string();
    const std::string other = (folder.path() / "Other").string();
    std::filesystem::create_directories(install);
    std::filesystem::create_directories(other);
    std::filesystem::create_symlink(install, folder.path() / "Linked");
    const std::string program = install + "/ArdenixDudOD.exe";
    const std::string zip = install + "/ArdenixDudOD.zip";
    struct Case {
        std::string url, zip, module;
        UpdateJobFault fault;
    };
    const Case cases[] = {
        {"https://host/p.zip", zip, program, UpdateJobFault::None},
        {"HTTP://host/p.zip", zip, program, UpdateJobFault::None},
        {"http://host/p.zip", install + "\\ArdenixDudOD.zip", install + "\\sub\\..\\ArdenixDudOD.exe",
         UpdateJobFault::None},
        {"http://host/p.zip", (folder.path() / "Linked/ArdenixDudOD.zip").string(), program, UpdateJobFault::None},
        {"file:///etc/passwd", zip, program, UpdateJobFault::Scheme},
        {"ftp://host/p.zip", zip, program, UpdateJobFault::Scheme},
        {"http:///p.zip", zip, program, UpdateJobFault::Scheme},
        {"host/p.zip", zip, program, UpdateJobFault::Scheme},
        {"https://host/p.zip", zip, install + "/Other.exe", UpdateJobFault::Program},
        {"https://host/p.zip", zip, other + "/ArdenixDudOD.exe", UpdateJobFault::Program},
        {"https://host/p.zip", zip, "ArdenixDudOD.exe", UpdateJobFault::Program},
        {"https://host/p.zip", zip, "", UpdateJobFault::Program},
        {"https://host/p.zip", other + "/ArdenixDudOD.zip", program, UpdateJobFault::Package},
        {"https://host/p.zip", install + "/important.doc", program, UpdateJobFault::Package},
        {"https://host/p.zip", install + "/../Other/ArdenixDudOD.zip", program, UpdateJobFault::Package},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckUpdateJob(c.url, c.zip, c.module, install), c.fault) << c.url << " " << c.zip << " " << c.module;
    }
}

}  // namespace
