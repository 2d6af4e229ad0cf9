#include "platform/ui/UIDialogBuilder.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <pugixml.hpp>

#include "platform/ui/UIButton.h"
#include "platform/ui/UICheckBox.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIHorizontalLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIListContainerElement.h"
#include "platform/ui/UIListHeader.h"
#include "platform/ui/UIListHeaderItem.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIProgress.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/UIScrollBar.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITileLayout.h"
#include "platform/ui/UIVerticalLayout.h"

namespace {
constexpr int kMaxIncludeDepth = 16;

CDuiString Wide(const char* text) { return CDuiString(pugi::as_wide(text)); }
}  // namespace

CControlUI* CreateToolkitControl(LPCTSTR pstrClass) {
  CDuiString tag(pstrClass);
  if (tag == L"Control") return new CControlUI;
  if (tag == L"Container") return new CContainerUI;
  if (tag == L"VerticalLayout") return new CVerticalLayoutUI;
  if (tag == L"HorizontalLayout") return new CHorizontalLayoutUI;
  if (tag == L"TileLayout") return new CTileLayoutUI;
  if (tag == L"TabLayout") return new CTabLayoutUI;
  if (tag == L"Label") return new CLabelUI;
  if (tag == L"Text") return new CTextUI;
  if (tag == L"Button") return new CButtonUI;
  if (tag == L"Option") return new COptionUI;
  if (tag == L"CheckBox") return new CCheckBoxUI;
  if (tag == L"Edit") return new CEditUI;
  if (tag == L"Combo") return new CComboUI;
  if (tag == L"List") return new CListUI;
  if (tag == L"ListHeader") return new CListHeaderUI;
  if (tag == L"ListHeaderItem") return new CListHeaderItemUI;
  if (tag == L"ListLabelElement") return new CListLabelElementUI;
  if (tag == L"ListContainerElement") return new CListContainerElementUI;
  if (tag == L"Progress") return new CProgressUI;
  if (tag == L"ScrollBar") return new CScrollBarUI;
  return nullptr;
}

struct CDialogBuilder::Impl {
  pugi::xml_document doc;
  bool loaded = false;
  CDuiString error;
  int includeDepth = 0;

  bool Load(STRINGorID xml) {
    loaded = false;
    doc.reset();
    if (xml.m_lpstr == nullptr) {
      error = L"numbered layouts are not in the skin";
      return false;
    }
    std::wstring text = xml.m_lpstr;
    size_t start = text.find_first_not_of(L" \t\r\n");
    pugi::xml_parse_result result;
    if (start != std::wstring::npos && text[start] == L'<') {
      std::string utf8 = pugi::as_utf8(text);
      result = doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
      std::vector<BYTE> bytes;
      CDuiString path = CResourceManager::GetInstance()->GetXmlPath(xml.m_lpstr);
      if (!CPaintManagerUI::GetResourceBytes(path, bytes)) {
        error = CDuiString(L"layout not found: ") + path;
        return false;
      }
      result = doc.load_buffer(bytes.data(), bytes.size());
    }
    if (!result) {
      error = Wide(result.description());
      return false;
    }
    loaded = true;
    return true;
  }

  void ApplyWindow(pugi::xml_node window, CPaintManagerUI* manager) {
    for (pugi::xml_attribute attr : window.attributes()) {
      CDuiString name = Wide(attr.name());
      CDuiString value = Wide(attr.value());
      if (name == L"size") {
        SIZE size = UIAttr::ParseSize(value);
        manager->SetInitSize(size.cx, size.cy);
      } else if (name == L"mininfo") {
        SIZE size = UIAttr::ParseSize(value);
        manager->SetMinInfo(size.cx, size.cy);
      } else if (name == L"maxinfo") {
        SIZE size = UIAttr::ParseSize(value);
        manager->SetMaxInfo(size.cx, size.cy);
      } else if (name == L"caption") {
        RECT rc = UIAttr::ParseRect(value);
        manager->SetCaptionRect(rc);
      } else if (name == L"sizebox") {
        RECT rc = UIAttr::ParseRect(value);
        manager->SetSizeBox(rc);
      } else if (name == L"roundcorner") {
        SIZE size = UIAttr::ParseSize(value);
        manager->SetRoundCorner(size.cx, size.cy);
      } else if (name == L"defaultfontcolor") {
        manager->SetDefaultFontColor(UIAttr::ParseColor(value));
      } else if (name == L"disabledfontcolor") {
        manager->SetDefaultDisabledColor(UIAttr::ParseColor(value));
      }
    }
  }

  // Reads the non-control children of a window node; true when the node was one of them.
  bool ApplyResourceNode(pugi::xml_node node, CPaintManagerUI* manager) {
    CDuiString tag = Wide(node.name());
    if (manager == nullptr) return tag == L"Font" || tag == L"Default" || tag == L"Style" || tag == L"Image";
    if (tag == L"Font") {
      int id = node.attribute("id").as_int(-1);
      CDuiString face = Wide(node.attribute("name").value());
      int size = node.attribute("size").as_int(12);
      bool bold = std::strcmp(node.attribute("bold").value(), "true") == 0;
      bool underline = std::strcmp(node.attribute("underline").value(), "true") == 0;
      bool italic = std::strcmp(node.attribute("italic").value(), "true") == 0;
      bool isDefault = std::strcmp(node.attribute("default").value(), "true") == 0;
      if (id >= 0) manager->AddFont(id, face, size, bold, underline, italic);
      if (isDefault || id < 0) manager->SetDefaultFont(face, size, bold, underline, italic);
      return true;
    }
    if (tag == L"Default") {
      manager->AddDefaultAttributeList(Wide(node.attribute("name").value()), Wide(node.attribute("value").value()));
      return true;
    }
    if (tag == L"Style") {
      manager->AddStyle(Wide(node.attribute("name").value()), Wide(node.attribute("value").value()));
      return true;
    }
    if (tag == L"Image") return true;  // images load on first use
    return false;
  }

  CControlUI* Parse(pugi::xml_node parentNode, CControlUI* parent, IDialogBuilderCallback* callback,
                    CPaintManagerUI* manager) {
    CControlUI* last = nullptr;
    for (pugi::xml_node node : parentNode.children()) {
      if (node.type() != pugi::node_element) continue;
      CDuiString tag = Wide(node.name());
      if (tag == L"Window") continue;
      if (ApplyResourceNode(node, manager)) continue;
      if (tag == L"Include") {
        CControlUI* included = ParseInclude(node, parent, callback, manager);
        if (last == nullptr) last = included;
        continue;
      }
      CControlUI* control = CreateToolkitControl(tag);
      if (control == nullptr && callback != nullptr) control = callback->CreateControl(tag);
      if (control == nullptr) {
        error = CDuiString(L"unknown control: ") + tag;
        continue;  // the tag and what it holds are skipped
      }
      if (manager != nullptr) control->SetManager(manager, nullptr, false);
      if (node.first_child()) Parse(node, control, callback, manager);
      if (LPCTSTR defaults = manager ? manager->GetDefaultAttributeList(tag) : nullptr) control->SetAttributeList(defaults);
      for (pugi::xml_attribute attr : node.attributes()) control->SetAttribute(Wide(attr.name()), Wide(attr.value()));
      if (!AttachTo(parent, control)) {
        delete control;
        continue;
      }
      if (last == nullptr) last = control;
    }
    return last;
  }

  bool AttachTo(CControlUI* parent, CControlUI* control) {
    if (parent == nullptr) return true;
    auto container = static_cast<IContainerUI*>(parent->GetInterface(L"IContainer"));
    if (container == nullptr) return false;
    return container->Add(control);
  }

  CControlUI* ParseInclude(pugi::xml_node node, CControlUI* parent, IDialogBuilderCallback* callback,
                           CPaintManagerUI* manager) {
    if (includeDepth >= kMaxIncludeDepth) return nullptr;  // a layout including itself
    int count = node.attribute("count").as_int(1);
    CDuiString source = Wide(node.attribute("source").value());
    CControlUI* last = nullptr;
    for (int i = 0; i < count; ++i) {
      Impl included;
      included.includeDepth = includeDepth + 1;
      if (!included.Load(source.GetData())) return last;  // a missing include is not fatal
      pugi::xml_node root = included.doc.first_child();
      CControlUI* made = included.Parse(root.name() == std::string("Window") ? root : included.doc, parent, callback, manager);
      if (last == nullptr) last = made;
    }
    return last;
  }

  CControlUI* Build(IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent) {
    if (!loaded) return nullptr;
    pugi::xml_node root = doc.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) return nullptr;
    if (CDuiString(Wide(root.name())) == L"Window") {
      if (manager != nullptr) ApplyWindow(root, manager);
      return Parse(root, parent, callback, manager);
    }
    return Parse(doc, parent, callback, manager);
  }
};

CDialogBuilder::CDialogBuilder() : m_impl(new Impl) {}
CDialogBuilder::~CDialogBuilder() { delete m_impl; }

CControlUI* CDialogBuilder::Create(STRINGorID xml, LPCTSTR, IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                   CControlUI* pParent) {
  m_impl->error.Empty();
  if (!m_impl->Load(xml)) return nullptr;
  return Create(pCallback, pManager, pParent);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager, CControlUI* pParent) {
  return m_impl->Build(pCallback, pManager, pParent);
}

CDuiString CDialogBuilder::GetLastErrorMessage() const { return m_impl->error; }
