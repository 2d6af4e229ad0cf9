#pragma once

#include <opencv2/core/mat.hpp>

#include <string_view>

// A picture of the picture layer from an encoded PNG, JPEG or BMP, decoded by the program's
// picture decoder, which checks the header against its limits (platform/gdi/PictureDecoder.h:
// sides, pixels) before decoding. Four channels (blue, green, red, alpha); empty for other
// bytes, for more than kMaxPictureFileBytes and for a picture beyond the limits.
cv::Mat DecodePictureBytes(std::string_view bytes);
// The same for a file, read only when it is no larger than kMaxPictureFileBytes.
cv::Mat ReadPictureFile(const char* path);
