// The drawing view's picture-layer operations.
#include "view/CGLDrawView.h"

#include "view/Texture.h"
#include "view/frame/CGLDrawFrame.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <iostream>
#include <limits>

void CGLDrawView::SetLockPicture(bool locked) {
    pictureLocked = locked;
    if (frame)
        GetPictureLayer(frame.get())->UnselectAll();
}

bool CGLDrawView::ImportPicture(const char* path) {
    return frame && GetPictureLayer(frame.get())->ImportPictureFile(path);
}

bool CGLDrawView::ImportPicture(const std::string& bytes) {
    if (!frame || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    cv::Mat image;
    try {
        const cv::Mat buffer(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data()));
        if (!bytes.empty())
            image = cv::imdecode(buffer, cv::IMREAD_COLOR);
    } catch (const cv::Exception& e) {
        std::cerr << "picture bytes: " << e.what() << "\n";
        return false;
    }
    return GetPictureLayer(frame.get())->AddPicture(image);
}

bool CGLDrawView::HasTexture() {
    return frame && !GetPictureLayer(frame.get())->GetPictures().empty();
}

void CGLDrawView::ScaleSelectedTexture(double sx, double sy, double cx, double cy) {
    if (frame)
        GetPictureLayer(frame.get())->ScaleSelected(sx, sy, cx, cy);
}

bool CGLDrawView::GetSelectedTextureSize(double& a, double& b, double& x, double& y) {
    return frame && GetPictureLayer(frame.get())->GetSelectedSize(a, b, x, y);
}

void CGLDrawView::TranslatePicture(int index, double dx, double dy) {
    if (frame)
        GetPictureLayer(frame.get())->TranslatePicture(index, dx, dy);
}

void CGLDrawView::ScalePicture(int index, double sx, double sy, double cx, double cy) {
    if (frame)
        GetPictureLayer(frame.get())->ScalePicture(index, sx, sy, cx, cy);
}

void CGLDrawView::GetPictureSize(int index, int& w, int& h) {
    if (frame)
        GetPictureLayer(frame.get())->GetPictureSize(index, w, h);
}
