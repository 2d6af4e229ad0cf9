/*
 * Reads one entry of a zip archive in memory through minizip, which is handed callbacks in place
 * of real file access. ReadZipEntry passes the archive's vector as the opaque pointer, ZipOpen
 * wraps it in a heap-allocated MemoryStream, and the read, tell and seek callbacks share that
 * stream's position until ZipClose deletes it. The entry's data is then inflated in steps by
 * InflateCurrentEntry into a local buffer.
 */
#include "platform/ui/UISkinZip.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace {

// A zip archive read from memory through minizip's file functions.
struct MemoryStream {
    const std::vector<BYTE>* data = nullptr;
    uLong position = 0;
};

voidpf ZipOpen(voidpf opaque, const char*, int) {
    auto stream = new MemoryStream;
    stream->data = static_cast<const std::vector<BYTE>*>(opaque);
    return stream;
}
uLong ZipRead(voidpf, voidpf s, void* buf, uLong size) {
    auto stream = static_cast<MemoryStream*>(s);
    uLong available = static_cast<uLong>(stream->data->size()) - stream->position;
    // Clamped to what is left, so a read across the end is short and a read at the end returns 0.
    uLong count = std::min(size, available);
    std::memcpy(buf, stream->data->data() + stream->position, count);
    stream->position += count;
    return count;
}
uLong ZipWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}
long ZipTell(voidpf, voidpf s) {
    return static_cast<long>(static_cast<MemoryStream*>(s)->position);
}
long ZipSeek(voidpf, voidpf s, uLong offset, int origin) {
    auto stream = static_cast<MemoryStream*>(s);
    uLong base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                 : origin == ZLIB_FILEFUNC_SEEK_CUR ? stream->position
                                                    : static_cast<uLong>(stream->data->size());
    // The end itself is a valid position: in a 100-byte archive, seeking to 100 works and the next
    // read gives 0 bytes.
    if (base + offset > stream->data->size())
        return -1;
    stream->position = base + offset;
    return 0;
}
int ZipClose(voidpf, voidpf s) {
    delete static_cast<MemoryStream*>(s);
    return 0;
}
int ZipError(voidpf, voidpf) {
    return 0;
}

constexpr unsigned kInflateStep = 64 * 1024;

// Inflates the open entry; false when it passes the cap or the data is broken.
bool InflateCurrentEntry(unzFile archive, std::vector<BYTE>& out) {
    for (;;) {
        const std::size_t had = out.size();
        // Checked before growing, so an entry of exactly the cap gets one more step, which reads 0
        // and succeeds. With one byte more, that step reads 1 and the next pass stops here.
        if (had > kMaxSkinEntryBytes)
            return false;
        out.resize(had + kInflateStep);
        const int read = unzReadCurrentFile(archive, out.data() + had, kInflateStep);
        if (read < 0)
            return false;
        // Cuts off the part of the step that was not filled, so the size counts real data.
        out.resize(had + static_cast<std::size_t>(read));
        if (read == 0)
            return out.size() <= kMaxSkinEntryBytes;
    }
}

}  // namespace

bool ReadZipEntry(const std::vector<BYTE>& zip, const std::string& entry, std::vector<BYTE>& bytes) {
    zlib_filefunc_def functions;
    functions.zopen_file = ZipOpen;
    functions.zread_file = ZipRead;
    functions.zwrite_file = ZipWrite;
    functions.ztell_file = ZipTell;
    functions.zseek_file = ZipSeek;
    functions.zclose_file = ZipClose;
    functions.zerror_file = ZipError;
    // The const is cast away because opaque is a plain void pointer; ZipOpen puts it back.
    functions.opaque = const_cast<std::vector<BYTE>*>(&zip);
    unzFile archive = unzOpen2("memory", &functions);
    if (archive == nullptr)
        return false;
    bool ok = false;
    // Case-insensitive, as file names of the skin are on Windows.
    if (unzLocateFile(archive, entry.c_str(), 2) == UNZ_OK) {
        unz_file_info info;
        if (unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.uncompressed_size <= kMaxSkinEntryBytes && unzOpenCurrentFile(archive) == UNZ_OK) {
            std::vector<BYTE> inflated;
            ok = InflateCurrentEntry(archive, inflated) && inflated.size() == info.uncompressed_size;
            // Closing checks the checksum once the whole entry was read.
            ok = unzCloseCurrentFile(archive) == UNZ_OK && ok;
            // The caller's vector is replaced after the close has passed, because a checksum
            // failure shows up there.
            if (ok)
                bytes = std::move(inflated);
        }
    }
    unzClose(archive);
    return ok;
}
