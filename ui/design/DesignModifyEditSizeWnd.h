// The size dialog: scales the selected pieces (or picture) to typed ratios or result sizes, kept
// in proportion while its option is on, about a centre typed or picked on the canvas. It shows
// lengths in the design view's display unit, the centre measured from the rulers' origin, and
// hands the ratios and the centre (in the model's millimetres) to the platform window with OK; it never changes the
// drawing itself. Modeless; it deletes itself when its window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"
#include "ui/design/DesignRulerOrigin.h"

class CEditUI;
class COptionUI;

class DesignModifyEditSizeWnd : public WndDPIBase {
public:
    // The size and centre, in millimetres, of what is to be scaled.
    DesignModifyEditSizeWnd(double width, double height, double centerX, double centerY);
    ~DesignModifyEditSizeWnd() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

protected:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    // The six editable values, each with its field.
    enum class Field { ScaleX, ScaleY, ResultW, ResultH, CenterX, CenterY };
    struct FieldEdit {
        Field field;
        CEditUI* edit;
    };

    void OnKillFocus(Field field, CEditUI* edit);
    // The field holding the keyboard focus is read as when it is left (Return, the window
    // losing the focus to another one).
    void TakeFocusedField();
    void OnClick(const CDuiString& name);
    void OnOk();
    void ShowValue(Field field);
    double& ValueOf(Field field);
    void FollowX();  // after the X ratio changed
    void FollowY();
    bool KeepsRatio() const;
    void EndWithoutScale();  // the platform stops waiting for a centre
    void ShowWrongValue() const;
    void PostToPlatform(WPARAM code, LPARAM value) const;

    double initW, initH;
    double scaleX = 1.0, scaleY = 1.0;
    double resultW, resultH;
    double centerX, centerY;  // from the rulers' origin, in the display unit
    RulerOrigin origin;       // model millimetres
    double unitScale = 1.0;   // display units per millimetre
    bool imperial = false;

    FieldEdit edits[6] = {};
    COptionUI* keepRatio = nullptr;
    bool answered = false;  // the platform was told how the dialog ends
    bool reading = false;   // a field is being read (its refusal box takes the focus meanwhile)
};
