/*
 * Checks the size of encoded picture data, decodes it and hands back a matrix that owns its
 * pixels; failures of decoding or copying come back as an empty matrix.
 */
#include "view/PictureBytes.h"

#include "platform/gdi/PictureDecoder.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

cv::Mat DecodePictureBytes(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > ardenix::kMaxPictureFileBytes)
        return {};
    try {
        ardenix::DecodedPicture decoded =
            ardenix::DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (!decoded)
            return {};
        // The decoder's pixels are already in OpenCV's channel order; the matrix takes a copy.
        return cv::Mat(decoded.height, decoded.width, CV_8UC4, decoded.pixels.data()).clone();
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const cv::Exception&) {
        return {};
    }
}

cv::Mat ReadPictureFile(const char* path) {
    std::error_code error;
    // The error_code form reports a missing file without throwing. path itself must not be null.
    // The size is tested before the buffer is allocated.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > ardenix::kMaxPictureFileBytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that yields fewer bytes than its reported size is refused, not decoded in part.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return {};
    return DecodePictureBytes(bytes);
}
