// The share form (see ShareState.h).
#include "game/screens/ShareState.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/pictures/PackMgr.h"
#include "game/play/SoundCues.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/Commands.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/Options.h"
#include "game/shell/PlayerText.h"
#include "game/shell/ScreenText.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Messages.h"

namespace {
// Runs the share box, either as a form of text fields or, when the build key skips the form, as a
// plain box with only its controls. The first two fields hold the sender's name and e-mail, and
// those from index 2 on hold the recipients. Typing, pasting, Tab and clicks act on the focused
// field, and Update repaints the fields that are dirty. Sending copies the texts into buffers that
// outlive the box, and FillShareSubmission reads them from there, so it has to run after the copy.
constexpr int kFormFrame = 29;
constexpr int kPlainFrame = 32;
constexpr DWORD kBlinkMs = 250;
// Includes the terminator, so a recipient keeps at most 98 bytes.
constexpr size_t kRecipientBytes = 99;
constexpr size_t kClipboardChars = 255;
constexpr const char* kEditSet = "GAME_SHARE_EDIT";
// Field centres measured from the frame's top-left corner, row by row with the left one first; Tab
// moves through them in this order.
constexpr POINT kPlaces[CShareState::kFields] = {{194, 197}, {556, 197}, {194, 288},
                                                 {556, 288}, {194, 358}, {556, 358}};
constexpr COLORREF kFocusedColour = 0xB4FF, kOtherColour = 0xDDDDDDDD;

char g_aszRecipients[PackServer::kRecipients][kRecipientBytes] = {};

constexpr const char* kFieldFace = "TAHOMA";
constexpr DWORD kRightAligned = 0x408;

CTextStyle FieldStyle(bool focused)
{
    CTextStyle style;
    style.m_sFont = kFieldFace;
    style.m_nHeight = 800;
    style.m_Colour = focused ? kFocusedColour : kOtherColour;
    style.m_nShadowDx = style.m_nShadowDy = 1;
    style.m_ShadowColour = 0x777777;
    style.m_nShadowOpacity = 100;
    style.m_dwFlags = 1028;
    style.m_nSpacingAdj = 75;
    return style;
}

// An offered text shows selected: its letters on the game's blue, in both
// buffers the field's text goes to.
void HighlightLetters(const char* text, const RECT& rect, const CTextStyle& style)
{
    RECT letters{};
    CDisplay* display = GetDisplay(g_EngineCore);
    // Text that cannot be measured gets no band at all.
    if (!display || !MeasureText(text, rect, style, letters))
        return;
    // The band is kept inside the field: letters from 50 to 400 in a field from 60 to 372 give a
    // band from 60 to 372.
    const RECT band{std::max(letters.left, rect.left), rect.top, std::min(letters.right + 1, rect.right), rect.bottom};
    for (CDisplayBuffer* buffer : {display->GetBack(), display->GetWork()})
        if (CDirSurf* surface = buffer ? buffer->GetSurface() : nullptr)
            surface->FillRect(&band, CMessageBoxState::SelectionColour(*surface));
}

void KeepText(char* destination, size_t size, const char* text)
{
    // Cuts a long text to fit: 120 bytes into a buffer of 99 copies 98 and puts the terminator at
    // index 98. The size must be at least 1, since size - 1 would wrap round at zero.
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(destination, text, length);
    destination[length] = '\0';
}
}  // namespace

bool ShowShare(bool dim)
{
    return OpenSmallBox(STATE_SHARE, dim);
}

const char* GetShareRecipient(int index)
{
    // An index out of range gives an empty string, so callers never get a null pointer.
    return index >= 0 && index < PackServer::kRecipients ? g_aszRecipients[index] : "";
}

void FillShareSubmission(SPackSubmission& submission)
{
    submission.m_sSenderName = g_szShareYourName;
    submission.m_sSenderEmail = g_szShareYourEmail;
    for (int n = 0; n < PackServer::kRecipients; ++n)
        submission.m_asRecipients[n] = g_aszRecipients[n];
}

bool CShareState::IsFormShown() const
{
    return !g_BuildKeys.m_bSkipEmailShareDialog;
}

POINT CShareState::GetFieldPlace(int index) const
{
    return POINT{m_nFrameLeft + kPlaces[index].x, m_nFrameTop + kPlaces[index].y};
}

bool CShareState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(IsFormShown() ? kFormFrame : kPlainFrame, CMD_SHARE_SEND, CMD_BOX_CANCEL, CMD_SHARE_SEND,
                 CMD_BOX_CANCEL);
    // The fields are set up even for the plain box, so code that touches them always finds them
    // initialised.
    for (int i = 0; i < kFields; ++i)
        m_aFields[i].Init(i, kPlaces[i].x, kPlaces[i].y, kFieldChars, kBlinkMs);
    m_aFields[0].Offer(g_szShareYourName);
    m_aFields[1].Offer(g_szShareYourEmail);
    // The form is filled and focused before Start takes over.
    SetFocus(0);
    return Start(id, p1, p2, p3);
}

CTextEntry* CShareState::GetField()
{
    // A focus outside the fields gives null, which callers have to check.
    return m_nFocus >= 0 && m_nFocus < kFields ? &m_aFields[m_nFocus] : nullptr;
}

void CShareState::SetFocus(int index)
{
    m_nRefusingField = -1;
    // Must come before m_nFocus changes, because GetField finds the old field through it.
    if (CTextEntry* old = GetField())
        old->EnableCaret(false);
    m_nFocus = index;
    if (CTextEntry* field = GetField()) {
        field->EnableCaret(true);
        field->ShowCaret();
    }
}

bool CShareState::Update()
{
    UpdateControls();
    if (IsFormShown()) {
        for (CTextEntry& field : m_aFields)
            field.Update();
        DrawFields();
    }
    Present();
    return true;
}

void CShareState::DrawField(int index)
{
    CTextEntry& field = m_aFields[index];
    const bool focused = index == m_nFocus;
    const POINT at = GetFieldPlace(index);
    m_Layer.DrawFrameCentered(at.x, at.y, kEditSet, focused ? 2 : 1);
    // The text area is 312 by 19 around the centre: a field at (400, 300) runs from 244 to 556 and
    // from 291 to 310.
    const RECT rect{at.x - 156, at.y - 9, at.x + 156, at.y + 10};
    // The band goes down before the text, which it would otherwise cover.
    if (field.IsSelected())
        HighlightLetters(PlayerTextToDraw(field.GetText()).c_str(), rect, FieldStyle(focused));
    DrawScreenText(PlayerTextToDraw(field.GetDisplayText()).c_str(), rect, FieldStyle(focused));
    // The notice shares the field's rectangle, in smaller type and with its own alignment flags,
    // beside whatever was typed.
    if (index == m_nRefusingField) {
        CTextStyle notice = FieldStyle(false);
        notice.m_nHeight = 640;
        notice.m_dwFlags = kRightAligned;
        DrawScreenText(GetLetterNotShownText().c_str(), rect, notice);
    }
    // Cleared last, so that DrawFields passes over this field until it changes again.
    field.ClearDirty();
}

void CShareState::DrawFields()
{
    for (int i = 0; i < kFields; ++i)
        if (m_aFields[i].IsDirty())
            DrawField(i);
}

void CShareState::DrawPackName()
{
    const CPictureMgr* pack = g_PackMgr.GetPack(g_PackMgr.GetSelection());
    // During a fade the name goes to the box's own surface if there is one; in all other cases it
    // goes to the work surface.
    CDirSurf* surface = IsFading() && g_pBoxStatic ? g_pBoxStatic : GetWorkSurface();
    if (!pack || !surface)
        return;
    const std::string quoted = "\"" + PlayerTextToDraw(pack->GetPackName()) + "\"";
    m_Layer.DrawText(surface, quoted.c_str(), 100, m_nFrameTop + 94, 700, m_nFrameTop + 106, 16, 1, 1, "TAHOMA",
                     &g_ZubText, 255, 31);
}

bool CShareState::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    if (IsFormShown()) {
        // The frame has just been painted over the whole form, so every field is drawn here
        // whether dirty or not.
        DrawPackName();
        for (int i = 0; i < kFields; ++i)
            DrawField(i);
    }
    return DrawControls(redraw);
}

bool CShareState::OnChar(WPARAM charCode, LPARAM)
{
    CTextEntry* field = GetField();
    // Characters are swallowed even when there is no field to take them.
    if (!IsFormShown() || !field)
        return true;
    const unsigned code = static_cast<unsigned>(charCode);
    bool changed = false;
    // Code 8 is the backspace character. Other codes up to 127 that cannot be shown are dropped
    // without a sound.
    if (code == 8) {
        changed = field->Backspace();
    } else if (IsShownCharacter(code, kFieldFace)) {
        changed = field->AddChar(static_cast<char>(code));
    } else if (code > 127 && m_nRefusingField != m_nFocus) {
        // A letter the form cannot show: refused with a word in the field.
        m_nRefusingField = m_nFocus;
        PlayBadClickSound();
        DrawField(m_nFocus);
    }
    // The changed field is drawn again, its notice gone, with the next frame.
    if (changed) {
        m_nRefusingField = -1;
        PlaySoundNamed("GAME_TICK");
    }
    return true;
}

bool CShareState::OnKeyDown(WPARAM virtualKey, LPARAM flags)
{
    if (virtualKey != VK_TAB)
        return CSmallBox::OnKeyDown(virtualKey, flags);
    // GetKeyState sets the high bit while a key is held, which makes the result negative.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    // Going back adds one less than the field count, so the sum never drops below zero. With six
    // fields, back from 0 gives 5 % 6 = 5, and forward from 5 gives 6 % 6 = 0.
    if (m_nFocus < 0 || m_nFocus >= kFields)
        SetFocus(0);
    else
        SetFocus((m_nFocus + (back ? kFields - 1 : 1)) % kFields);
    return true;
}

bool CShareState::OnLButtonDown(WPARAM keys, int x, int y)
{
    // The controls see the click first, so pressing a button does not move the focus.
    if (m_Controls.OnLButtonDown(keys, x, y) || !IsFormShown())
        return true;
    for (int i = 0; i < kFields; ++i) {
        const POINT at = GetFieldPlace(i);
        const RECT hit{at.x - kHitWidth / 2, at.y - kHitHeight / 2, at.x + kHitWidth / 2, at.y + kHitHeight / 2};
        // A click on the focused field changes nothing, so a notice in it stays.
        if (PtInRectInclusive(x, y, hit) && i != m_nFocus) {
            SetFocus(i);
            break;
        }
    }
    return true;
}

void CShareState::KeepTexts()
{
    KeepText(g_szShareYourName, sizeof g_szShareYourName, m_aFields[0].GetText());
    KeepText(g_szShareYourEmail, sizeof g_szShareYourEmail, m_aFields[1].GetText());
    MarkSettingsChanged();
    // Recipient n comes from field 2 + n, after the two sender fields.
    for (int n = 0; n < PackServer::kRecipients; ++n)
        KeepText(g_aszRecipients[n], sizeof g_aszRecipients[n], m_aFields[2 + n].GetText());
}

bool CShareState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_PASTE: {
        char text[kClipboardChars + 1];
        CTextEntry* field = GetField();
        bool lacking = false, dropped = false;
        // A paste with nothing to use still counts as handled and leaves the field as it was.
        if (!IsFormShown() || !field || !GetClipboardText(text, sizeof text, &lacking))
            return true;
        // Only what could have been typed: line breaks and tabs would break the form.
        field->SetText(KeepShownCharacters(text, kFieldFace, kClipboardChars, &dropped).c_str());
        // If either step left something out, the field shows the notice; a complete paste removes
        // an older one. DrawField reads this, so it is set first.
        m_nRefusingField = lacking || dropped ? m_nFocus : -1;
        DrawField(m_nFocus);
        return true;
    }
    case CMD_SHARE_SEND:
        // The texts are stored before the box closes with CMD_SHARE_READY. In the plain box the
        // stored texts stay as they were.
        if (IsFormShown())
            KeepTexts();
        CloseWith(commandId, CMD_SHARE_READY, 0);
        return true;
    case CMD_BOX_CANCEL:
        // Cancelling drops what was typed and leaves the texts from an earlier send in place.
        Close(commandId);
        return true;
    default:
        return false;
    }
}
