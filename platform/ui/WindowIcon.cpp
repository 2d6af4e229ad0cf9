/*
 * Turns the bytes of an icon file into a decoded image kept in a process-wide map, with the handle
 * as its key. LoadIconW finds the resource and passes its bytes to CreateIconFromFileBytes, which
 * does the checking, picking and storing. GetIconImage copies the image out under the lock, so the
 * caller's copy survives a later DestroyIcon.
 */
#include "platform/ui/WindowIcon.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/PictureDecoder.h"
#include "platform/win32/LastError.h"

namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint16_t kIconType = 1;

std::mutex iconsLock;
std::map<HICON, ardenix::IconImage> icons;  // guarded by iconsLock
std::uintptr_t lastIcon = 0;                // guarded by iconsLock

std::uint16_t Word(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t Dword(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

HICON ardenix::CreateIconFromFileBytes(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < kDirectoryBytes || Word(bytes) != 0 || Word(bytes + 2) != kIconType) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const std::size_t count = Word(bytes + 4);
    // The whole directory must fit before an entry is read: two entries need 6 + 2 * 16 = 38
    // bytes.
    if (count == 0 || kDirectoryBytes + count * kEntryBytes > size) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The largest image that decodes; the directory's sizes (0 means 256) only order them.
    DecodedPicture best;
    int bestSide = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + kDirectoryBytes + i * kEntryBytes;
        const int side = entry[0] == 0 ? 256 : entry[0];
        const std::uint32_t length = Dword(entry + 8);
        const std::uint32_t offset = Dword(entry + 12);
        // The offset is tested first, so size - offset cannot wrap below zero; adding offset and
        // length instead could overflow where size_t has 32 bits. Of two entries with equal sides,
        // the first that decodes wins.
        if (side <= bestSide || offset > size || length > size - offset)
            continue;
        if (ardenix::PictureFormatOf(bytes + offset, length) != PictureFormat::Png)
            continue;
        DecodedPicture picture = ardenix::DecodePicture(bytes + offset, length);
        if (picture) {
            // bestSide rises only after a successful decode, so a broken 256 entry still lets a 48
            // one be chosen.
            best = std::move(picture);
            bestSide = side;
        }
    }
    if (bestSide < 0) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(iconsLock);
    // The counter is raised before the shift, so the first handle is 1 << 4 | 3 = 0x13 and none is
    // null.
    HICON handle = reinterpret_cast<HICON>(++lastIcon << 4 | 0x3);
    icons[handle] = IconImage{best.width, best.height, std::move(best.pixels)};
    return handle;
}

bool ardenix::GetIconImage(HICON icon, IconImage& image) {
    std::lock_guard<std::mutex> guard(iconsLock);
    auto found = icons.find(icon);
    if (found == icons.end())
        return false;
    image = found->second;
    return true;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    HRSRC found = FindResourceW(instance, name, RT_GROUP_ICON);
    if (found == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    // Null bytes from LockResource end in the null check there, with ERROR_INVALID_DATA.
    return ardenix::CreateIconFromFileBytes(bytes, SizeofResource(instance, found));
}

BOOL DestroyIcon(HICON icon) {
    std::lock_guard<std::mutex> guard(iconsLock);
    return icons.erase(icon) != 0 ? TRUE : FALSE;
}
