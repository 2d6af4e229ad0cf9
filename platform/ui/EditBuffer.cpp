/*
 * Edits one line of text held as a string with an anchor and a caret, the selection being what
 * lies between them. Key and Char turn input into a caret move or a text change; deletions, cuts
 * and pastes go through ReplaceSelection, while typed characters are put in by Char itself so that
 * a run of them shares one undo step. RememberForUndo has to run before the text changes, and
 * placing the caret ends the typing run. Both positions stay between 0 and the text's length.
 */
#include "platform/ui/EditBuffer.h"

#include <algorithm>
#include <cwctype>

#include "platform/ui/Clipboard.h"

namespace {

// The Ctrl+letter codes TranslateMessage makes.
constexpr wchar_t kCtrlA = 0x01, kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18, kCtrlZ = 0x1A;

// Words are runs of letters and digits, of punctuation, or of spaces: "1520*3000" is two
// numbers and a star, as a user reads it.
enum class CharKind { Space, Punctuation, Word };
CharKind KindOf(wchar_t ch) {
    if (std::iswspace(static_cast<wint_t>(ch)))
        return CharKind::Space;
    // Only ASCII signs count as punctuation; other signs fall in with the letters as Word.
    if (ch < 0x80 && std::iswpunct(static_cast<wint_t>(ch)))
        return CharKind::Punctuation;
    return CharKind::Word;
}

bool AllDigits(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; });
}

}  // namespace

void CEditBuffer::SetText(const std::wstring& text) {
    m_text = text;
    m_caret = m_anchor = m_text.size();
    m_undo.has = false;
    m_typingRun = false;
    m_modified = false;
}

std::wstring CEditBuffer::ShownText() const {
    if (m_passwordChar != 0)
        return std::wstring(m_text.size(), m_passwordChar);
    return m_text;
}

void CEditBuffer::SetSelection(long long start, long long end) {
    const auto size = static_cast<long long>(m_text.size());
    // EM_SETSEL with 0 and -1 thus selects everything: for "abc" the anchor is 0 and the caret 3.
    // A start greater than the end is not swapped, which leaves the caret on the left of the
    // selection.
    if (end < 0 || end > size)
        end = size;
    m_typingRun = false;
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    start = std::min(start, size);
    m_anchor = static_cast<size_t>(start);
    m_caret = static_cast<size_t>(end);
}

void CEditBuffer::RememberForUndo(bool typing) {
    // Typing "abc" in one run keeps the snapshot from before the "a", so one undo removes all
    // three. A selection forces a new snapshot because typing over it deletes text.
    if (typing && m_typingRun && !HasSelection())
        return;
    m_undo.has = true;
    m_undo.text = m_text;
    m_undo.anchor = m_anchor;
    m_undo.caret = m_caret;
}

EditOutcome CEditBuffer::ReplaceSelection(const std::wstring& given, bool canUndo) {
    std::wstring text = given.substr(0, given.find_first_of(L"\r\n"));  // one line
    const size_t start = SelectionStart(), end = SelectionEnd();
    const size_t kept = m_text.size() - (end - start);
    // Tested first because m_limit - kept is unsigned and would wrap. With limit 5 and "cd"
    // selected in "abcd", kept is 2, so "wxyz" is cut to "wxy".
    if (kept >= m_limit)
        text.clear();
    else if (text.size() > m_limit - kept)
        text.resize(m_limit - kept);
    if (text.empty() && start == end)
        return EditOutcome::Unchanged;
    // Without undo the old snapshot goes too, since it would take the text back past this change.
    if (canUndo)
        RememberForUndo(false);
    else
        m_undo.has = false;
    m_text.replace(start, end - start, text);
    m_caret = m_anchor = start + text.size();
    m_typingRun = false;
    m_modified = true;
    return EditOutcome::Changed;
}

void CEditBuffer::Place(size_t caret, bool extend) {
    m_caret = std::min(caret, m_text.size());
    if (!extend)
        m_anchor = m_caret;
    m_typingRun = false;
}

size_t CEditBuffer::WordLeft(size_t from) const {
    // Masked text counts as one word, so moving by word does not show where the blanks are.
    if (m_passwordChar != 0)
        return 0;
    size_t at = from;
    while (at > 0 && KindOf(m_text[at - 1]) == CharKind::Space)
        --at;
    if (at == 0)
        return 0;
    // In "1520*3000" the steps from 9 lead to 5, 4 and 0.
    const CharKind kind = KindOf(m_text[at - 1]);
    while (at > 0 && KindOf(m_text[at - 1]) == kind)
        --at;
    return at;
}

size_t CEditBuffer::WordRight(size_t from) const {
    if (m_passwordChar != 0)
        return m_text.size();
    size_t at = from;
    // Skips the run and then the blanks after it, to the start of the next word: in "ab cd" from 0
    // to 3.
    if (at < m_text.size() && KindOf(m_text[at]) != CharKind::Space) {
        const CharKind kind = KindOf(m_text[at]);
        while (at < m_text.size() && KindOf(m_text[at]) == kind)
            ++at;
    }
    while (at < m_text.size() && KindOf(m_text[at]) == CharKind::Space)
        ++at;
    return at;
}

EditOutcome CEditBuffer::Key(UINT virtualKey, bool shift, bool control) {
    const size_t before = m_caret, anchorBefore = m_anchor;
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        if (control)
            Place(WordLeft(m_caret), shift);
        else if (HasSelection() && !shift)
            Place(SelectionStart(), false);
        else
            Place(m_caret > 0 ? m_caret - 1 : 0, shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (control)
            Place(WordRight(m_caret), shift);
        else if (HasSelection() && !shift)
            Place(SelectionEnd(), false);
        else
            Place(m_caret + 1, shift);
        break;
    case VK_HOME:
        Place(0, shift);
        break;
    case VK_END:
        Place(m_text.size(), shift);
        break;
    case VK_DELETE:
        if (shift)
            return Cut();
        if (m_readOnly)
            return EditOutcome::Unchanged;
        if (!HasSelection()) {
            if (m_caret >= m_text.size())
                return EditOutcome::Unchanged;
            // Selects what is to be deleted, so ReplaceSelection removes it and a later undo shows
            // it selected again.
            m_anchor = control ? WordRight(m_caret) : m_caret + 1;
        }
        return ReplaceSelection(L"");
    case VK_INSERT:
        if (control)
            return Copy();
        if (shift)
            return Paste();
        return EditOutcome::Unchanged;
    default:
        return EditOutcome::Ignored;
    }
    return m_caret != before || m_anchor != anchorBefore ? EditOutcome::Moved : EditOutcome::Unchanged;
}

EditOutcome CEditBuffer::Char(wchar_t ch) {
    switch (ch) {
    case kCtrlA:
        if (m_anchor == 0 && m_caret == m_text.size())
            return EditOutcome::Unchanged;
        m_anchor = 0;
        m_caret = m_text.size();
        m_typingRun = false;
        return EditOutcome::Moved;
    case kCtrlC:
        return Copy();
    case kCtrlX:
        return Cut();
    case kCtrlV:
        return Paste();
    case kCtrlZ:
        return Undo();
    case VK_BACK:
        if (m_readOnly)
            return EditOutcome::Unchanged;
        if (!HasSelection()) {
            if (m_caret == 0)
                return EditOutcome::Unchanged;
            m_anchor = m_caret - 1;
        }
        // Takes a new snapshot each time, so undo brings back just what the last Backspace
        // removed.
        return ReplaceSelection(L"");
    default:
        break;
    }
    if (ch < 0x20 || ch == 0x7F)
        return EditOutcome::Ignored;  // Return, Tab, Escape and the other control codes
    if (m_readOnly || (m_numberOnly && !AllDigits(std::wstring(1, ch))))
        return EditOutcome::Unchanged;
    // The selected part is counted out, so a full field still accepts a character typed over a
    // selection.
    if (m_text.size() - (SelectionEnd() - SelectionStart()) >= m_limit)
        return EditOutcome::Unchanged;
    RememberForUndo(true);
    m_text.replace(SelectionStart(), SelectionEnd() - SelectionStart(), 1, ch);
    m_caret = m_anchor = SelectionStart() + 1;
    m_typingRun = true;
    m_modified = true;
    return EditOutcome::Changed;
}

EditOutcome CEditBuffer::Copy() const {
    if (m_passwordChar != 0 || !HasSelection())
        return EditOutcome::Unchanged;
    ardenix::SetClipboardText(m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart()));
    return EditOutcome::Unchanged;
}

EditOutcome CEditBuffer::Cut() {
    if (m_passwordChar != 0 || m_readOnly || !HasSelection())
        return EditOutcome::Unchanged;
    Copy();
    return ReplaceSelection(L"");
}

EditOutcome CEditBuffer::Paste() {
    if (m_readOnly)
        return EditOutcome::Unchanged;
    std::wstring text = ardenix::ClipboardText();
    // Cut before the digit test, so a number followed by further lines still pastes.
    text = text.substr(0, text.find_first_of(L"\r\n"));
    if (m_numberOnly) {
        // A number copied from a text comes with spaces around it; anything else is refused.
        const size_t first = text.find_first_not_of(L" \t");
        // For " 42 " first is 1 and the last digit is at 2, which gives "42"; blanks between
        // digits stay and fail the test.
        text = first == std::wstring::npos ? L"" : text.substr(first, text.find_last_not_of(L" \t") - first + 1);
        if (!AllDigits(text))
            return EditOutcome::Unchanged;
    }
    // An empty clipboard leaves the selection alone instead of deleting it.
    if (text.empty())
        return EditOutcome::Unchanged;
    return ReplaceSelection(text);
}

EditOutcome CEditBuffer::Clear() {
    if (m_readOnly || !HasSelection())
        return EditOutcome::Unchanged;
    return ReplaceSelection(L"");
}

EditOutcome CEditBuffer::Undo() {
    if (!m_undo.has || m_readOnly)
        return EditOutcome::Unchanged;
    // The present state becomes the snapshot, so the next Undo swaps it back in.
    Snapshot now{true, m_text, m_anchor, m_caret};
    m_text = m_undo.text;
    m_anchor = std::min(m_undo.anchor, m_text.size());
    m_caret = std::min(m_undo.caret, m_text.size());
    m_undo = now;
    m_typingRun = false;
    m_modified = true;
    return EditOutcome::Changed;
}

void CEditBuffer::Press(size_t position, bool extend) {
    Place(position, extend);
}

void CEditBuffer::DragTo(size_t position) {
    Place(position, true);
}

void CEditBuffer::SelectWordAt(size_t position) {
    m_typingRun = false;
    position = std::min(position, m_text.size());
    if (m_passwordChar != 0 || m_text.empty()) {
        m_anchor = 0;
        m_caret = m_text.size();
        return;
    }
    // The character under the pointer: the one after the position, or the last one.
    const size_t at = position < m_text.size() ? position : position - 1;
    const CharKind kind = KindOf(m_text[at]);
    // At position 6 in "ab, cd" the character is the "d" at 5, and the selection runs from 4 to 6.
    size_t start = at, end = at + 1;
    while (start > 0 && KindOf(m_text[start - 1]) == kind)
        --start;
    while (end < m_text.size() && KindOf(m_text[end]) == kind)
        ++end;
    m_anchor = start;
    m_caret = end;
}

size_t CEditBuffer::PositionAt(const std::vector<int>& positionsX, int x) {
    // The switch is at the midpoint between neighbours, which needs the x values in rising order.
    // With 0, 10 and 20, an x of 4 gives 0, 5 gives 1 and anything from 15 on gives 2.
    for (size_t i = 0; i + 1 < positionsX.size(); ++i)
        if (x < (positionsX[i] + positionsX[i + 1] + 1) / 2)
            return i;
    return positionsX.empty() ? 0 : positionsX.size() - 1;
}
