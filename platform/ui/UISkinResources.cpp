/*
 * Serves skin files by name from either a folder or a zip archive held in memory, as the resource
 * type selects, and keeps a table of texts by id. One shared store holds it all, and every public
 * method takes its mutex, which is not recursive, so no method may call another while holding it.
 */
#include "platform/ui/UISkinResources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "platform/ui/UISkinZip.h"

namespace {

// A file that cannot be opened leaves the bytes as they were.
bool ReadFile(const std::string& path, std::vector<BYTE>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Brings a name to the form used for archive entries: "\img\a.png" becomes "img/a.png".
std::string SkinEntryName(LPCTSTR name) {
    std::string entry = pugi::as_utf8(name);
    std::replace(entry.begin(), entry.end(), '\\', '/');
    while (!entry.empty() && entry[0] == '/')
        entry.erase(0, 1);
    return entry;
}

}  // namespace

CSkinResources& CSkinResources::Shared() {
    static CSkinResources store;
    return store;
}

HINSTANCE CSkinResources::GetInstance() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hInstance;
}
void CSkinResources::SetInstance(HINSTANCE hInst) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hInstance = hInst;
}
CDuiString CSkinResources::GetResourcePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sPath;
}
void CSkinResources::SetResourcePath(LPCTSTR pStrPath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sPath = pStrPath;
    // The separator is added here because names are simply appended to the path. An empty path
    // stays empty, or relative names would turn into absolute ones.
    if (!m_sPath.IsEmpty() && m_sPath.Right(1) != L"/" && m_sPath.Right(1) != L"\\")
        m_sPath += L"/";
}
UILIB_RESOURCETYPE CSkinResources::GetResourceType() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_type;
}
void CSkinResources::SetResourceType(UILIB_RESOURCETYPE type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_type = type;
}

void CSkinResources::SetResourceZip(LPCTSTR pstrZip) {
    std::vector<BYTE> bytes;
    // Runs before the lock is taken, as GetResourcePath locks the same mutex; it also keeps the
    // disk read outside the lock. If the read fails, the archive is empty and lookups return false
    // rather than falling back to the folder.
    ReadFile(pugi::as_utf8((GetResourcePath() + pstrZip).GetData()), bytes);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zip = std::move(bytes);
    m_type = UILIB_ZIP;
}

void CSkinResources::SetResourceZip(const void* pVoid, unsigned int len) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto begin = static_cast<const BYTE*>(pVoid);
    // The archive is copied, so the caller may release its memory afterwards; a null pointer gives
    // an empty archive whatever the length.
    m_zip.assign(begin, begin + (pVoid ? len : 0));
    m_type = UILIB_ZIPRESOURCE;
}

bool CSkinResources::IsResourceZip() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_type == UILIB_ZIP || m_type == UILIB_ZIPRESOURCE;
}

bool CSkinResources::GetResourceBytes(LPCTSTR pstrName, std::vector<BYTE>& bytes) {
    if (pstrName == nullptr || *pstrName == L'\0')
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_type == UILIB_ZIP || m_type == UILIB_ZIPRESOURCE) {
        if (m_zip.empty())
            return false;
        return ReadZipEntry(m_zip, SkinEntryName(pstrName), bytes);
    }
    std::wstring name = pstrName;
    // Only a leading slash makes a name absolute and bypasses the resource path.
    bool absolute = name[0] == L'/';
    return ReadFile(pugi::as_utf8(absolute ? name : m_sPath.str() + name), bytes);
}

void CSkinResources::AddResourceText(LPCTSTR id, LPCTSTR text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts[id] = text;
}

// The pointer leads into the table and outlives the lock, so it must not be used once that id is
// set again or Clear has run.
LPCTSTR CSkinResources::GetResourceText(LPCTSTR id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_texts.find(id);
    return found == m_texts.end() ? nullptr : found->second.GetData();
}

// Drops the archive and texts and returns to reading files; the instance handle and the resource
// path stay.
void CSkinResources::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zip.clear();
    m_texts.clear();
    m_type = UILIB_FILE;
}
