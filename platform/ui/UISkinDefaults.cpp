/*
 * Keeps attribute lists by class name and by style name as unparsed strings. Adding under a known
 * name replaces its list, which ends the use of pointers handed out for it earlier.
 */
#include "platform/ui/UISkinDefaults.h"

void CSkinDefaults::AddAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList) {
    m_attributeLists[pStrControlName] = pStrControlAttrList;
}

LPCTSTR CSkinDefaults::GetAttributeList(LPCTSTR pStrControlName) const {
    auto found = m_attributeLists.find(pStrControlName);
    return found == m_attributeLists.end() ? nullptr : found->second.GetData();
}

void CSkinDefaults::AddStyle(LPCTSTR pName, LPCTSTR pStyle) {
    m_styles[pName] = pStyle;
}

LPCTSTR CSkinDefaults::GetStyle(LPCTSTR pName) const {
    auto found = m_styles.find(pName);
    return found == m_styles.end() ? nullptr : found->second.GetData();
}
