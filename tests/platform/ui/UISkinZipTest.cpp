#include "platform/ui/UISkinZip.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/ui/UIPaintManager.h"

namespace {

using Bytes = std::vector<BYTE>;

void Le(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

Bytes RawDeflate(const std::string& content) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(content.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct Entry {
    std::string name = "a.xml";
    std::string content;
    std::uint32_t declaredSize = 0;  // what both headers claim the inflated size is
    std::uint32_t crc = 0;
};

// A zip archive of one deflated entry, its sizes and checksum as given (written byte by byte
// after the zip application note, so that the headers can lie).
Bytes ZipOf(const Entry& entry) {
    const Bytes data = RawDeflate(entry.content);
    auto header = [&](Bytes& out) {
        Le(out, 20, 2);    // version needed
        Le(out, 0, 2);     // flags
        Le(out, 8, 2);     // deflated
        Le(out, 0, 2);     // time
        Le(out, 0x21, 2);  // date: 1980-01-01
        Le(out, entry.crc, 4);
        Le(out, static_cast<std::uint32_t>(data.size()), 4);
        Le(out, entry.declaredSize, 4);
        Le(out, static_cast<std::uint32_t>(entry.name.size()), 2);
        Le(out, 0, 2);  // extra field
    };
    Bytes zip;
    Le(zip, 0x04034b50, 4);
    header(zip);
    zip.insert(zip.end(), entry.name.begin(), entry.name.end());
    zip.insert(zip.end(), data.begin(), data.end());
    const std::uint32_t directoryAt = static_cast<std::uint32_t>(zip.size());
    Le(zip, 0x02014b50, 4);
    Le(zip, 20, 2);  // version made by
    header(zip);
    Le(zip, 0, 2);  // comment
    Le(zip, 0, 2);  // disk
    Le(zip, 0, 2);  // internal attributes
    Le(zip, 0, 4);  // external attributes
    Le(zip, 0, 4);  // local header offset
    zip.insert(zip.end(), entry.name.begin(), entry.name.end());
    const std::uint32_t directorySize = static_cast<std::uint32_t>(zip.size()) - directoryAt;
    Le(zip, 0x06054b50, 4);
    Le(zip, 0, 2);
    Le(zip, 0, 2);
    Le(zip, 1, 2);
    Le(zip, 1, 2);
    Le(zip, directorySize, 4);
    Le(zip, directoryAt, 4);
    Le(zip, 0, 2);
    return zip;
}

std::uint32_t Crc(const std::string& content) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
}

Entry Sound(std::string content) {
    Entry entry;
    entry.content = std::move(content);
    entry.declaredSize = static_cast<std::uint32_t>(entry.content.size());
    entry.crc = Crc(entry.content);
    return entry;
}

long VirtualMemoryBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmSize:") {
            status >> kb;
            break;
        }
    }
    return kb * 1024;
}

// Reads "a.xml" from the archive as the skin, with 512 MiB more address space than in use.
bool ReadWithLittleMemory(const Bytes& zip) {
    const rlim_t limit = static_cast<rlim_t>(VirtualMemoryBytes()) + (rlim_t{512} << 20);
    const rlimit memory{limit, limit};
    setrlimit(RLIMIT_AS, &memory);
    CPaintManagerUI::SetResourceZip(const_cast<BYTE*>(zip.data()), static_cast<unsigned>(zip.size()));
    std::vector<BYTE> bytes;
    return CPaintManagerUI::GetResourceBytes(L"a.xml", bytes);
}

}  // namespace

TEST(UISkinZipTest, EntriesAreTakenOnlyWhenInflatingYieldsWhatTheHeadersDeclare) {
    const std::string text = "<Window><Label text=\"skin\"/></Window>";
    const std::string big(6 * 1024 * 1024 + 17, 'x');  // many inflating steps
    const std::string overCap(kMaxSkinEntryBytes + 1, '\0');
    auto declaring = [](Entry entry, std::uint32_t size) {
        entry.declaredSize = size;
        return entry;
    };
    Entry badCrc = Sound(text);
    badCrc.crc ^= 1;
    struct Case {
        const char* what;
        Entry entry;
        bool taken;
    } cases[] = {
        {"sound entry", Sound(text), true},
        {"empty entry", Sound(""), true},
        {"six megabytes", Sound(big), true},
        {"declared 4 GiB", declaring(Sound(text), 0xFFFFFFFF), false},
        {"declared past the cap", declaring(Sound(text), kMaxSkinEntryBytes + 1), false},
        {"declared shorter than it is", declaring(Sound(text), 10), false},
        {"declared longer than it is", declaring(Sound(text), 1000), false},
        {"checksum does not match", badCrc, false},
        {"inflates past the cap, declared truly", Sound(overCap), false},
    };
    for (const auto& c : cases) {
        const Bytes zip = ZipOf(c.entry);
        Bytes bytes = {'o', 'l', 'd'};
        EXPECT_EQ(ReadZipEntry(zip, "A.XML", bytes), c.taken) << c.what;
        if (c.taken)
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.entry.content) << c.what;
        else
            EXPECT_EQ(bytes, (Bytes{'o', 'l', 'd'})) << c.what;  // nothing held is lost
    }
    // The 4 GiB entry is a file of about a hundred bytes.
    EXPECT_LT(ZipOf(declaring(Sound(text), 0xFFFFFFFF)).size(), 160u);
    Bytes bytes;
    EXPECT_FALSE(ReadZipEntry(ZipOf(Sound(text)), "b.xml", bytes));
    EXPECT_FALSE(ReadZipEntry(Bytes{'P', 'K', 3, 4}, "a.xml", bytes));
}

// The declared size is never allocated: with memory limited to far less than 4 GiB the read
// answers false instead of ending the process.
TEST(UISkinZipTest, DeclaredSizeIsNotAllocated) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Entry entry = Sound("<Window/>");
    entry.declaredSize = 0xFFFFFFFF;
    const Bytes zip = ZipOf(entry);
    EXPECT_EXIT(std::exit(ReadWithLittleMemory(zip) ? 1 : 0), ::testing::ExitedWithCode(0), "");
#endif
}
