/*
 * Loads name indexes from the skin into three maps and answers lookups from them. Loading adds to
 * what is there, so several indexes can be merged, and a later entry replaces an earlier one of
 * the same name.
 */
#include "platform/ui/UIResourceManager.h"

#include <pugixml.hpp>

#include "platform/ui/UIPaintManager.h"

CResourceManager* CResourceManager::GetInstance() {
    static CResourceManager instance;
    return &instance;
}

bool CResourceManager::LoadResource(LPCTSTR pstrIndexFile) {
    std::vector<BYTE> bytes;
    if (!CPaintManagerUI::GetResourceBytes(pstrIndexFile, bytes))
        return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size()))
        return false;
    pugi::xml_node root = doc.first_child();
    if (!root)
        return false;
    for (pugi::xml_node node : root.children()) {
        // Only the element name is lowered, so <Image> and <image> are the same kind, while the
        // name attribute keeps its case for lookups.
        CDuiString kind(pugi::as_wide(node.name()));
        kind.MakeLower();
        CDuiString name(pugi::as_wide(node.attribute("name").value()));
        CDuiString value(pugi::as_wide(node.attribute("value").value()));
        if (name.IsEmpty())
            continue;
        if (kind == L"xml")
            m_mXml[name] = value;
        else if (kind == L"image")
            m_mImage[name] = value;
        else if (kind == L"text") {
            m_mText[name] = value;
            // Texts are also passed to the paint manager's table, which Release does not touch.
            CPaintManagerUI::AddResourceText(name, value);
        }
    }
    return true;
}

CDuiString CResourceManager::GetXmlPath(LPCTSTR pstrName) const {
    auto found = m_mXml.find(pstrName);
    return found == m_mXml.end() ? CDuiString(pstrName) : found->second;
}

CDuiString CResourceManager::GetImagePath(LPCTSTR pstrName) const {
    auto found = m_mImage.find(pstrName);
    return found == m_mImage.end() ? CDuiString(pstrName) : found->second;
}

// The pointer leads into the map, so it is good only until that name is loaded again or Release
// runs.
LPCTSTR CResourceManager::GetText(LPCTSTR pstrName) const {
    auto found = m_mText.find(pstrName);
    return found == m_mText.end() ? nullptr : found->second.GetData();
}

void CResourceManager::Release() {
    m_mXml.clear();
    m_mImage.clear();
    m_mText.clear();
}
