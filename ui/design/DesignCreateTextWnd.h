// The text dialog: the text, typeface, character height, spacing and position of a line of text
// that the design view's text tool shows as a preview whenever a value changes; OK makes the
// preview pieces of the drawing, Cancel and the close button drop it. Modeless: the position can
// be picked on the canvas meanwhile (the platform sends it with message 2024). It deletes itself
// when its window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <string>
#include <vector>

class CComboUI;
class CEditUI;

class DesignCreateTextWnd : public WndDPIBase {
public:
    // The first two values are not used; the last two are the text's starting position.
    DesignCreateTextWnd(double unused1, double unused2, double centerX, double centerY);
    ~DesignCreateTextWnd() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

    // The table of face names stops here.
    static constexpr std::size_t kMaxFaceNames = 3900;

    // The faces offered: the enumerated names without empty and vertical ("@") ones, sorted by
    // UTF-16 code units, each once.
    static std::vector<std::wstring> OfferedFaceNames(std::vector<std::wstring> enumerated);

protected:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void FillFontList();
    void Preview();
    void OnSetFocus(const CControlUI* sender);
    void OnKillFocus(const CControlUI* sender);
    void OnClick(const CDuiString& name);
    void EndWithoutText();
    void PostToPlatform(WPARAM code, LPARAM value) const;
    void ShowValues();

    bool answered = false;  // the platform was told how the dialog ends

    std::wstring text;
    int height = 200;
    int spacing = 20;
    double centerX = 0.0;
    double centerY = 0.0;
    std::vector<std::wstring> fontNames;  // an item's tag is its index here

    CEditUI* textEdit = nullptr;
    CComboUI* fontList = nullptr;
    CEditUI* heightEdit = nullptr;
    CEditUI* spaceEdit = nullptr;
    CEditUI* xEdit = nullptr;
    CEditUI* yEdit = nullptr;
};
