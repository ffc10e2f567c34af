// The small boxes' text field (see BoxTextField.h).
#include "game/screens/BoxTextField.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "game/play/SoundCues.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/PlayerText.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/SpriteLayer.h"
#include "game/shell/TextBox.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/text/ZubText.h"

namespace {
// The caret is stored in the text buffer as its last character, so Length() counts it while it
// shows. It is recognised by m_bCaretShown and not by its value, so an underscore the player types
// stays part of the text.
constexpr char kCaret = '_';
constexpr int kTextSize = 16;

constexpr const char* kFace = CMessageBoxState::kTextFace;
constexpr int kNoticeSize = 12;
constexpr size_t kClipboardChars = 255;
constexpr BYTE kNoticeGrey = 150;

bool IsTypable(unsigned code)
{
    return IsShownCharacter(code, kFace);
}
}  // namespace

void CBoxTextField::Init(size_t capacity, size_t limit, const RECT& rect, bool upperCase)
{
    // The buffer has one byte more than kMaxCapacity, so a length clamped to the capacity still
    // leaves room for the terminator.
    m_nCapacity = std::clamp<size_t>(capacity, 1, kMaxCapacity);
    m_nLimit = std::min(limit, m_nCapacity);
    m_Rect = rect;
    m_bUpperCase = upperCase;
    // Init lifts the letter limit, so LimitLetters has to be called after it.
    m_nMaxLetters = kMaxCapacity;
    m_bCaretShown = m_bSelected = false;
    SetLength(0);
}

size_t CBoxTextField::Length() const
{
    return strnlen(m_szBuffer, m_nCapacity);
}

void CBoxTextField::SetLength(size_t length)
{
    m_szBuffer[std::min(length, m_nCapacity)] = '\0';
}

std::string CBoxTextField::GetText() const
{
    const size_t length = Length();
    return std::string(m_szBuffer, m_bCaretShown && length > 0 ? length - 1 : length);
}

void CBoxTextField::SetText(const char* text, size_t maxChars)
{
    // Only what could be typed is kept: a pasted line break or control
    // character would travel in the form body and the settings file.
    bool dropped = false;
    // The memcpy below has no check of its own: it relies on the result being no longer than the
    // smaller of maxChars and the capacity.
    const std::string kept = KeepShownCharacters(text, kFace, std::min(maxChars, m_nCapacity), &dropped);
    std::memcpy(m_szBuffer, kept.data(), kept.size());
    SetLength(kept.size());
    m_bCaretShown = m_bSelected = false;
    // Assigned, not merged: a text taken whole also clears the notice left by an earlier refusal.
    m_bRefused = dropped;
}

bool CBoxTextField::Paste(size_t maxChars)
{
    char text[kClipboardChars + 1];
    bool dropped = false;
    if (!GetClipboardText(text, sizeof text, &dropped) || !*text)
        return false;
    SetText(text, maxChars);
    // Letters can be lost twice, when the clipboard is read and in SetText. SetText overwrites
    // m_bRefused, so the first loss has to be added after it.
    m_bRefused = m_bRefused || dropped;
    return true;
}

void CBoxTextField::SelectAll()
{
    // Letters() leaves the caret out, so a field showing nothing but its caret gets no selection.
    m_bSelected = Letters() > 0;
}

void CBoxTextField::Offer(const char* text, size_t maxChars)
{
    SetText(text, maxChars);
    SelectAll();
}

void CBoxTextField::ClearText()
{
    const bool caret = m_bCaretShown;
    SetLength(0);
    m_bCaretShown = false;
    // Passing the old caret time back keeps the blink in step: the caret returns at the start of
    // the field without a fresh 250 ms.
    if (caret)
        ShowCaret(m_nCaretTime);
}

void CBoxTextField::ShowCaret(DWORD now)
{
    m_nCaretTime = now;
    if (m_bCaretShown)
        return;
    // A full field shows no caret rather than lose a character to it.
    const size_t length = Length();
    if (length >= m_nCapacity)
        return;
    m_szBuffer[length] = kCaret;
    SetLength(length + 1);
    m_bCaretShown = true;
}

void CBoxTextField::RemoveCaret(DWORD now)
{
    m_nCaretTime = now;
    if (!m_bCaretShown)
        return;
    SetLength(Length() - 1);
    m_bCaretShown = false;
}

bool CBoxTextField::Blink(DWORD now)
{
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it is 32.
    // Exactly 250 ms does not flip the caret yet, 251 does.
    if (static_cast<DWORD>(now - m_nCaretTime) <= kBlinkMs)
        return false;
    const bool shown = m_bCaretShown;
    if (shown)
        RemoveCaret(now);
    else
        ShowCaret(now);
    m_nCaretTime = now;
    // In a full field ShowCaret puts no caret up, so the flag is unchanged and the caller is told
    // that nothing needs redrawing.
    return shown != m_bCaretShown;
}

bool CBoxTextField::OnChar(unsigned code)
{
    if (code != 8 && !IsTypable(code)) {
        // A letter the field cannot show is refused with a word, kept in
        // sight until the text next changes; control characters say nothing.
        if (code < 128 || m_bRefused)
            return false;
        m_bRefused = true;
        PlayBadClickSound();
        return true;
    }
    // From here on the key is Backspace or a character the field shows. Such a key takes the
    // notice away even when the text stays as it is, while a refused letter has returned above and
    // left the selection alone.
    const bool noticeGone = std::exchange(m_bRefused, false);
    // A selected text goes as a whole: Backspace clears it, a character replaces it.
    const bool replaced = std::exchange(m_bSelected, false);
    if (replaced)
        ClearText();
    // After a replaced selection Backspace has done its work in ClearText; the short circuit keeps
    // Backspace() from running on the emptied field.
    const bool changed = code == 8 ? replaced || Backspace() : Type(static_cast<char>(code));
    if (changed)
        PlaySoundNamed("GAME_TICK");
    return changed || noticeGone;
}

bool CBoxTextField::Backspace()
{
    const size_t length = Length();
    if (length == 0 || (length == 1 && m_bCaretShown))
        return false;
    // The caret moves onto the removed character before the text is cut: "AB_" becomes "A__" and
    // then, one shorter, "A_".
    if (m_bCaretShown && length >= 2)
        m_szBuffer[length - 2] = kCaret;
    SetLength(length - 1);
    return true;
}

bool CBoxTextField::Type(char c)
{
    const size_t length = Length();
    // The limit counts a shown caret, m_nMaxLetters does not. As the limit is at most the
    // capacity, the extra character and the terminator fit.
    if (length >= m_nLimit || Letters() >= m_nMaxLetters)
        return false;
    if (m_bUpperCase && c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    // A shown caret moves one place on, behind the new character.
    const size_t at = m_bCaretShown && length > 0 ? length - 1 : length;
    // With "AB_" and a typed C, at is 2 and length 3: C replaces the caret, the caret goes to
    // index 3, and the length becomes 4.
    m_szBuffer[at] = c;
    if (at < length)
        m_szBuffer[length] = kCaret;
    SetLength(length + 1);
    return true;
}

RECT CBoxTextField::ScreenRect(int frameLeft, int frameTop) const
{
    return RECT{frameLeft + m_Rect.left, frameTop + m_Rect.top, frameLeft + m_Rect.right, frameTop + m_Rect.bottom};
}

void CBoxTextField::Draw(CSpriteLayer& layer, int frameLeft, int frameTop, DWORD colour) const
{
    CDirSurf* target = layer.GetTarget();
    if (!target)
        return;
    const RECT rect = ScreenRect(frameLeft, frameTop);
    target->FillRect(&rect, 0);
    CTextBox text;
    if (!text.Init(target, &g_ZubText))
        return;
    text.SetFace(CMessageBoxState::kTextFace);
    text.SetAlign(TBA_NO_WRAP);
    text.SetSize(kTextSize);
    text.SetColor(static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8), static_cast<BYTE>(colour));
    text.SetShadowOffset(0, 0);
    text.SetRect(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 1);
    text.SetClip(true);
    if (m_bSelected) {
        // The highlight is filled before the text is drawn, or it would cover the letters.
        const RECT selection = TextBounds(text);
        target->FillRect(&selection, CMessageBoxState::SelectionColour(*target));
    }
    const size_t length = Length();
    // The tail counts a shown caret: with 40 tail characters and a length of 45, drawing starts at
    // index 5, after the dots.
    if (m_nTailChars > 0 && length > m_nTailChars)
        text.Draw(("..." + PlayerTextToDraw(m_szBuffer + length - m_nTailChars)).c_str());
    else
        text.Draw(PlayerTextToDraw(m_szBuffer).c_str());
    if (m_bRefused)
        DrawRefusal(target, rect);
}

void CBoxTextField::DrawRefusal(CDirSurf* target, const RECT& rect) const
{
    CTextBox notice;
    if (!notice.Init(target, &g_ZubText))
        return;
    notice.SetFace(kFace);
    notice.SetAlign(TBA_NO_WRAP | TBA_RIGHT);
    notice.SetSize(kNoticeSize);
    notice.SetColor(kNoticeGrey, kNoticeGrey, kNoticeGrey);
    notice.SetShadowOffset(0, 0);
    notice.SetRect(rect.left + 2, rect.top + 2, rect.right - 4, rect.bottom - 1);
    notice.SetClip(true);
    notice.Draw(GetLetterNotShownText().c_str());
}

RECT CBoxTextField::TextBounds(const CTextBox& text) const
{
    RECT bounds;
    CTextStyle style;
    // MakePass supplies the field's bounds and style; the measuring flag then lets DrawText run
    // without a target and fit bounds to the letters. GetText() is measured, so the highlight does
    // not change width as the caret blinks.
    text.MakePass(0, 0, 0, bounds, style);
    const RECT field = bounds;
    style.m_dwFlags |= ZTF_MEASURE;
    if (!g_ZubText.DrawText(nullptr, PlayerTextToDraw(GetText()).c_str(), bounds, style))
        return RECT{0, 0, 0, 0};
    // The highlight spans the letters, the field's height and no more.
    return RECT{std::max(bounds.left, field.left), field.top, std::min(bounds.right + 1, field.right), field.bottom};
}
