// The screen base: the state's archive folder, its image sets, sounds and
// animations, its backgrounds, and the frame's present.
#include "game/shell/GameState.h"

#include "game/shell/BoxParams.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ScreenWipes.h"
#include "game/shell/StateIds.h"
#include "game/shell/TextBox.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/core/LookupMiss.h"
#include "libs/graphics/AniMgr.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/RezType.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Messages.h"

namespace {
// Loading and removal both pass the state's name with this separator. They must agree, or Term
// would leave the state's sets, sounds and animations behind.
constexpr const char* kSeparator = "_";

CImageSetMgr* ImageSets()
{
    return g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
}
}  // namespace

CGameState::~CGameState() = default;

const char* CGameState::GetStateName() const
{
    return GetStateNameById(GetId());
}

// CState::Init has to run before the folder lookup, because GetStateName works from the id. A
// missing folder or a loader that finds nothing does not fail the call; only the base class can.
bool CGameState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    Reset();
    if (!CState::Init(id, p1, p2, p3))
        return false;
    {
        // Boxes drawn from the game's shared pictures have no folder of their own.
        CQuietLookups optional;
        m_pFolder = g_RezMgr.IsOpen() ? g_RezMgr.FindDir(GetStateName()) : nullptr;
    }
    if (!m_pFolder)
        DebugPrintf("WARNING - Can't get rez dir for %s state!\n", GetStateName());
    if (!(p3 & GSF_KEEP_RESOURCES_UNLOADED)) {
        LoadImages();
        LoadSounds();
        LoadAnis();
    }
    return true;
}

// The order matters: borrowers go before the images they point to, and CState::Term comes last
// because the steps before it still read the id and the p3 flags. With GSF_KEEP_RESOURCES_LOADED
// the sets stay, but the borrowers are dropped all the same.
void CGameState::Term()
{
    if (g_EngineCore.IsReady())
        DropBorrowers();
    if (g_EngineCore.IsReady() && !(GetP3() & GSF_KEEP_RESOURCES_LOADED)) {
        if (CImageSetMgr* sets = ImageSets())
            sets->RemoveByPrefix(GetStateName(), kSeparator);
        if (CSoundSetMgr* sounds = GetSoundSetMgr(g_EngineCore))
            sounds->RemoveByPrefix(GetStateName(), kSeparator);
        if (CAniMgr* anis = GetAniMgr(g_EngineCore))
            anis->RemoveByPrefix(GetStateName(), kSeparator);
    }
    CState::Term();
}

void CGameState::Reset()
{
    m_pFolder = nullptr;
    m_sBackground.clear();
    CState::Reset();
}

void CGameState::DropBorrowers() const
{
    // Queued objects and sprites borrow images from the sets about to go.
    if (CObjectMgr* objects = GetObjectMgr(g_EngineCore))
        objects->Clear();
    if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore)) {
        if (IsBoxState(GetId()))
            sprites->PurgeDeleted();  // the screen under the box keeps its own
        else
            sprites->DeleteAll();
    }
}

bool CGameState::Update()
{
    // Drawn into the back buffer before Present, so the line shows in this same frame.
    DrawDebugLineWhenAsked();
    Present();
    return true;
}

void CGameState::DrawDebugLineWhenAsked()
{
    // The high bit tells that Shift is down at this moment; the low bit has another meaning and is
    // masked out.
    if (g_bDebugKeys && (GetAsyncKeyState(VK_SHIFT) & 0x8000))
        DrawDebugInfo("");
}

bool CGameState::DrawDebugInfo(const char* text)
{
    constexpr int kLeft = 4, kTop = 2, kWidth = 600, kHeight = 18, kPoints = 10;
    CDisplay* display = GetDisplay(g_EngineCore);
    CDirSurf* back = display && display->GetBack() ? display->GetBack()->GetSurface() : nullptr;
    CTextBox box;
    if (!back || !box.Init(back, &g_ZubText))
        return false;
    const std::string line = std::string("State = ") + GetStateName() + ", Fps = " + std::to_string(g_nFramesPerSecond) +
                             (text ? text : "") + "      ";
    box.SetFace(kScreenTextFace);
    box.SetSize(kPoints);
    box.SetRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight);
    box.SetAlign(TBA_LEFT | TBA_TOP | TBA_NO_WRAP);
    box.SetColor(255, 0, 0);
    box.SetShadowOffset(1, 1);
    return box.Draw(line.c_str());
}

CRezDir* CGameState::FindSubFolder(const char* name) const
{
    // A state may have no images, sounds or animations of its own.
    CQuietLookups optional;
    return m_pFolder ? m_pFolder->FindDir(name) : nullptr;
}

int CGameState::LoadImages()
{
    CRezDir* folder = FindSubFolder("IMAGES");
    if (!folder) {
        DebugPrintf("Images sub-folder not found for %s state. 0 image sets added\n", GetStateName());
        return 0;
    }
    CImageSetMgr* sets = ImageSets();
    return sets ? sets->LoadDirTree(folder, GetStateName(), kSeparator) : 0;
}

int CGameState::LoadSounds()
{
    CRezDir* folder = FindSubFolder("SOUNDS");
    if (!folder) {
        DebugPrintf("Sounds sub-folder not found for %s state. 0 sounds added\n", GetStateName());
        return 0;
    }
    CSoundSetMgr* sounds = GetSoundSetMgr(g_EngineCore);
    return sounds ? sounds->LoadDir(folder, GetStateName(), kSeparator) : 0;
}

int CGameState::LoadAnis()
{
    CRezDir* folder = FindSubFolder("ANIS");
    if (!folder) {
        DebugPrintf("Anis sub-folder not found for %s state. 0 anis added\n", GetStateName());
        return 0;
    }
    CAniMgr* anis = GetAniMgr(g_EngineCore);
    return anis ? anis->LoadDir(folder, GetStateName(), kSeparator) : 0;
}

// Tries the types in the table's order and takes the first that exists, so a PCX wins over a JPG
// of the same name. The background's name is stored only after the picture has loaded; a failed
// call keeps the old one.
bool CGameState::LoadBackground(const char* name, int page, bool present)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    if (!m_pFolder || !name || !*name || !display)
        return false;
    static const char* const kTypes[] = {"PCX", "JPG", "PNG", "JP2", "ZUM"};
    std::string path = std::string("SCREENS\\") + name;
    CRezItem* item = nullptr;
    {
        CQuietLookups eachType;
        for (const char* type : kTypes) {
            item = m_pFolder->FindItemByType(path.c_str(), RezTypeFromExt(type));
            if (item)
                break;
        }
    }
    // The lookups in the loop are quiet, so a missing picture is reported once here and not once
    // for each type.
    if (!item)
        ReportLookupMiss(ELookupKind::ArchiveItem, std::string(GetStateName()) + "\\" + path);
    if (!item || !display->LoadBufferFromRez(item, page))
        return false;
    if (present)
        display->Present();
    m_sBackground = std::string(name).substr(0, 127);
    return true;
}

namespace {
// The back buffer made a frame: with step, the sprites' logic and the queued
// objects first; then the sprites. Null when nothing can be drawn now.
CDisplay* ComposeFrame(bool step)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    if (!g_EngineCore.IsReady() || g_EngineCore.IsBusy() || !display)
        return nullptr;
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    // Logic runs before the drawing, so moves and deletions decided in this frame already count in
    // it. Sprites are drawn last and so lie over the queued objects.
    if (step && sprites)
        sprites->Update(true);
    if (CObjectMgr* objects = step ? GetObjectMgr(g_EngineCore) : nullptr)
        objects->Update(display->GetBack(), display->GetWork());
    if (sprites)
        sprites->DrawAll(display->GetBack());
    return display;
}
}  // namespace

void CGameState::Present()
{
    // A screen's frame: no box is handing over to another now, and the next
    // box fades in from the screen, not from a box closed long ago.
    g_BoxParams.m_bCrossFade = false;
    if (CDisplay* display = ComposeFrame(true)) {
        display->Present();
        // Takes this frame's sprites off the back buffer again; otherwise they would leave trails
        // in the next one.
        display->RestoreBackFromWork();
    }
}

// Shows the current sprites again without running their logic or the queued objects, so a repaint
// moves nothing on. Unlike Present it leaves m_bCrossFade alone.
void CGameState::Repaint()
{
    if (CDisplay* display = ComposeFrame(false)) {
        display->Present();
        display->RestoreBackFromWork();
    }
}

// Prepares the back buffer but neither draws sprites nor presents; that is left to the next
// composed frame.
void CGameState::FinishRedraw()
{
    CDisplay* display = GetDisplay(g_EngineCore);
    if (!display)
        return;
    display->RestoreBackFromWork();
    if (CObjectMgr* objects = GetObjectMgr(g_EngineCore))
        objects->Update(display->GetBack(), display->GetWork());
}

void CGameState::WipeIn(int ms)
{
    if (CDisplay* display = ComposeFrame(true)) {
        // The wipe takes the place of Present here; the frame is stepped and cleaned up in the
        // same way.
        DoScreenWipe(ms);
        display->RestoreBackFromWork();
    }
}

void CGameState::ShowRedrawn()
{
    Redraw(false);
    // A box is only redrawn here, while a screen is also brought to the display.
    if (!IsBoxState(GetId()))
        Repaint();
}

void CGameState::ShowAfterBox()
{
    // The closing box has had this screen draw itself back already.
    if (!g_BoxParams.m_bCrossFade)
        Repaint();
}

bool CGameState::RecreateImageSets()
{
    // A call that arrives while another is still at work returns at once and reports success.
    if (m_bRecreating)
        return true;
    m_bRecreating = true;
    bool ok = true;
    CRezDir* folder = FindSubFolder("IMAGES");
    CImageSetMgr* sets = ImageSets();
    if (m_pFolder && !(GetP3() & GSF_KEEP_RESOURCES_UNLOADED)) {
        if (!folder) {
            DebugPrintf("Image folder does not exist for %s state\n", GetStateName());
        } else if (sets) {
            int count = sets->RestoreAll(folder, GetStateName(), kSeparator);
            // Only a negative count makes the call fail. A missing image folder is logged but
            // still returns true, since a state may have no images of its own.
            if (count < 0) {
                DebugPrintf("Unable to recreate %s image sets after screen change\n", GetStateName());
                ok = false;
            } else {
                DebugPrintf("%i %s image sets recreated due to screen change\n", count, GetStateName());
            }
        }
    }
    // Each path after the guard must reach this line; a return added above it would turn all later
    // calls into no-ops.
    m_bRecreating = false;
    return ok;
}

// Reports success even when there was no folder or manager and nothing was reloaded.
bool CGameState::RestoreImageSets()
{
    CRezDir* folder = FindSubFolder("IMAGES");
    CImageSetMgr* sets = ImageSets();
    if (folder && sets)
        sets->ReloadAll(folder, GetStateName(), kSeparator);
    return true;
}

// The base has no picture of its own to draw; ShowRedrawn calls this with false and ignores the
// result.
bool CGameState::Redraw(bool)
{
    return true;
}
