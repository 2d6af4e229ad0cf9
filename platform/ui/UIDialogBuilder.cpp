/*
 * Builds a tree of toolkit controls from layout XML, given as text or by name. Loading parses the
 * document; a build then hands the attributes of a Window root to the paint manager, and one
 * LayoutBuild walks the elements depth first, making, filling and attaching controls. Includes are
 * expanded in place by the same walk and share its control count, stack of open layouts and
 * failure flag. Some errors only leave a message and skip an element, while Fail stops the walk
 * and makes Run discard what it made. The parsed document is kept, so it can be built again
 * without reloading.
 */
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
#include "platform/ui/UIGifAnim.h"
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
// Limits of one build, included layouts counted in: they bound the stack (each element level
// recurses once, in building and in destroying the tree) and the size of what a file can make.
constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxNestingDepth = 256;
constexpr int kMaxIncludeCount = 1000;
// This total is needed besides the include count, because nested includes multiply: a count of
// 1000 inside a count of 1000 would ask for a million copies.
constexpr int kMaxControls = 100000;

CDuiString Wide(const char* text) {
    return CDuiString(pugi::as_wide(text));
}

// Reads a layout given as XML text or by name; the name resolved through the skin index goes
// to path (empty for XML text).
bool LoadLayout(STRINGorID xml, pugi::xml_document& doc, CDuiString& path, CDuiString& error) {
    doc.reset();
    path.Empty();
    if (xml.m_lpstr == nullptr) {
        error = L"numbered layouts are not in the skin";
        return false;
    }
    std::wstring text = xml.m_lpstr;
    // The first character that is not blank decides how the argument is read: "<" means XML text,
    // anything else is taken as a layout name.
    size_t start = text.find_first_not_of(L" \t\r\n");
    pugi::xml_parse_result result;
    if (start != std::wstring::npos && text[start] == L'<') {
        std::string utf8 = pugi::as_utf8(text);
        // The encoding is fixed because the text was just converted to UTF-8. Bytes from a
        // resource, below, are left to pugixml's own detection.
        result = doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
        std::vector<BYTE> bytes;
        path = CResourceManager::GetInstance()->GetXmlPath(xml.m_lpstr);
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
    return true;
}

// The node whose children are the layout's controls: its <Window>, or the document.
pugi::xml_node ControlsNode(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    if (root && std::strcmp(root.name(), "Window") == 0)
        return root;
    // Without a Window root the document node itself is returned, so its top-level elements are
    // built as controls.
    return doc;
}

// Only the outermost layout gets here, through Build. An included layout's Window serves as a mere
// wrapper, and its attributes are not read.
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
        } else if (name == L"bktrans") {
            manager->SetBackgroundTransparent(value == L"true");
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
    // With no manager there is nowhere to store these, but they must still be recognised, or Parse
    // would take them for unknown controls.
    if (manager == nullptr)
        return tag == L"Font" || tag == L"Default" || tag == L"Style" || tag == L"Image";
    if (tag == L"Font") {
        // A missing id reads as -1, which stands for "no numbered font" below.
        int id = UIAttr::ParseInt(Wide(node.attribute("id").as_string("-1")));
        CDuiString face = Wide(node.attribute("name").value());
        int size = UIAttr::ParseInt(Wide(node.attribute("size").as_string("12")));
        bool bold = std::strcmp(node.attribute("bold").value(), "true") == 0;
        bool underline = std::strcmp(node.attribute("underline").value(), "true") == 0;
        bool italic = std::strcmp(node.attribute("italic").value(), "true") == 0;
        bool isDefault = std::strcmp(node.attribute("default").value(), "true") == 0;
        if (id >= 0)
            manager->AddFont(id, face, size, bold, underline, italic);
        // A font without a usable id can only become the default font. One with id="3" and
        // default="true" is registered under 3 and also made the default.
        if (isDefault || id < 0)
            manager->SetDefaultFont(face, size, bold, underline, italic);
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
    if (tag == L"Image")
        return true;  // images load on first use
    return false;
}

// Adds control to parent if parent offers the container interface. On false the control still
// belongs to the caller, which must delete it.
bool AttachTo(CControlUI* parent, CControlUI* control) {
    auto container = static_cast<IContainerUI*>(parent->GetInterface(L"IContainer"));
    if (container == nullptr)
        return false;
    return container->Add(control);
}

// One build of a layout and the layouts it includes.
class LayoutBuild {
public:
    LayoutBuild(IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent)
        : callback_(callback), manager_(manager), parent_(parent) {}

    // Builds the controls under node into the parent; the first top-level control, or null
    // (nothing made, or the layout was refused and what it made is gone again).
    CControlUI* Run(pugi::xml_node node, const CDuiString& path) {
        // The outer layout is on the stack too, so that an include leading back to it is noticed.
        // XML text has no name to compare and is not pushed, which leaves it one more include
        // level: 16 instead of 15.
        if (!path.IsEmpty())
            includeStack_.push_back(path);
        Parse(node, parent_, 1);
        if (failed_) {
            // Only top-level controls are listed here; the deeper ones hang below them or were
            // deleted while Parse unwound.
            for (CControlUI* control : made_) {
                if (parent_ == nullptr)
                    delete control;
                else
                    static_cast<IContainerUI*>(parent_->GetInterface(L"IContainer"))->Remove(control);
            }
            return nullptr;
        }
        if (made_.empty())
            return nullptr;
        if (parent_ == nullptr && made_.size() > 1) {
            // Only one control can be the root: the first is, as always; the rest are dropped.
            error_ = L"more than one top-level control; only the first is kept";
            for (size_t i = 1; i < made_.size(); ++i)
                delete made_[i];
        }
        return made_.front();
    }

    const CDuiString& Error() const { return error_; }

private:
    // Marks the build as refused. Each level of Parse checks the flag and returns, so this message
    // is the last one written. Code that sets only error_ lets the build go on, and a later
    // message may replace it.
    void Fail(const CDuiString& error) {
        failed_ = true;
        error_ = error;
    }

    // Builds the controls of one element level (depth 1 for the top level).
    void Parse(pugi::xml_node parentNode, CControlUI* parent, int depth) {
        for (pugi::xml_node node : parentNode.children()) {
            if (failed_)
                return;
            if (node.type() != pugi::node_element)
                continue;
            CDuiString tag = Wide(node.name());
            // A Window met during the walk is skipped together with everything inside it.
            if (tag == L"Window")
                continue;
            // These nodes take effect when the walk reaches them, at whatever depth they stand, so
            // a Default should come before the controls it is meant for.
            if (ApplyResourceNode(node, manager_))
                continue;
            if (tag == L"Include") {
                ParseInclude(node, parent, depth);
                continue;
            }
            CControlUI* control = CreateToolkitControl(tag);
            // The callback is asked only for tags the toolkit does not know, so it cannot replace
            // a built-in control.
            if (control == nullptr && callback_ != nullptr)
                control = callback_->CreateControl(tag);
            if (control == nullptr) {
                error_ = CDuiString(L"unknown control: ") + tag;
                continue;  // the tag and what it holds are skipped
            }
            // Counts every control created, including those of included layouts and those dropped
            // later because their parent would not take them.
            if (++controls_ > kMaxControls) {
                delete control;
                Fail(L"layout makes too many controls");
                return;
            }
            // The manager is set before any attribute is applied, since attributes may depend on
            // it, as a named style does. The parent is null because the control is attached only
            // at the end.
            if (manager_ != nullptr)
                control->SetManager(manager_, nullptr, false);
            if (node.first_child()) {
                // A control may stand at level 256 but may not have child nodes there, because
                // they would be level 257.
                if (depth >= kMaxNestingDepth) {
                    delete control;
                    Fail(L"layout nested too deeply");
                    return;
                }
                // Children are built and attached first, so the control's own attributes are
                // applied when it already holds them.
                Parse(node, control, depth + 1);
                if (failed_) {
                    // The control is not attached to anything yet, so this level has to delete it.
                    // Every level above does the same with its own control as the failure travels
                    // up.
                    delete control;
                    return;
                }
            }
            // Defaults go in before the element's own attributes, so that a value written on the
            // element overrides the default.
            if (LPCTSTR defaults = manager_ ? manager_->GetDefaultAttributeList(tag) : nullptr)
                control->SetAttributeList(defaults);
            for (pugi::xml_attribute attr : node.attributes())
                control->SetAttribute(Wide(attr.name()), Wide(attr.value()));
            if (parent != nullptr && !AttachTo(parent, control)) {
                delete control;
                continue;
            }
            // Holds for the top level, including controls from an include standing there. Deeper
            // levels always pass the control they belong to as parent.
            if (parent == parent_)
                made_.push_back(control);
        }
    }

    // An included layout's controls take the place of the <Include>, count times.
    void ParseInclude(pugi::xml_node node, CControlUI* parent, int depth) {
        // The stack holds the layouts now open, not all those seen so far. Going too deep skips
        // this include but lets the build continue.
        if (includeStack_.size() >= static_cast<size_t>(kMaxIncludeDepth)) {
            error_ = L"includes nested too deeply";
            return;
        }
        // A missing count means one copy. Zero, a negative number or text that is not a number
        // gives none, since the loop below does not run.
        int count = UIAttr::ParseInt(Wide(node.attribute("count").as_string("1")));
        if (count > kMaxIncludeCount) {
            Fail(L"include count too large");
            return;
        }
        pugi::xml_document included;
        CDuiString path, error;
        // The temporary string behind GetData lives until this condition has been evaluated, which
        // covers the whole LoadLayout call.
        if (!LoadLayout(Wide(node.attribute("source").value()).GetData(), included, path, error)) {
            error_ = error;  // a missing include is not fatal
            return;
        }
        // Only open layouts are compared, ignoring case. Including the same layout twice side by
        // side is allowed; including it from within itself would never end.
        for (const CDuiString& open : includeStack_) {
            if (open.CompareNoCase(path) == 0) {
                Fail(CDuiString(L"layout includes itself: ") + path);
                return;
            }
        }
        includeStack_.push_back(path);
        // The depth is passed on unchanged, because an include adds no control level of its own.
        // Each pass walks the same parsed document again and makes new controls.
        for (int i = 0; i < count && !failed_; ++i)
            Parse(ControlsNode(included), parent, depth);
        includeStack_.pop_back();
    }

    IDialogBuilderCallback* callback_;
    CPaintManagerUI* manager_;
    CControlUI* parent_;
    std::vector<CDuiString> includeStack_;  // resolved names of the layouts being built
    std::vector<CControlUI*> made_;         // the top-level controls made so far
    int controls_ = 0;
    bool failed_ = false;
    CDuiString error_;
};
}  // namespace

// Makes a new control for a built-in tag, which the caller then owns. Tags are compared exactly,
// and an unknown one gives null, on which Parse turns to the callback.
CControlUI* CreateToolkitControl(LPCTSTR pstrClass) {
    CDuiString tag(pstrClass);
    if (tag == L"Control")
        return new CControlUI;
    if (tag == L"Container")
        return new CContainerUI;
    if (tag == L"VerticalLayout")
        return new CVerticalLayoutUI;
    if (tag == L"HorizontalLayout")
        return new CHorizontalLayoutUI;
    if (tag == L"TileLayout")
        return new CTileLayoutUI;
    if (tag == L"TabLayout")
        return new CTabLayoutUI;
    if (tag == L"Label")
        return new CLabelUI;
    if (tag == L"Text")
        return new CTextUI;
    if (tag == L"Button")
        return new CButtonUI;
    if (tag == L"Option")
        return new COptionUI;
    if (tag == L"CheckBox")
        return new CCheckBoxUI;
    if (tag == L"Edit")
        return new CEditUI;
    if (tag == L"Combo")
        return new CComboUI;
    if (tag == L"List")
        return new CListUI;
    if (tag == L"ListHeader")
        return new CListHeaderUI;
    if (tag == L"ListHeaderItem")
        return new CListHeaderItemUI;
    if (tag == L"ListLabelElement")
        return new CListLabelElementUI;
    if (tag == L"ListContainerElement")
        return new CListContainerElementUI;
    if (tag == L"Progress")
        return new CProgressUI;
    if (tag == L"ScrollBar")
        return new CScrollBarUI;
    if (tag == L"GifAnim")
        return new CGifAnimUI;
    return nullptr;
}

// Keeps the parsed document and its resolved name between calls, so that one load can serve
// several builds.
struct CDialogBuilder::Impl {
    pugi::xml_document doc;
    bool loaded = false;
    CDuiString path;  // the resolved name of the layout, empty for XML text
    CDuiString error;

    CControlUI* Build(IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent) {
        if (!loaded)
            return nullptr;
        pugi::xml_node controls = ControlsNode(doc);
        // Window settings reach the manager before the first control is made. When the layout has
        // no Window root, controls is the document itself and there is nothing to apply.
        if (manager != nullptr && controls != doc)
            ApplyWindow(controls, manager);
        // A fresh LayoutBuild per call starts the counters, include stack and failure flag anew.
        LayoutBuild build(callback, manager, parent);
        CControlUI* root = build.Run(controls, path);
        error = build.Error();
        return root;
    }
};

CDialogBuilder::CDialogBuilder() : m_impl(new Impl) {}
CDialogBuilder::~CDialogBuilder() {
    delete m_impl;
}

// Loads the layout, replacing the one held before, and builds it. The unnamed argument is not
// used. After a failed load, the overload without a layout returns null as well.
CControlUI* CDialogBuilder::Create(STRINGorID xml, LPCTSTR, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent) {
    m_impl->error.Empty();
    m_impl->loaded = LoadLayout(xml, m_impl->doc, m_impl->path, m_impl->error);
    if (!m_impl->loaded)
        return nullptr;
    return Create(pCallback, pManager, pParent);
}

// Builds from the layout loaded last; each call makes a new set of controls. Without a successful
// load it returns null and leaves the stored message unchanged.
CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager, CControlUI* pParent) {
    return m_impl->Build(pCallback, pManager, pParent);
}

// A message does not by itself mean failure: an unknown tag or a missing include leaves one even
// when Create returned a control.
CDuiString CDialogBuilder::GetLastErrorMessage() const {
    return m_impl->error;
}
