// The name index of the skin ("res.xml"): names of layouts, images and texts mapped to skin
// files and texts. An index has the form
//   <Res> <xml name="XML_MAIN" value="MainWnd.xml"/> <image name="logo" value="img/logo.png"/>
//         <text name="TipName" value="..."/> </Res>
#pragma once

#include <map>

#include "platform/ui/UIString.h"

class CResourceManager {
public:
    static CResourceManager* GetInstance();
    // Reads an index from the skin resources; false when it is missing or broken.
    bool LoadResource(LPCTSTR pstrIndexFile);
    // The skin file of a layout or image name, or the name itself when the index lacks it.
    CDuiString GetXmlPath(LPCTSTR pstrName) const;
    CDuiString GetImagePath(LPCTSTR pstrName) const;
    LPCTSTR GetText(LPCTSTR pstrName) const;
    void Release();

private:
    std::map<CDuiString, CDuiString> m_mXml;    // UI thread only
    std::map<CDuiString, CDuiString> m_mImage;  // UI thread only
    std::map<CDuiString, CDuiString> m_mText;   // UI thread only
};
