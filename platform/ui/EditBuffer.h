// What a single-line edit field holds and how the keys, the mouse and the clipboard change it,
// as the Windows edit control does: the text, the caret and the selection (an anchor and the
// caret), one level of undo (a second undo takes the undo back), and the styles: a password
// field shows masks and gives nothing to the clipboard, a read-only one selects and copies but
// does not change, a number field takes only digits from the keyboard and from the clipboard.
// The system edit window and the toolkit's edit control both keep one; they measure the shown
// text and hand the mouse over as character positions. Owned by one window's thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/WinUser.h"

// What a key, a character or a command did.
enum class EditOutcome {
    Ignored,    // not an edit key: the caller may pass it on
    Unchanged,  // taken, nothing changed (Backspace at the start, a refused character)
    Moved,      // the caret or the selection moved
    Changed,    // the text changed
};

class CEditBuffer {
public:
    static constexpr UINT kNoLimit = 0x7FFFFFFE;

    const std::wstring& Text() const { return m_text; }
    // A new text from the program: the caret at its end, nothing selected, no undo, not modified.
    void SetText(const std::wstring& text);
    // The text as shown: one password character per character in password mode.
    std::wstring ShownText() const;

    size_t Caret() const { return m_caret; }
    size_t Anchor() const { return m_anchor; }
    size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    // EM_SETSEL: a negative start removes the selection (the caret stays), a negative end
    // or one past the text means its end; the caret goes to the end given.
    void SetSelection(long long start, long long end);
    // EM_REPLACESEL and typing: the selection becomes the text (cut at a line break and to the
    // limit). Read-only does not stop the program, only the user.
    EditOutcome ReplaceSelection(const std::wstring& text, bool canUndo = true);

    // WM_KEYDOWN: arrows, Home, End (with Shift selecting, with Ctrl by word), Delete,
    // Shift+Delete (cut), Ctrl+Insert (copy), Shift+Insert (paste).
    EditOutcome Key(UINT virtualKey, bool shift, bool control);
    // WM_CHAR: a character typed over the selection, Backspace, and the Ctrl+letter codes
    // Ctrl+A (select all), Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z. Return, Tab and Escape are Ignored.
    EditOutcome Char(wchar_t ch);

    EditOutcome Copy() const;
    EditOutcome Cut();
    EditOutcome Paste();
    EditOutcome Clear();  // deletes the selection
    EditOutcome Undo();
    bool CanUndo() const { return m_undo.has; }
    void EmptyUndo() { m_undo.has = false; }

    // The mouse, at a character position: a press places the caret (with Shift it extends
    // the selection), a drag moves the caret and keeps the anchor, a double click selects the
    // word there (in a password field, everything).
    void Press(size_t position, bool extend);
    void DragTo(size_t position);
    void SelectWordAt(size_t position);
    // The character position nearest to x, given the x of each position (Text().size() + 1 of them).
    static size_t PositionAt(const std::vector<int>& positionsX, int x);

    void SetPasswordChar(wchar_t ch) { m_passwordChar = ch; }
    wchar_t PasswordChar() const { return m_passwordChar; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetNumberOnly(bool numberOnly) { m_numberOnly = numberOnly; }
    bool IsNumberOnly() const { return m_numberOnly; }
    void SetLimit(UINT limit) { m_limit = limit == 0 ? kNoLimit : limit; }
    UINT Limit() const { return m_limit; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsModified() const { return m_modified; }

private:
    struct Snapshot {
        bool has = false;
        std::wstring text;
        size_t anchor = 0, caret = 0;
    };
    // Keeps what undo goes back to, unless the change continues a run of typing.
    void RememberForUndo(bool typing);
    void Place(size_t caret, bool extend);
    size_t WordLeft(size_t from) const;
    size_t WordRight(size_t from) const;

    std::wstring m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
    Snapshot m_undo;
    bool m_typingRun = false;  // the last change was a character typed where the caret now is
    wchar_t m_passwordChar = 0;
    bool m_readOnly = false;
    bool m_numberOnly = false;
    UINT m_limit = kNoLimit;
    bool m_modified = false;
};
