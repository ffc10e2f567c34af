// The pack-creation screen (state CREATE): the player's picture packs listed
// on the left with their on/off boxes, the selected pack's current photo on
// the right with buttons to page through, add and remove photos, and
// buttons to make, delete and share packs and to go back to the title.
// Photos come through the add-picture dialog; pack work is the pack
// manager's. Depends on the pack manager, the boxes and the share chain's
// states, opened by their ids.
#pragma once
#include <cstdint>

#include "game/screens/AddPictureDialog.h"
#include "game/screens/MenuScreen.h"

class CPictureMgr;
class CZubGuiMgr;

enum ECreateCommand : uint32_t {
    CMD_CREATE_UP = 44025,
    CMD_CREATE_DOWN = 44026,
    CMD_CREATE_NEW_PACK = 44027,
    CMD_CREATE_FINISHED = 44028,
    CMD_CREATE_DELETE_PACK = 44029,
    CMD_CREATE_SHARE = 44030,
    CMD_CREATE_NEXT_PHOTO = 43094,
    CMD_CREATE_REMOVE_PHOTO = 43095,
    CMD_CREATE_PREV_PHOTO = 43096,
    CMD_CREATE_ADD_PHOTO = 43100,
    // Answers of the share chain's boxes.
    CMD_CREATE_SHARE_SENT = 44033,
    CMD_CREATE_SUBMIT_DONE = 44039,
    CMD_CREATE_SUBMIT_FAILED = 44040,
    // Contexts of the screen's questions.
    BOX_CONTEXT_REMOVE_PACK = 43145,
    BOX_CONTEXT_REMOVE_PHOTO = 43146,
};

// What the page's buttons depend on: the list, and the selected pack's
// pictures (slots -1 when it has none).
struct SCreatePage {
    int packs = 0;
    int visibleRows = 6;
    int firstRow = 0;
    bool selected = false;
    int pictures = 0;
    int current = -1;
    int firstSlot = -1;
    int lastSlot = -1;
};

struct SCreateButtons {
    bool addPhoto, removePhoto, prevPhoto, nextPhoto, share, deletePack, up, down;
};

SCreateButtons GetCreateButtons(const SCreatePage& page);

class CCreateState : public CMenuScreen {
public:
    static constexpr int kListX = 203;
    static constexpr int kListY = 325;
    static constexpr int kListRows = 6;

    CCreateState();

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Reset() override;
    bool Resume(int) override;
    bool Update() override;
    bool Redraw(bool fullRepaint) override;
    bool RecreateImageSets() override;
    bool RestoreImageSets() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnMouseMove(WPARAM keys, int x, int y) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnLButtonUp(WPARAM keys, int x, int y) override;

    static CZubGuiMgr& Controls();

private:
    // What the chosen path is for once the add-picture dialog has one.
    enum class EPathUse { None, NewPack, AddPhoto };

    void CreateControls();
    void Settle();
    // After any change of selection or photo.
    void RefreshPage();
    void UpdateButtons();
    bool LoadPhoto();
    void DrawPhotoFrame();
    void DrawLabel();
    void AskForPicture(EPathUse use);
    void PollAddPicture();
    void UsePicturePath();
    void CreatePackFromPath();
    void AddPhotoFromPath();
    void AskToRemove(LPARAM context, const char* textKey);
    void OnBoxClosed(LPARAM context);
    void OnRowCheckBox(int row, bool on);
    void MovePhoto(bool forward);
    void Select(int index);
    void OpenBoxState(int stateId);

    bool m_bIgnoreClick = false;
    bool m_bPhotoShown = false;
    EPathUse m_ePathUse = EPathUse::None;
    // While its chooser is up the screen runs on and takes no input.
    CAddPictureDialog m_AddPicture;
};

// The selected pack, null when there is none.
CPictureMgr* GetSelectedPack();
