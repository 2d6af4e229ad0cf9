// GDI handles name entries of one process-wide table, as kernel handles name KernelObjects:
// device contexts (of windows, memory, the toolkit's paint log), fonts, bitmaps (GDI's and the
// toolkit's) and brushes. A handle is a number that is never reused; looking it up as a kind
// of object it is not answers null, so no handle is ever taken for another kind of object.
// The table and every object in it are guarded by gdi::Mutex().
#pragma once

#include <memory>
#include <mutex>

#include "platform/win32/WinDef.h"

namespace gdi {

class GdiObject {
public:
    virtual ~GdiObject() = default;
    // The OBJ_ value GetObjectType answers.
    virtual DWORD ObjectType() const = 0;
};

// Guards the table, every object in it, the surface windows and the FreeType library.
std::recursive_mutex& Mutex();

// Enters an object; the table owns it until RemoveObject.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
// Destroys the object behind a handle; false when the handle names none.
bool RemoveObject(HGDIOBJ handle);
GdiObject* FindObject(HGDIOBJ handle);
// Objects a program creates and must release: all but the device contexts that belong to a
// window or a paint log (OBJ_DC).
int CountCreatedObjects();

// Sets the last error to ERROR_INVALID_HANDLE.
void ReportInvalidHandle();

// The object behind a handle when it is a T; else null.
template <class T> T* Find(HGDIOBJ handle) {
    return dynamic_cast<T*>(FindObject(handle));
}

// As Find, and a null answer sets the last error to ERROR_INVALID_HANDLE, as Win32 does.
template <class T> T* Checked(HGDIOBJ handle) {
    T* object = Find<T>(handle);
    if (object == nullptr)
        ReportInvalidHandle();
    return object;
}

}  // namespace gdi
