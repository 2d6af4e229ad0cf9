/*
 * Keeps imported pictures as records in world units over OpenGL textures and lets the user select,
 * move, turn and stretch them. AddPicture converts an image to packed BGR, Upload puts it into the
 * frame's next texture slot, and DrawPictures draws the records by slot. A left press either
 * starts a selection or drags the selected pictures; the drag's move is written into the records
 * on release. The records and selectionBox are separate state, so code that moves or scales
 * pictures must change both.
 */
#include "view/Texture.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/PictureBytes.h"

#include "platform/ui/WinUser.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace {

// A record spans 16 units per 4 source pixels: one pixel is about 4 mm.
constexpr int kPixelsPerBlock = 4;
constexpr int kUnitsPerBlock = 16;
constexpr unsigned kKeyDelete = 46;
constexpr unsigned kKeyLeft = 37;
constexpr unsigned kKeyUp = 38;
constexpr unsigned kKeyRight = 39;
constexpr unsigned kKeyDown = 40;
// Pixels around a picture's window rectangle that still hit it.
constexpr int kClickMargin = 5;
// The rotate reference follows the mouse once it is this many pixels away.
constexpr int kReferenceStep = 5;
// Share of the drag angle turned by one repaint, against the drag.
constexpr double kStepShare = -0.1;
constexpr float kHandleZ = -1.5f;
constexpr float kPictureZ = -2.0f;
constexpr float kHandleSize = 10.0f;

const BoundBox kZeroBox(0.0, 0.0, 0.0, 0.0);

// Runs an OpenCV step; an OpenCV error (or lack of memory) is reported and answers false.
bool OpenCvStep(const char* what, const std::function<void()>& step) {
    // Upload depends on this catch: an exception from its resize would otherwise skip
    // ReleaseCurrent.
    try {
        step();
        return true;
    } catch (const cv::Exception& e) {
        std::cerr << what << ": " << e.what() << "\n";
    } catch (const std::bad_alloc&) {
        std::cerr << what << ": out of memory\n";
    }
    return false;
}

// The position is the corner with the smallest x and y. A turn of the picture does not enter into
// this box.
BoundBox BoxOf(const PictureRecord& p) {
    return BoundBox(p.position.X(), p.position.Y(), p.position.X() + p.width, p.position.Y() + p.height);
}

// GetKeyState sets the high bit of its short for a key that is down, which makes the value
// negative.
bool ControlHeld() {
    return GetKeyState(VK_CONTROL) < 0;
}

}  // namespace

Texture::Texture(CGLDrawFrame* drawFrame) : CCommand(drawFrame), selectionBox(kZeroBox) {}

Texture::~Texture() = default;

int Texture::UsedSlots() const {
    return frame ? frame->pictureLayer.usedSlots : 0;
}

bool Texture::ImportPictureFile(const char* path) {
    // Tested before reading, so a full layer does not decode a file for nothing. AddPicture
    // repeats the test for its direct callers.
    if (!frame || !path || UsedSlots() >= static_cast<int>(frame->pictureLayer.textureNames.size()))
        return false;
    return AddPicture(ReadPictureFile(path));
}

bool Texture::AddPicture(const cv::Mat& image) {
    if (!frame || UsedSlots() >= static_cast<int>(frame->pictureLayer.textureNames.size()))
        return false;
    if (image.empty() || image.dims != 2 || image.cols <= 0 || image.depth() != CV_8U)
        return false;
    // The integer division drops a remainder: 1023 pixels are 255 blocks and give 4080 units. A
    // side under 4 pixels gives 0 and the picture is refused.
    const int width = (image.cols / kPixelsPerBlock) * kUnitsPerBlock;
    const int height = (image.rows / kPixelsPerBlock) * kUnitsPerBlock;
    if (width <= 0 || height <= 0)
        return false;
    cv::Mat picture;
    const bool converted = OpenCvStep("picture", [&] {
        switch (image.channels()) {
        case 1:
            cv::cvtColor(image, picture, cv::COLOR_GRAY2BGR);
            break;
        case 3:
            // Upload hands OpenGL one block without gaps between rows, so a matrix that is a view
            // into a larger one is copied first.
            picture = image.isContinuous() ? image : image.clone();
            break;
        case 4:
            cv::cvtColor(image, picture, cv::COLOR_BGRA2BGR);
            break;
        // Other channel counts leave picture empty, which the test after this step refuses.
        default:
            break;
        }
    });
    if (!converted || picture.empty())
        return false;
    const int slot = UsedSlots();
    if (!Upload(slot, picture))
        return false;
    PictureRecord record;
    record.textureSlot = slot;
    // New pictures are shifted by one unit per slot: slot 2 starts at (2, 2).
    record.position = Position3D(static_cast<float>(slot), static_cast<float>(slot), 0.01f, 1.0f);
    record.width = width;
    record.height = height;
    // Counted only after the upload succeeded, so a failed one leaves its slot for the next
    // picture.
    frame->pictureLayer.usedSlots = slot + 1;
    pictures.push_back(record);
    return true;
}

bool Texture::Upload(int slot, const cv::Mat& picture) {
    // After this succeeds there is no early return, so that ReleaseCurrent below is reached
    // whatever the result.
    if (!frame->MakeCurrent())
        return false;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    cv::Mat texels = picture;
    const int longest = std::max(picture.cols, picture.rows);
    bool ok = limit > 0;
    if (ok && longest > limit) {
        // With a limit of 4096, 8192 by 10 becomes 4096 by 5. The clamp matters for 8192 by 1,
        // where 0.5 would be cut to 0. The record keeps the size computed from the original, so
        // the picture is not drawn smaller.
        const double factor = static_cast<double>(limit) / longest;
        const cv::Size size(std::clamp(static_cast<int>(picture.cols * factor), 1, static_cast<int>(limit)),
                            std::clamp(static_cast<int>(picture.rows * factor), 1, static_cast<int>(limit)));
        ok = OpenCvStep("picture texture", [&] { cv::resize(picture, texels, size, 0, 0, cv::INTER_AREA); });
    }
    if (ok) {
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, frame->pictureLayer.textureNames[static_cast<std::size_t>(slot)]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // Rows of three-byte pixels are packed without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL_BGR matches OpenCV's channel order, so the bytes need no swapping.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texels.cols, texels.rows, 0, GL_BGR, GL_UNSIGNED_BYTE, texels.data);
        // 4 is OpenGL's default; other uploads in this context may count on it.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // glTexImage2D returns nothing, so a refused texture shows only as a GL error.
        ok = glGetError() == GL_NO_ERROR;
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    frame->ReleaseCurrent();
    return ok;
}

// Needs the frame's context current already, since it does not make it so itself. It leaves
// texturing off and GL_LIGHT0 on, whatever they were before.
void Texture::DrawPictures() {
    if (!frame || pictures.empty() || UsedSlots() == 0)
        return;
    glDisable(GL_LIGHT0);
    glEnable(GL_TEXTURE_2D);
    for (PictureRecord& picture : pictures) {
        glPushMatrix();
        if (picture.selected) {
            manipulator.ApplyTransform();  // pushes: the left drag's running move
            // The turn advances by one step here for a selected picture, so it continues with the
            // repaints until OnRButtonUp makes the step the identity. The sum in layerRotation is
            // kept for the next turn.
            layerRotation = layerRotation * rotationStep;
            picture.transform = layerRotation;
        }
        // The unit square turned by the picture's transform gives the texture coordinates;
        // the quad grows to hold the turned image.
        const Position3D unit[4] = {
            {-0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, -0.5f, 0.0f, 1.0f}, {0.5f, -0.5f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}};
        float s[4], t[4];
        // Starting from the infinities lets the first corner set all four bounds.
        float minS = HUGE_VALF, maxS = -HUGE_VALF, minT = HUGE_VALF, maxT = -HUGE_VALF;
        for (int i = 0; i < 4; ++i) {
            const Position3D turned = picture.transform * unit[i];
            // Moves the turned square from around 0 back to 0 to 1. Unturned, the corner (x, y)
            // gets (0, 1), the last image row, and (x, y + h) gets (0, 0), the first, so the
            // picture stands upright with y upwards.
            s[i] = turned.X() + 0.5f;
            t[i] = turned.Y() + 0.5f;
            minS = std::min(minS, s[i]);
            maxS = std::max(maxS, s[i]);
            minT = std::min(minT, t[i]);
            maxT = std::max(maxT, t[i]);
        }
        const float x = picture.position.X();
        const float y = picture.position.Y();
        // An image turned by 45 degrees in the plane spans about 1.41, so a width of 1000 is drawn
        // as about 1414. The quad grows from its position towards larger x and y.
        const float w = picture.width * (maxS - minS);
        const float h = picture.height * (maxT - minT);
        const float corners[4][2] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
        if (showHandles) {
            // Texturing is off for the handles, so that they show the plain grey.
            glDisable(GL_TEXTURE_2D);
            glPointSize(kHandleSize);
            glColor3ub(128, 128, 128);
            glBegin(GL_POINTS);
            for (const auto& c : corners)
                glVertex3f(c[0], c[1], kHandleZ);
            glEnd();
            glEnable(GL_TEXTURE_2D);
        }
        // The texture is set to modulate, which multiplies it by the current colour; without white
        // the grey of the handles would tint the picture.
        glColor3ub(255, 255, 255);
        glBindTexture(GL_TEXTURE_2D, frame->pictureLayer.textureNames[static_cast<std::size_t>(picture.textureSlot)]);
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2f(s[i], t[i]);
            glVertex3f(corners[i][0], corners[i][1], kPictureZ);
        }
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        // Matches the extra push of ApplyTransform; without it the matrix stack would grow with
        // each repaint.
        if (picture.selected)
            glPopMatrix();
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHT0);
}

// The frame's usedSlots stays as it is, so pictures added later take new slots instead of the old
// ones.
void Texture::ClearPictures() {
    pictures.clear();
    selectionBox = kZeroBox;
    layerRotation.setToIndentity();
}

void Texture::DeleteSelected() {
    std::erase_if(pictures, [](const PictureRecord& p) { return p.selected; });
}

void Texture::ScaleRecord(PictureRecord& picture, double sx, double sy, double cx, double cy) {
    // Sizes are cut to whole units: 99 times 1.01 is 99.99 and stays 99.
    picture.width = static_cast<int>(picture.width * sx);
    picture.height = static_cast<int>(picture.height * sy);
    picture.position.Scale(Position3D(static_cast<float>(cx), static_cast<float>(cy), picture.position.Z(), 1.0f), sx,
                           sy, 1.0);
}

void Texture::ScaleSelected(double sx, double sy, double cx, double cy) {
    for (PictureRecord& picture : pictures) {
        if (picture.selected)
            ScaleRecord(picture, sx, sy, cx, cy);
    }
    // The box is not recomputed from the records, so it is scaled about the same centre; otherwise
    // the next hit test and key press would use the old one.
    selectionBox.Scale(Position3D(static_cast<float>(cx), static_cast<float>(cy), 0.0f, 1.0f),
                       Position3D(static_cast<float>(sx), static_cast<float>(sy), 1.0f, 1.0f));
    Invalidate();
}

void Texture::UnselectAll() {
    for (PictureRecord& picture : pictures)
        picture.selected = false;
    selectionBox = kZeroBox;
    Invalidate();
}

// a is the extent in y and b the one in x. Without a selection they are both -1 and the centre is
// 0, 0.
bool Texture::GetSelectedSize(double& a, double& b, double& cx, double& cy) const {
    if (selectionBox.isEmpty()) {
        a = b = -1.0;
        cx = cy = 0.0;
        return false;
    }
    a = static_cast<float>(selectionBox.getMaxY() - selectionBox.getMinY());
    b = static_cast<float>(selectionBox.getMaxX() - selectionBox.getMinX());
    const Position3D centre = selectionBox.getCenterPt();
    cx = centre.X();
    cy = centre.Y();
    return true;
}

bool Texture::HasSelected() const {
    return std::any_of(pictures.begin(), pictures.end(), [](const PictureRecord& p) { return p.selected; });
}

// The selection box moves for any index, also one outside the list, and whether or not that
// picture is selected. Calling this for several pictures therefore moves the box several times.
void Texture::TranslatePicture(int index, double dx, double dy) {
    showHandles = 0;
    const Vector3D offset(static_cast<float>(dx), static_cast<float>(dy), 0.0f, 0.0f);
    if (index >= 0 && index < static_cast<int>(pictures.size()))
        pictures[static_cast<std::size_t>(index)].position.Translate(offset);
    selectionBox.Translate(offset);
}

// As with TranslatePicture, the box is scaled even when the index names no picture. No repaint is
// requested here.
void Texture::ScalePicture(int index, double sx, double sy, double cx, double cy) {
    if (index >= 0 && index < static_cast<int>(pictures.size()))
        ScaleRecord(pictures[static_cast<std::size_t>(index)], sx, sy, cx, cy);
    selectionBox.Scale(Position3D(static_cast<float>(cx), static_cast<float>(cy), 0.0f, 1.0f),
                       Position3D(static_cast<float>(sx), static_cast<float>(sy), 1.0f, 1.0f));
}

// An index outside the list leaves w and h untouched, so callers should set them beforehand.
void Texture::GetPictureSize(int index, int& w, int& h) const {
    if (index < 0 || index >= static_cast<int>(pictures.size()))
        return;
    w = pictures[static_cast<std::size_t>(index)].width;
    h = pictures[static_cast<std::size_t>(index)].height;
}

void Texture::AddToSelection(PictureRecord& picture) {
    picture.selected = true;
    selectionBox += BoxOf(picture);
}

// Without modifiers the hit pictures replace the selection, with Shift they join it, and with
// Control nothing changes. Overlapping pictures under the point are all taken. True means that a
// frame exists, not that something was hit.
bool Texture::SelectAtPoint(unsigned flags, int x, int y) {
    if (!frame)
        return false;
    if (flags & MK_CONTROL)
        return true;
    if (!(flags & MK_SHIFT))
        UnselectAll();
    for (PictureRecord& picture : pictures) {
        const BoundBox box = BoxOf(picture);
        CPoint a, b;
        frame->WorldToScreen(Position3D(picture.position.X(), picture.position.Y(), picture.position.Z(), 1.0f), a);
        frame->WorldToScreen(Position3D(picture.position.X() + picture.width, picture.position.Y() + picture.height,
                                        picture.position.Z(), 1.0f),
                             b);
        // A picture zoomed out to a single pixel is given one pixel of extent.
        if (a.x == b.x && a.y == b.y && !box.isEmpty()) {
            a.x -= 1;
            a.y -= 1;
        }
        // Screen y may run against world y, so the projected corners are sorted before comparing.
        const int left = std::min(a.x, b.x);
        const int right = std::max(a.x, b.x);
        const int top = std::min(a.y, b.y);
        const int bottom = std::max(a.y, b.y);
        // The comparisons are strict: with left at 100, x 96 still hits and 95 does not.
        if (x > left - kClickMargin && x < right + kClickMargin && y > top - kClickMargin && y < bottom + kClickMargin)
            AddToSelection(picture);
    }
    return true;
}

// Touching is enough: a picture starting at x 100 is taken by a rectangle ending at 100. The
// corners are sorted, so the drag may go in either direction.
bool Texture::SelectInRect(unsigned flags, int x1, int y1, int x2, int y2) {
    if (!frame)
        return false;
    if (!(flags & MK_SHIFT))
        UnselectAll();
    float a[3] = {0.0f, 0.0f, 0.0f};
    float b[3] = {0.0f, 0.0f, 0.0f};
    frame->ScreenToWorldXYZ(CPoint(x1, y1), a);
    frame->ScreenToWorldXYZ(CPoint(x2, y2), b);
    const double minX = std::min(a[0], b[0]);
    const double maxX = std::max(a[0], b[0]);
    const double minY = std::min(a[1], b[1]);
    const double maxY = std::max(a[1], b[1]);
    for (PictureRecord& picture : pictures) {
        const double px = picture.position.X();
        const double py = picture.position.Y();
        if (px <= maxX && px + picture.width >= minX && py <= maxY && py + picture.height >= minY)
            AddToSelection(picture);
    }
    return true;
}

// ---- input ----

int Texture::OnLButtonDown(unsigned, const CPoint& point) {
    if (!frame)
        return -1;
    float world[3] = {0.0f, 0.0f, 0.0f};
    frame->ScreenToWorldXYZ(point, world);
    // A press inside the selection box drags the selection; elsewhere it is remembered until the
    // release tells a click from a rectangle. Only one of the two is begun by a press.
    if (world[0] >= selectionBox.getMinX() && world[0] <= selectionBox.getMaxX() &&
        world[1] >= selectionBox.getMinY() && world[1] <= selectionBox.getMaxY()) {
        frame->drawAreaOutline = false;
        manipulator.BeginTranslate(point);
    } else {
        pressed = true;
        pressPoint = point;
    }
    return -1;
}

int Texture::OnLButtonUp(unsigned flags, const CPoint& point) {
    if (pressed) {
        // A release on the very pixel of the press is a click; one pixel of movement already makes
        // a rectangle.
        if (std::abs(point.x - pressPoint.x) < 1 && std::abs(point.y - pressPoint.y) < 1)
            SelectAtPoint(flags, point.x, point.y);
        else
            SelectInRect(flags, pressPoint.x, pressPoint.y, point.x, point.y);
        pressed = false;
    }
    manipulator.EndTranslate();
    if (frame)
        frame->drawAreaOutline = true;
    // An identity transform means that no drag has to be written back.
    if (manipulator.transform.isIdenticalMatrix())
        return 0;
    for (PictureRecord& picture : pictures) {
        if (picture.selected)
            picture.position = picture.position.Translate(manipulator.transform);
    }
    selectionBox.Translate(manipulator.transform);
    // The move is now in the positions; left in the manipulator, it would be applied a second time
    // by the next repaint.
    manipulator.Reset();
    return 1;
}

int Texture::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int Texture::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

// The reference starts at the press and later follows the mouse in UpdateRotationStep.
int Texture::OnRButtonDown(unsigned, const CPoint& point) {
    rotatePressPoint = point;
    rotateReferencePoint = point;
    rotating = true;
    return 0;
}

int Texture::OnRButtonUp(unsigned, const CPoint&) {
    rotating = false;
    moved = false;
    rotationStep.setToIndentity();
    return 0;
}

int Texture::OnMouseMove(unsigned, const CPoint& point) {
    // While pressed is set the mouse is spanning a selection rectangle, so the manipulator must
    // not move anything.
    if (!pressed && (manipulator.translating || manipulator.rotating)) {
        manipulator.moved = 1;
        manipulator.dragPoint = point;
        manipulator.UpdateDrag(frame, selectionBox.getCenterPt());
    }
    // Stored before UpdateRotationStep, which reads both values.
    currentPoint = point;
    moved = true;
    if (rotating)
        UpdateRotationStep();
    return 0;
}

void Texture::UpdateRotationStep() {
    if (!frame)
        return;
    Vector3D axis;
    const double angle = CGLManipulator::GetDragRotationFrom(frame, selectionBox.getCenterPt(), rotatePressPoint,
                                                             currentPoint, rotateReferencePoint, rotating, moved, axis);
    // A drag angle of 30 gives a step of -3 in the same unit. Without an axis the previous step
    // stays in force.
    if (axis.length() > 0.5f)  // no turning axis while the mouse sits on the reference point
        rotationStep = Matrix4D::getRotateMatrix(static_cast<float>(kStepShare * angle), axis);
    // A distance of 5 pixels in x or y leaves the reference, 6 moves it.
    if (std::abs(currentPoint.x - rotateReferencePoint.x) > kReferenceStep ||
        std::abs(currentPoint.y - rotateReferencePoint.y) > kReferenceStep)
        rotateReferencePoint = currentPoint;
}

// Left and right scale in x, up and down in y, about the centre of the selection box: by a tenth,
// or by a hundredth with Control. Left then right does not restore the size, as 0.9 times 1.1 is
// 0.99.
int Texture::OnKeyDown(unsigned key, unsigned, unsigned) {
    const Position3D centre = selectionBox.getCenterPt();
    const bool fine = ControlHeld();
    switch (key) {
    case kKeyDelete:
        DeleteSelected();
        break;
    case kKeyLeft:
        ScaleSelected(fine ? 0.99 : 0.9, 1.0, centre.X(), centre.Y());
        break;
    case kKeyRight:
        ScaleSelected(fine ? 1.01 : 1.1, 1.0, centre.X(), centre.Y());
        break;
    case kKeyUp:
        ScaleSelected(1.0, fine ? 1.01 : 1.1, centre.X(), centre.Y());
        break;
    case kKeyDown:
        ScaleSelected(1.0, fine ? 0.99 : 0.9, centre.X(), centre.Y());
        break;
    default:
        break;
    }
    // Needed for Delete, which does not ask for a repaint itself.
    Invalidate();
    return -1;
}

int Texture::OnKeyUp(unsigned, unsigned, unsigned) {
    return 0;
}

void Texture::Invalidate() {
    if (frame && frame->window)
        InvalidateRect(frame->window, nullptr, FALSE);
}

// Creates the layer on first use and returns the same one afterwards. The frame owns it, so
// callers must not delete the pointer.
Texture* GetPictureLayer(CGLDrawFrame* frame) {
    if (!frame)
        return nullptr;
    if (!frame->pictureLayer.layer)
        frame->pictureLayer.layer = std::make_unique<Texture>(frame);
    // The cast requires that nothing but a Texture is ever stored in this member.
    return static_cast<Texture*>(frame->pictureLayer.layer.get());
}
