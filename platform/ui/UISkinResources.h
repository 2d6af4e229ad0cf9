// The skin resources shared by every window of the process: where skin files come from (a
// folder, a zip file in it, or a zip archive in memory), the bytes of a skin file, and the
// skin's named texts. Set at start-up, read on the UI thread; every member is guarded by the
// store's mutex.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/ui/UIString.h"

enum UILIB_RESOURCETYPE {
    UILIB_FILE = 1,        // a skin folder
    UILIB_ZIP = 2,         // a zip file in the skin folder
    UILIB_RESOURCE = 3,    // the program's resources
    UILIB_ZIPRESOURCE = 4  // a zip archive held in memory
};

class CSkinResources {
public:
    // The process's store.
    static CSkinResources& Shared();

    HINSTANCE GetInstance();
    void SetInstance(HINSTANCE hInst);
    CDuiString GetResourcePath();
    // A folder; a separator is added at the end when it lacks one.
    void SetResourcePath(LPCTSTR pStrPath);
    UILIB_RESOURCETYPE GetResourceType();
    void SetResourceType(UILIB_RESOURCETYPE type);
    // The skin archive: a zip file (name relative to the resource path) or bytes in memory.
    void SetResourceZip(LPCTSTR pstrZip);
    void SetResourceZip(const void* pVoid, unsigned int len);
    bool IsResourceZip();
    // The bytes of a skin file, from the folder or the archive; false when it is missing.
    bool GetResourceBytes(LPCTSTR pstrName, std::vector<BYTE>& bytes);
    void AddResourceText(LPCTSTR id, LPCTSTR text);
    LPCTSTR GetResourceText(LPCTSTR id);
    // Back to an empty skin folder: the archive and the texts are dropped.
    void Clear();

private:
    std::mutex m_mutex;  // guards every member below
    HINSTANCE m_hInstance = nullptr;
    CDuiString m_sPath;
    UILIB_RESOURCETYPE m_type = UILIB_FILE;
    std::vector<BYTE> m_zip;
    std::map<CDuiString, CDuiString> m_texts;
};
