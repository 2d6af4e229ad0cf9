/*
 * Turns a Windows font into OpenGL bitmap lists that callers draw text with through listBase.
 * Create drops the lists and the font of an earlier build before it stores new ones. Release and
 * DeleteLists free the two halves separately and the destructor calls only Release, so each Create
 * needs a DeleteLists while the GL context is still current.
 */
#include "drawframe/CGLListFont.h"

#include "platform/gdi/WinGL.h"
#include "platform/gdi/WinGdi.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <iostream>

namespace {
constexpr int kFirstChar = 32;
constexpr int kCharCount = 96;
}  // namespace

CGLListFont::~CGLListFont() {
    Release();
}

unsigned int CGLListFont::Create(int, int height, HDC dc) {
    return Create(height, dc);
}

unsigned int CGLListFont::Create(int height, HDC dc) {
    DeleteLists();
    const GLenum pending = glGetError();
    if (pending != GL_NO_ERROR)
        std::cout << "An OpenGL error has occured: " << gluErrorString(pending) << std::endl;

    const GLuint base = glGenLists(kCharCount);
    Release();  // a font still held from an earlier build is not leaked
    font = CreateFontW(height, 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    if (!font) {
        // The lists were reserved before the font was made, so a failed font has to give them
        // back.
        if (base != 0)
            glDeleteLists(base, kCharCount);
        return 0;
    }
    SelectObject(dc, font);
    wglUseFontBitmapsW(dc, kFirstChar, kCharCount, base);
    listBase = base;
    return listBase;
}

void CGLListFont::Release() {
    if (font) {
        DeleteObject(font);
        font = nullptr;
    }
}

void CGLListFont::DeleteLists() {
    if (listBase != 0) {
        glDeleteLists(listBase, kCharCount);
        listBase = 0;
    }
}
