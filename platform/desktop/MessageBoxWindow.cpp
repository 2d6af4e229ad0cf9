/*
 * Shows a modal message box built from a record and returns the ID of the button that answers it.
 * ShowMessageBoxWindow estimates the height, picks the owner and runs the window. GetSkinFile lays
 * the buttons out as answer0, answer1 and so on, InitWindow captions them and Notify recognises
 * them by the same names, so the three must stay in step. Clicks, keys and the close command all
 * end in Close with an ID, which ShowModal hands back.
 */
#include "platform/desktop/MessageBoxWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/UIWindowImplBase.h"
#include "platform/ui/WindowTable.h"
#include "platform/win32/MessageBox.h"

namespace {

class CMessageBoxWnd : public WindowImplBase {
public:
    // The default index is checked against the member m_buttons, since the parameter has been
    // moved from by then; this relies on m_buttons being declared before m_default. An index of 2
    // with two buttons falls back to 0.
    CMessageBoxWnd(std::wstring text, std::vector<int> buttons, size_t defaultButton, int height)
        : m_text(std::move(text)), m_buttons(std::move(buttons)),
          m_default(defaultButton < m_buttons.size() ? defaultButton : 0), m_height(height) {}

    // Needs at least one button, as front() is undefined on an empty list. OK and Cancel give
    // IDCANCEL, Yes and No give IDNO, and OK alone gives IDOK.
    int CloseAnswer() const {
        for (int wanted : {IDCANCEL, IDNO})
            if (std::find(m_buttons.begin(), m_buttons.end(), wanted) != m_buttons.end())
                return wanted;
        return m_buttons.front();
    }

    void InitWindow() override {
        if (CControlUI* text = m_pm.FindControl(L"text"))
            text->SetText(m_text.c_str());  // set here, not in the layout, so no text needs escaping
        for (size_t i = 0; i < m_buttons.size(); ++i)
            if (CControlUI* button = m_pm.FindControl((L"answer" + std::to_wstring(i)).c_str()))
                button->SetText(ardenix::MessageBoxButtonText(m_buttons[i]).c_str());
    }

    void Notify(TNotifyUI& msg) override {
        if (msg.sType == L"click" && msg.pSender != nullptr) {
            const std::wstring name = msg.pSender->GetName().str();
            for (size_t i = 0; i < m_buttons.size(); ++i)
                if (name == L"answer" + std::to_wstring(i)) {
                    Close(static_cast<UINT>(m_buttons[i]));
                    return;
                }
        }
        WindowImplBase::Notify(msg);
    }

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before the comparison.
        if (uMsg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            Close(static_cast<UINT>(CloseAnswer()));
            return 0;
        }
        // Return answers with the default button, Escape as the close button does.
        if (uMsg == WM_KEYDOWN && wParam == VK_RETURN) {
            Close(static_cast<UINT>(m_buttons[m_default]));
            return 0;
        }
        if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
            Close(static_cast<UINT>(CloseAnswer()));
            return 0;
        }
        return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    }

protected:
    CDuiString GetSkinFile() override {
        std::wstring xml = L"<Window size=\"360," + std::to_wstring(m_height) + L"\">";
        xml += LR"(<VerticalLayout bkcolor="#FFF4F4F4" inset="16,16,16,12">
            <Label name="text" wordbreak="true"/>
            <HorizontalLayout height="30" childpadding="8"><Control/>)";
        for (size_t i = 0; i < m_buttons.size(); ++i)
            xml += L"<Button name=\"answer" + std::to_wstring(i) +
                   L"\" width=\"84\" bkcolor=\"#FFE4E4E4\" bordersize=\"" +
                   (i == m_default ? L"2\" bordercolor=\"#FF2060C0\"/>" : L"1\" bordercolor=\"#FF909090\"/>");
        xml += L"</HorizontalLayout></VerticalLayout></Window>";
        m_layout = xml;
        return m_layout.c_str();
    }
    LPCTSTR GetWindowClassName() const override { return L"ArdenixMessageBox"; }

private:
    std::wstring m_text;
    std::vector<int> m_buttons;
    size_t m_default;  // the button that Return presses, framed
    int m_height;
    std::wstring m_layout;
};

// An owner the box can be modal to: a live window of the calling thread, or the top-level
// window a child window given as owner lies in (as on Windows).
HWND UsableBoxOwner(HWND owner) {
    auto record = CWindowTable::Get(owner);
    if (!record || record->thread != std::this_thread::get_id())
        return nullptr;
    // The record is looked up again at each step up, so a parent that is not in the table ends the
    // walk with no owner. A child without a parent is returned itself.
    while (record && (record->style & WS_CHILD) && record->parent != nullptr) {
        owner = record->parent;
        record = CWindowTable::Get(owner);
    }
    return record ? owner : nullptr;
}

}  // namespace

int ardenix::ShowMessageBoxWindow(const MessageBoxRecord& box) {
    // Taller for longer texts: about 48 characters a line of the box.
    size_t lines = 1;
    // An empty line still counts as one. A text of 100 characters without a break adds 100 / 48 +
    // 1 = 3 to the initial 1, so the box is 96 + 4 * 20 = 176 high; the cap of 600 applies from 26
    // lines.
    for (size_t start = 0; start <= box.text.size();) {
        size_t end = box.text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = box.text.size();
        lines += (end - start) / 48 + 1;
        start = end + 1;
    }
    const int height = static_cast<int>(std::min<size_t>(600, 96 + lines * 20));
    const size_t defaultButton = (box.type & MB_DEFBUTTON3) ? 2 : (box.type & MB_DEFBUTTON2) ? 1 : 0;
    CMessageBoxWnd window(box.text, ardenix::MessageBoxButtons(box.type), defaultButton, height);
    // A box that cannot be created answers as if it had been closed.
    if (window.Create(UsableBoxOwner(box.owner), box.caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 360,
                      height) == nullptr)
        return window.CloseAnswer();
    window.CenterWindow();
    return static_cast<int>(window.ShowModal());
}
