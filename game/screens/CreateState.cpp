// The pack-creation screen (see CreateState.h).
#include "game/screens/CreateState.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/pictures/PackMgr.h"
#include "game/pictures/PictureFit.h"
#include "game/screens/AddPictureDialog.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/LegalAgreeState.h"
#include "game/screens/NewPackState.h"
#include "game/screens/SubmitPackState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Commands.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/Options.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/ScreenPictures.h"
#include "game/shell/ScreenText.h"
#include "game/shell/StateIds.h"
#include "game/shell/WriteFailureNotice.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
constexpr const char* kBackground = "frame01";
constexpr const char* kBlankSet = "CREATE_BLANKS";
constexpr const char* kEraseSet = "CREATE_ERASE";
constexpr int kPhotoX = 600, kPhotoY = 235;
constexpr int kLabelX = 602, kLabelY = 89;
constexpr RECT kLabelRect{433, 75, 765, 102};
constexpr size_t kLabelChars = 59;
constexpr int kPackSlots = 36;
constexpr DWORD kBlinkPeriod = 333;
constexpr DWORD kEndlessBlink = 999999;
constexpr DWORD kAddPhotoBlink = 7000;
constexpr const char* kQuestionHeader = "GAME_MESSAGEBOXHEADERS_PICTURES";

struct SCreateButtonDef {
    const char* imageSet;
    uint32_t command;
    int x, y;
};

constexpr SCreateButtonDef kButtons[] = {
    {"CREATE_BUTTONS_ARROWUP", CMD_CREATE_UP, 67, 569},
    {"CREATE_BUTTONS_ARROWDOWN", CMD_CREATE_DOWN, 163, 569},
    {"CREATE_BUTTONS_NEWPHOTOPACK", CMD_CREATE_NEW_PACK, 297, 569},
    {"CREATE_BUTTONS_PREV", CMD_CREATE_PREV_PHOTO, 481, 419},
    {"CREATE_BUTTONS_ADDPHOTO", CMD_CREATE_ADD_PHOTO, 600, 397},
    {"CREATE_BUTTONS_REMOVEPHOTO", CMD_CREATE_REMOVE_PHOTO, 600, 446},
    {"CREATE_BUTTONS_NEXT", CMD_CREATE_NEXT_PHOTO, 718, 419},
    {"CREATE_BUTTONS_FINISHED", CMD_CREATE_FINISHED, 600, 562},
};
constexpr SCreateButtonDef kShareButton{"CREATE_BUTTONS_SHAREPHOTOPACK", CMD_CREATE_SHARE, 509, 500};
constexpr SCreateButtonDef kDeleteButton{"CREATE_BUTTONS_DELETEPHOTOPACK", CMD_CREATE_DELETE_PACK, 691, 500};
constexpr int kDeleteAloneX = 600;

// The screen's one control manager, shared by the base class, the pack list and the helpers below,
// which have no state object to ask.
CZubGuiMgr g_CreateControls;

bool IsValidSlot(CPictureMgr& pack, int slot)
{
    CPicture* picture = pack.GetSlot(slot);
    return picture && picture->IsValid();
}

// The nearest valid slot from `from` in steps of step (excluding from), -1 when none.
int FindValidSlot(CPictureMgr& pack, int from, int step)
{
    // The start may lie one step outside the slots: from -1 upwards finds the first picture, from
    // GetSlotCount() downwards the last.
    for (int slot = from + step; slot >= 0 && slot < pack.GetSlotCount(); slot += step)
        if (IsValidSlot(pack, slot))
            return slot;
    return -1;
}

// A current slot that holds no picture moves to the first that does.
void KeepCurrentOnPicture(CPictureMgr& pack)
{
    if (!IsValidSlot(pack, pack.GetCurrent())) {
        const int first = FindValidSlot(pack, -1, 1);
        // A pack without a valid picture keeps its current slot; the functions that read it check
        // the slot again.
        if (first >= 0)
            pack.SetCurrent(first);
    }
}

// Gathers what GetCreateButtons needs, so that the rules for the buttons work on plain numbers and
// not on the pack manager. Without a selected pack the picture fields keep their defaults.
SCreatePage DescribePage()
{
    SCreatePage page;
    page.packs = g_PackMgr.GetPackCount();
    page.visibleRows = g_PackMgr.GetVisibleRows();
    page.firstRow = g_PackMgr.GetFirstVisibleRow();
    CPictureMgr* pack = GetSelectedPack();
    page.selected = pack != nullptr;
    if (pack) {
        page.pictures = pack->GetPictureCount();
        // A current slot without a picture is passed on as -1, which turns both paging buttons
        // off.
        page.current = IsValidSlot(*pack, pack->GetCurrent()) ? pack->GetCurrent() : -1;
        page.firstSlot = FindValidSlot(*pack, -1, 1);
        page.lastSlot = FindValidSlot(*pack, pack->GetSlotCount(), -1);
    }
    return page;
}

// The place of the current photo among the pack's pictures, 0 without one.
int PhotoNumber(CPictureMgr& pack)
{
    if (!IsValidSlot(pack, pack.GetCurrent()))
        return 0;
    int number = 0;
    // Empty slots are not counted: with pictures in slots 0, 2 and 5 and slot 5 current, the
    // number is 3.
    for (int slot = 0; slot <= pack.GetCurrent(); ++slot)
        number += IsValidSlot(pack, slot) ? 1 : 0;
    return number;
}

void SetEnabled(uint32_t command, bool enabled)
{
    if (enabled)
        g_CreateControls.EnableControl(command);
    else
        g_CreateControls.DisableControl(command);
}

CZubGuiControl* FindButton(uint32_t command)
{
    return g_CreateControls.FindControl(command);
}

void LoadQuestionHeader()
{
    // The header's picture is loaded the first time a question needs it; later calls find the set
    // and do nothing.
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    if (sets && g_RezMgr.IsOpen() && !sets->FindSet(kQuestionHeader))
        sets->LoadFrameOnDemand(kQuestionHeader, 1, g_RezMgr.GetRootDir(), "GAME_IMAGES_MESSAGEBOXHEADERS_PICTURES");
}
}  // namespace

SCreateButtons GetCreateButtons(const SCreatePage& page)
{
    SCreateButtons buttons{};
    const bool scrolls = page.packs > page.visibleRows;
    buttons.up = scrolls && page.firstRow > 0;
    // The last first row is packs minus visible rows: with 12 packs and 8 rows, Down goes off once
    // row 4 is at the top.
    buttons.down = scrolls && page.firstRow < page.packs - page.visibleRows;
    if (!page.selected)
        return buttons;
    // These stay on at the limits too, since their commands deal with them: a full pack gets a
    // notice, and removing the last photo asks about the whole pack.
    buttons.addPhoto = buttons.removePhoto = buttons.share = buttons.deletePack = true;
    const bool pages = page.pictures >= 2 && page.current >= 0;
    // Compared with the first and last filled slot, not with the slot range. With pictures in
    // slots 2 and 5, Previous is off at 2 although slots 0 and 1 lie before it.
    buttons.prevPhoto = pages && page.current > page.firstSlot;
    buttons.nextPhoto = pages && page.current < page.lastSlot;
    return buttons;
}

// Null when nothing is selected or the selected pack is not valid; callers have to test it before
// use.
CPictureMgr* GetSelectedPack()
{
    CPictureMgr* pack = g_PackMgr.GetPack(g_PackMgr.GetSelection());
    return pack && pack->IsValid() ? pack : nullptr;
}

CCreateState::CCreateState() : CMenuScreen(g_CreateControls, kBackground) {}

CZubGuiMgr& CCreateState::Controls()
{
    return g_CreateControls;
}

bool CCreateState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    // The list is set up before CreateControls, which marks it dirty and reads its row counts to
    // enable the arrows.
    g_PackMgr.InitList(&g_CreateControls, kListX, kListY, kListRows);
    // Set even when there are no packs; GetSelectedPack then gives null and the page is drawn
    // empty.
    g_PackMgr.SetSelection(0);
    g_PackMgr.SetListDirty(true);
    CreateControls();
    Redraw(false);
    WipeIn(500);
    ShowCursorUntilVisible();
    return true;
}

void CCreateState::Reset()
{
    CMenuScreen::Reset();
    m_bIgnoreClick = false;
    m_bPhotoShown = false;
    // With the use forgotten, a path command that still arrives after the reset does nothing.
    m_ePathUse = EPathUse::None;
    m_AddPicture.Close();
}

void CCreateState::CreateControls()
{
    RestartControls();
    // A button's control id is its command, which is why SetEnabled and FindButton can look
    // buttons up by command.
    for (const SCreateButtonDef& def : kButtons)
        AddButton(def.command, def.x, def.y, def.command, def.imageSet);
    const bool sharing = !g_BuildKeys.m_bDisablePackSharing;
    if (sharing)
        AddButton(kShareButton.command, kShareButton.x, kShareButton.y, kShareButton.command, kShareButton.imageSet);
    // Without the Share button beside it, Delete moves from x 691 to 600, the centre of the photo
    // column.
    AddButton(kDeleteButton.command, sharing ? kDeleteButton.x : kDeleteAloneX, kDeleteButton.y,
              kDeleteButton.command, kDeleteButton.imageSet);
    // The pack list works with the same control manager, so it is marked for rebuilding after the
    // controls have been restarted.
    g_PackMgr.SetListDirty(true);
    UpdateButtons();
}

bool CCreateState::Update()
{
    // An emptied control manager is filled again here before it is updated and drawn.
    if (g_CreateControls.GetCount() == 0)
        CreateControls();
    g_CreateControls.Update();
    g_CreateControls.Draw(false);
    g_PackMgr.UpdateList();
    DrawPhotoFrame();
    CGameState::Present();
    // Cleared before PollAddPicture, which may set it again: a click flag raised there then lasts
    // until this point of the next frame.
    m_bIgnoreClick = false;
    PollAddPicture();
    return true;
}

bool CCreateState::Redraw(bool)
{
    // The background goes into both layers first, because the photo, list, buttons and label are
    // drawn over it.
    LoadBackground(kBackground, 2, false);
    LoadBackground(kBackground, 1, false);
    RefreshPage();
    g_PackMgr.DrawList();
    g_CreateControls.Draw(true);
    FinishRedraw();
    return true;
}

bool CCreateState::Resume(int)
{
    ShowAfterBox();
    return true;
}

bool CCreateState::RecreateImageSets()
{
    const bool ok = CGameState::RecreateImageSets();
    // The photo lives in a frame of the CREATE_BLANKS set, so it has to be put back after the sets
    // are rebuilt. A photo that fails to load does not change the result; the empty frame is shown
    // instead.
    m_bPhotoShown = LoadPhoto();
    return ok;
}

bool CCreateState::RestoreImageSets()
{
    const bool ok = CGameState::RestoreImageSets();
    m_bPhotoShown = LoadPhoto();
    return ok;
}

// Runs two complete frames, so that the screen behind is drawn and presented before a box or
// another screen takes over. The polling inside does nothing here, as OnCommand drops commands
// while a chooser is up.
void CCreateState::Settle()
{
    Update();
    Update();
}

void CCreateState::RefreshPage()
{
    // The order matters: scrolling sets the first row the arrows depend on, and the current slot
    // must be on a picture before the photo, the buttons and the label read it.
    g_PackMgr.ScrollToSelection();
    if (CPictureMgr* pack = GetSelectedPack())
        KeepCurrentOnPicture(*pack);
    m_bPhotoShown = LoadPhoto();
    DrawPhotoFrame();
    UpdateButtons();
    DrawLabel();
}

bool CCreateState::LoadPhoto()
{
    // The photo's pixels replace those of the blank frame, which is then drawn like an ordinary
    // sprite. No pack, no picture, a missing frame, a failed read or a wrong size gives false, and
    // the empty frame is drawn.
    CPictureMgr* pack = GetSelectedPack();
    CPicture* slot = pack ? pack->GetSlot(pack->GetCurrent()) : nullptr;
    if (!slot || !slot->IsValid())
        return false;
    CxImage photo;
    CImage* blank = FindScreenFrame(kBlankSet, 1);
    // The frame keeps its own size: only a photo of exactly that size goes in.
    return blank && pack->LoadImage(slot, photo, blank->GetWidth(), blank->GetHeight()) &&
           blank->LoadFromKitImage(photo);
}

void CCreateState::DrawPhotoFrame()
{
    // Runs each frame and so relies on the flag kept by the last LoadPhoto rather than reading the
    // picture again.
    if (m_bPhotoShown)
        DrawScreenFrameCentred(kBlankSet, 1, kPhotoX, kPhotoY);
    else
        DrawScreenFrameCentred(kEraseSet, 2, kPhotoX, kPhotoY);
}

void CCreateState::UpdateButtons()
{
    const SCreateButtons buttons = GetCreateButtons(DescribePage());
    SetEnabled(CMD_CREATE_ADD_PHOTO, buttons.addPhoto);
    SetEnabled(CMD_CREATE_REMOVE_PHOTO, buttons.removePhoto);
    SetEnabled(CMD_CREATE_PREV_PHOTO, buttons.prevPhoto);
    SetEnabled(CMD_CREATE_NEXT_PHOTO, buttons.nextPhoto);
    SetEnabled(CMD_CREATE_SHARE, buttons.share);
    SetEnabled(CMD_CREATE_DELETE_PACK, buttons.deletePack);
    SetEnabled(CMD_CREATE_UP, buttons.up);
    SetEnabled(CMD_CREATE_DOWN, buttons.down);
    // New Pack blinks while there are no packs. This runs after many actions, so the IsBlinking
    // tests keep a running blink from being restarted.
    if (CZubGuiControl* newPack = FindButton(CMD_CREATE_NEW_PACK)) {
        if (g_PackMgr.GetPackCount() == 0 && !newPack->IsBlinking())
            newPack->StartBlink(kEndlessBlink, kBlinkPeriod);
        else if (g_PackMgr.GetPackCount() > 0 && newPack->IsBlinking())
            newPack->StopBlink();
    }
}

void CCreateState::DrawLabel()
{
    DrawScreenFrameCentred(kEraseSet, 3, kLabelX, kLabelY);
    // The erase frame is still queued at this point. It is flushed before the text is drawn, or it
    // could land on top of the new label.
    DrawQueuedObjects();
    CPictureMgr* pack = GetSelectedPack();
    const std::string format = GetText("ZUS_CREATE_PHOTO_LABEL", "Picture %i of %i");
    // The format comes from the text table, so the expected argument types, two integers, and the
    // English wording are handed over with it.
    std::string label = FormatText(format.c_str(), "ii", "Picture %i of %i", pack ? PhotoNumber(*pack) : 0,
                                   pack ? pack->GetPictureCount() : 0);
    label.resize(std::min(label.size(), kLabelChars));
    DrawScreenText(label.c_str(), kLabelRect, ShadowedTextStyle("TAHOMA", 1000, 0xFFFFFF, 1, 0x777777, 100, 0x400, 75));
}

void CCreateState::Select(int index)
{
    // With no packs the clamp below would have an upper bound of -1 under a lower bound of 0,
    // which std::clamp does not allow.
    if (g_PackMgr.GetPackCount() == 0)
        return;
    // Callers may overshoot: with 10 packs, a page down from index 8 stops at 9, and a page up
    // from 1 stops at 0.
    g_PackMgr.SetSelection(std::clamp(index, 0, g_PackMgr.GetPackCount() - 1));
    RefreshPage();
}

void CCreateState::MovePhoto(bool forward)
{
    CPictureMgr* pack = GetSelectedPack();
    // Empty slots are skipped and there is no wrapping: at the first or last picture the search
    // gives -1 and the page stays as it is.
    const int slot = pack ? FindValidSlot(*pack, pack->GetCurrent(), forward ? 1 : -1) : -1;
    if (slot < 0)
        return;
    pack->SetCurrent(slot);
    RefreshPage();
}

void CCreateState::AskForPicture(EPathUse use)
{
    // The use is remembered because the path arrives later, in CMD_PICTURE_PATH_TYPED, which does
    // not say what it is for.
    m_ePathUse = m_AddPicture.Open() == EAddPicture::Cancelled ? EPathUse::None : use;
}

// Each frame, after drawing: a chooser that has ended hands over its path
// (used as our path box's is, by command) or our box.
void CCreateState::PollAddPicture()
{
    if (!m_AddPicture.IsChoosing())
        return;
    switch (m_AddPicture.Poll()) {
    case EAddPicture::Choosing:
        return;
    case EAddPicture::Chosen:
        // Posted rather than used directly, so the chooser's path and the typed one both go
        // through UsePicturePath.
        PostCommand(CMD_PICTURE_PATH_TYPED);
        break;
    case EAddPicture::Asking:
        // The use is kept: our path box is now up and its OK posts the same command.
        break;
    case EAddPicture::Cancelled:
        m_ePathUse = EPathUse::None;
        break;
    }
    // The click that closed the chooser may still arrive.
    m_bIgnoreClick = true;
}

void CCreateState::UsePicturePath()
{
    // The use is taken and cleared before it is acted on, so a second path command without a new
    // request does nothing.
    const EPathUse use = m_ePathUse;
    m_ePathUse = EPathUse::None;
    if (use == EPathUse::NewPack)
        CreatePackFromPath();
    else if (use == EPathUse::AddPhoto)
        AddPhotoFromPath();
}

namespace {
// A path to nothing and a picture too small for the puzzle are told apart
// from a file that is no picture.
void ShowCantAddPhoto()
{
    // The error_code form does not throw. A missing file leaves error clear, while a failed lookup
    // sets it, so a file that could not be examined is not reported as missing.
    std::error_code error;
    const bool found = std::filesystem::exists(g_szAddPicturePath, error);
    const char* text = "ZUS_CREATE_CANTADDPHOTO";
    if (!found && !error)
        text = "ZUS_CREATE_PHOTONOTFOUND";
    else if (IsPictureTooSmall(g_szAddPicturePath))
        text = "ZUS_CREATE_PHOTOTOOSMALL";
    ShowOkBox(text, true, BOX_CONTEXT_NOTICE);
}
}  // namespace

void CCreateState::CreatePackFromPath()
{
    // The pack is made at this last step, from the name kept earlier and its first picture; a
    // picture that cannot be used leaves the selection where it was.
    if (!g_PackMgr.CreatePack(g_szNewPackName, g_szAddPicturePath)) {
        ShowCantAddPhoto();
        return;
    }
    // The new pack is taken to be the last in the list. It is selected before the refresh, so the
    // page and the blinking Add button belong to it.
    g_PackMgr.SetSelection(g_PackMgr.GetPackCount() - 1);
    RefreshPage();
    if (CZubGuiControl* add = FindButton(CMD_CREATE_ADD_PHOTO))
        add->StartBlink(kAddPhotoBlink, kBlinkPeriod);
}

void CCreateState::AddPhotoFromPath()
{
    CPictureMgr* pack = GetSelectedPack();
    // A missing pack and a picture that cannot be added end in the same notice; the page is
    // refreshed after a success.
    if (pack && g_PackMgr.AddPicture(pack, g_szAddPicturePath))
        RefreshPage();
    else
        ShowCantAddPhoto();
}

void CCreateState::AskToRemove(LPARAM context, const char* textKey)
{
    // The header has to be loaded before the question that shows it. The context given to the
    // question comes back in OnBoxClosed and tells what the answer is about.
    LoadQuestionHeader();
    ShowDestructiveQuestion(context, kQuestionHeader, textKey, true);
}

void CCreateState::OnBoxClosed(LPARAM context)
{
    CPictureMgr* pack = GetSelectedPack();
    // An answer other than Yes, or a selection that no longer has a valid pack, leaves the files
    // alone.
    if (!pack || g_BoxParams.m_nPressedButton != CMD_BOX_YES)
        return;
    // A file that cannot be written or deleted keeps what it held: say so.
    if (context == BOX_CONTEXT_REMOVE_PHOTO) {
        // The result is held while the page is refreshed, so that the notice of a failure opens
        // over a page showing the present state.
        const bool removed = g_PackMgr.RemoveCurrentPicture(pack);
        RefreshPage();
        if (!removed)
            ShowOkBox("ZUS_CREATE_CANTREMOVEPHOTO", true, BOX_CONTEXT_NOTICE);
    } else if (context == BOX_CONTEXT_REMOVE_PACK) {
        const bool removed = g_PackMgr.RemovePack(g_PackMgr.GetSelection());
        RefreshPage();
        if (!removed)
            ShowOkBox("ZUS_CREATE_CANTDELETEPACK", true, BOX_CONTEXT_NOTICE);
    }
}

void CCreateState::OnRowCheckBox(int row, bool on)
{
    // Rows count from the top of the visible part: with first row 3, check box 2 belongs to pack
    // 5. A row past the last pack finds no pack and is ignored.
    const int index = g_PackMgr.GetFirstVisibleRow() + row;
    CPictureMgr* pack = g_PackMgr.GetPack(index);
    if (!pack)
        return;
    // Ticking a row also selects its pack, and the photo, label and buttons then follow it.
    if (index != g_PackMgr.GetSelection()) {
        g_PackMgr.SetSelection(index);
        RefreshPage();
    }
    pack->SetEnabled(on);
    // Kept at once, so that the choice outlasts a game that ends badly.
    if (!pack->WriteDatabaseFile(pack->GetPath(), false))
        ReportFailedWrite(pack->GetPath());
    // The list is redrawn even when the write failed, since the pack in memory has the new
    // setting.
    g_PackMgr.SetListDirty(true);
}

void CCreateState::OpenBoxState(int stateId)
{
    // A box this build does not have would come up as a bare screen that
    // never closes: it is not opened.
    if (!g_StateMgr.HasStateMaker(stateId)) {
        DebugPrintf("The %s box is not part of this build\n", GetStateNameById(stateId));
        return;
    }
    OpenSmallBox(stateId, true);
}

bool CCreateState::OnCommand(int, int commandId, LPARAM lParam)
{
    // While the desktop's chooser is up, commands are reported as handled and dropped, so the
    // selected pack cannot change under it.
    if (m_AddPicture.IsChoosing())
        return true;
    const uint32_t rows = static_cast<uint32_t>(g_PackMgr.GetVisibleRows());
    const uint32_t id = static_cast<uint32_t>(commandId);
    // A row's check box sends a base command plus its row number, so kRowOnCommand + 2 switches on
    // the third visible row. The range ends at the number of rows shown.
    if (id >= CPackMgr::kRowOnCommand && id < CPackMgr::kRowOnCommand + rows) {
        OnRowCheckBox(static_cast<int>(id - CPackMgr::kRowOnCommand), true);
        return true;
    }
    if (id >= CPackMgr::kRowOffCommand && id < CPackMgr::kRowOffCommand + rows) {
        OnRowCheckBox(static_cast<int>(id - CPackMgr::kRowOffCommand), false);
        return true;
    }
    switch (commandId) {
    case CMD_CREATE_UP:
        // The limit is tested again here, so a command that comes when the list is already at its
        // top does not scroll past it. Scrolling leaves the selection alone.
        if (g_PackMgr.GetFirstVisibleRow() > 0)
            g_PackMgr.SetFirstVisibleRow(g_PackMgr.GetFirstVisibleRow() - 1);
        UpdateButtons();
        return true;
    case CMD_CREATE_DOWN:
        if (g_PackMgr.GetFirstVisibleRow() < g_PackMgr.GetPackCount() - g_PackMgr.GetVisibleRows())
            g_PackMgr.SetFirstVisibleRow(g_PackMgr.GetFirstVisibleRow() + 1);
        UpdateButtons();
        return true;
    // A new pack takes three commands: this one opens the name box, CMD_NEW_PACK_NAMED asks for
    // the first picture, and CMD_PICTURE_PATH_TYPED makes the pack.
    case CMD_CREATE_NEW_PACK:
        Settle();
        ShowNewPack(true);
        return true;
    case CMD_NEW_PACK_NAMED:
        Settle();
        AskForPicture(EPathUse::NewPack);
        return true;
    case CMD_CREATE_ADD_PHOTO:
        Settle();
        if (CPictureMgr* pack = GetSelectedPack()) {
            // A full pack, 36 pictures, is turned away before the player is asked to look for a
            // file.
            if (pack->GetPictureCount() >= kPackSlots)
                ShowOkBox("ZUS_CREATE_PACKFULL", true, BOX_CONTEXT_NOTICE);
            else
                AskForPicture(EPathUse::AddPhoto);
        }
        return true;
    case CMD_PICTURE_PATH_TYPED:
        UsePicturePath();
        return true;
    case CMD_CREATE_PREV_PHOTO:
    case CMD_CREATE_NEXT_PHOTO:
        MovePhoto(commandId == CMD_CREATE_NEXT_PHOTO);
        return true;
    case CMD_CREATE_REMOVE_PHOTO:
        Settle();
        // Removing the one picture left would empty the pack, so the question becomes whether to
        // delete the whole pack.
        if (CPictureMgr* pack = GetSelectedPack())
            pack->GetPictureCount() == 1 ? AskToRemove(BOX_CONTEXT_REMOVE_PACK, "ZUS_CREATE_REMOVE_LAST_PHOTO")
                                         : AskToRemove(BOX_CONTEXT_REMOVE_PHOTO, "ZUS_CREATE_DELETE_PHOTO");
        return true;
    case CMD_CREATE_DELETE_PACK:
        Settle();
        if (GetSelectedPack())
            AskToRemove(BOX_CONTEXT_REMOVE_PACK, "ZUS_CREATE_DELETE_PACK");
        return true;
    case CMD_BOX_CLOSED:
        OnBoxClosed(lParam);
        return true;
    case CMD_CREATE_SHARE:
        Settle();
        if (!GetSelectedPack())
            return true;
        // Sharing goes through the agreement first unless g_bSkipShareAgree is set, in which case
        // the share box opens at once.
        if (g_bSkipShareAgree)
            OpenBoxState(STATE_SHARE);
        else
            ShowLegalAgree(LEGAL_SHARE, true);
        return true;
    case CMD_CREATE_SHARE_SENT:
        // The submission sends the pack the pack manager has selected.
        if (GetSelectedPack())
            OpenBoxState(STATE_SUBMITPACK);
        return true;
    case CMD_CREATE_SUBMIT_DONE:
        OpenBoxState(STATE_SUBMITSUCCESS);
        return true;
    case CMD_CREATE_SUBMIT_FAILED:
        ShowOkBox(WasSubmitTooBig() ? "SUBMIT_PACK_FAILURE_TO_BIG" : "SUBMIT_PACK_FAILURE", true,
                  BOX_CONTEXT_PACK_FAILED);
        return true;
    case CMD_CREATE_FINISHED:
        Settle();
        PostCommand(CMD_TITLE);
        return true;
    case CMD_HELP:
        Settle();
        ShowMessageBox(BOX_CONTEXT_NOTICE, "GAME_MESSAGEBOXHEADERS_DEFAULT", "ZUS_CREATE_HELP", CMD_BOX_OK, 0, 0, 0,
                       true, 13, true);
        return true;
    default:
        return false;
    }
}

bool CCreateState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    if (m_AddPicture.IsChoosing())
        return true;
    // Escape is handled before the pack test, so the player can leave the screen when there are no
    // packs. Other keys are swallowed without a valid selected pack.
    if (virtualKey == VK_ESCAPE) {
        PostCommand(CMD_TITLE);
        return true;
    }
    const int selection = g_PackMgr.GetSelection();
    if (!GetSelectedPack())
        return true;
    switch (virtualKey) {
    case VK_HOME: Select(0); break;
    case VK_END: Select(g_PackMgr.GetPackCount() - 1); break;
    case VK_NEXT: Select(selection + kListRows); break;
    case VK_PRIOR: Select(selection - kListRows); break;
    case VK_DOWN: Select(selection + 1); break;
    case VK_UP: Select(selection - 1); break;
    // Left and Right post the paging buttons' commands, so keys and buttons share MovePhoto and
    // its limits.
    case VK_RIGHT: PostCommand(CMD_CREATE_NEXT_PHOTO); break;
    case VK_LEFT: PostCommand(CMD_CREATE_PREV_PHOTO); break;
    default: return false;
    }
    return true;
}

bool CCreateState::OnMouseMove(WPARAM keys, int x, int y)
{
    return m_AddPicture.IsChoosing() || CMenuScreen::OnMouseMove(keys, x, y);
}

bool CCreateState::OnLButtonDown(WPARAM keys, int x, int y)
{
    return m_AddPicture.IsChoosing() || CMenuScreen::OnLButtonDown(keys, x, y);
}

bool CCreateState::OnLButtonUp(WPARAM keys, int x, int y)
{
    // The controls receive the release even when the click is to be ignored, so a pressed button
    // can finish. The flag keeps the click that closed the chooser from picking a pack in the
    // list.
    if (m_AddPicture.IsChoosing() || g_CreateControls.OnButtonUp(keys, x, y) || m_bIgnoreClick)
        return true;
    // The old selection is read before HitTestList, which is relied on to move the selection
    // itself; a hit on the row already selected needs no refresh.
    const int before = g_PackMgr.GetSelection();
    const int hit = g_PackMgr.HitTestList(x, y);
    if (hit >= 0 && hit != before)
        RefreshPage();
    return true;
}
