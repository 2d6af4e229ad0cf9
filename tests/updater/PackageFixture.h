// What the updater's tests build their packages from: zip archives written with minizip
// (names, bytes and Unix modes as given, symbolic links included), and ECDSA P-256 key pairs
// of their own with detached signatures made through OpenSSL.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ZipEntryData {
    std::string name;
    std::string data;
    unsigned unixMode = 0;  // with the file type bits (0100644, 0120777 ...); 0: no Unix attributes
};

// Writes the entries in order into a new zip file (deflated).
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntryData>& entries);
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// A fresh key pair.
class TestKeyPair {
public:
    TestKeyPair();
    ~TestKeyPair();
    TestKeyPair(const TestKeyPair&) = delete;
    TestKeyPair& operator=(const TestKeyPair&) = delete;

    std::string PublicPem() const;
    std::string PrivatePem() const;
    // The DER signature over SHA-256 of the bytes.
    std::string Sign(const std::string& bytes) const;

private:
    void* key_;  // EVP_PKEY, owned
};
