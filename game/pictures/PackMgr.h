// The player's picture packs: up to 99 small picture files of their own
// photos in the data folder, loaded at start-up, created, extended, received
// and removed here, with random pictures served across the switched-on packs
// and the pack list of the pack-creation screen drawn and hit-tested here.
// Depends on the picture manager, the photo pipeline, the shuffle bag, the
// screen's pictures and texts and the controls of libs/gui.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/pictures/PictureMgr.h"
#include "platform/win32/Win32Types.h"

class CZubGuiMgr;

class CPackMgr {
public:
    static constexpr int kMaxPacks = 99;
    static constexpr int kPictureWidth = 320;
    static constexpr int kPictureHeight = 240;
    // Row k's check box, and what it posts when switched on or off.
    static constexpr uint32_t kRowCheckBoxId = 34500;
    static constexpr uint32_t kRowOnCommand = 34600;
    static constexpr uint32_t kRowOffCommand = 34700;

    CPackMgr() { Reset(); }
    CPackMgr(const CPackMgr&) = delete;
    CPackMgr& operator=(const CPackMgr&) = delete;

    // Term, then enabled with the list at its first row.
    void Init();
    // No packs, no list, nothing selected, not enabled.
    void Reset();
    // Stores every pack's table (use counts, switched on or off), then drops them.
    void Term();

    // Every "*.tlp" file of the folder (any case), in name order; files that
    // do not load as packs are skipped and left alone.
    int AddPacksFromFolder(const std::string& folder);
    CPictureMgr* AddPackFromFile(const std::string& path);
    // What became of a pack received from the pack server: refused, added
    // as a new pack, put in the place of the installed copy it holds whole,
    // its new pictures added to an installed copy, added beside copies with
    // no room for them, or nothing new.
    enum class EReceipt { Refused, Added, Updated, Extended, AddedBeside, InstalledAlready };
    // A pack received from the pack server: the header's total size must be
    // the buffer's; stored as a new file with its use counts cleared. A pack
    // keeps its unique name when its sender adds or removes pictures, so one
    // with an installed pack's unique name is that pack again, and no
    // picture the player holds is ever dropped for it: bringing no picture
    // the installed copies lack it is installed already (null); holding
    // every picture of the one copy it replaces it in its place, its file
    // and its switch kept, each picture the two share keeping its use count;
    // else its new pictures join a copy with room for them, or it is added
    // beside. *name is the name of the pack that holds the pictures now.
    CPictureMgr* AddPackFromMem(const uint8_t* bytes, size_t size, std::string* name,
                                EReceipt* receipt = nullptr);
    // A new pack file holding the one photo; nothing stays when that fails.
    CPictureMgr* CreatePack(const std::string& packName, const std::string& photoPath);
    // Fits the photo to 320 by 240, stores it as JPEG and rewrites the table;
    // a failure leaves the pack and its file as they were.
    bool AddPicture(CPictureMgr* pack, const std::string& photoPath);
    // Deletes the pack's file and drops it from the list.
    bool RemovePack(int index);
    // Removes the pack's current photo and compacts its file; when the file
    // cannot be written the photo stays, in the pack and in its file.
    bool RemoveCurrentPicture(CPictureMgr* pack);

    // The pack list: its row check boxes go into controls (may be null),
    // the row centres are (x, y - 174 + 70 k), nothing is selected.
    void InitList(CZubGuiMgr* controls, int x, int y, int visibleRows);
    // The screen rectangles of the rows shown now, by pack index.
    void LayOutRows();
    // Draws the list when it changed since it was last drawn.
    void UpdateList();
    // The rows shown from the first visible row on: check box, thumbnail,
    // frame, name with picture count, number and the selection's mark.
    void DrawList();
    int GetVisibleRows() const { return m_nVisibleRows; }
    void SetFirstVisibleRow(int row) { m_nFirstRow = row < 0 ? 0 : row, m_bDirty = true; }
    bool GetRowRect(int index, RECT& rect) const;
    int HitTestList(int x, int y);
    void ScrollToSelection();

    // Walking the valid pictures of the switched-on packs.
    CPicture* NextPicture(int& pack, int& slot);
    CPicture* GetPictureAt(int n);
    int GetPictureCount();
    uint32_t GetLowestUseCount();
    // A round of random pictures: as many picks as there are pictures now.
    void BeginRandomPictures();
    // A least-used 320 by 240 picture of the switched-on packs not picked in
    // this round; null when the round is over or none fits.
    CPicture* GetRandomPicture();
    // Decodes a picture of a switched-on pack for the puzzle: false unless it
    // really is 320 by 240.
    bool LoadPlayablePicture(CPicture* picture, CxImage& image);
    bool GetPackFileOfPicture(const CPicture* picture, std::string& path) const;
    bool GetPackUniqueNameOfPicture(const CPicture* picture, std::string& name) const;
    void CapUseCounts();

    int GetPackCount() const { return m_nPacks; }
    CPictureMgr* GetPack(int index) const { return index >= 0 && index < m_nPacks ? m_apPacks[index].get() : nullptr; }
    int GetSelection() const { return m_nSelection; }
    void SetSelection(int index) { m_nSelection = index >= 0 && index < m_nPacks ? index : -1; }
    int GetFirstVisibleRow() const { return m_nFirstRow; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsListDirty() const { return m_bDirty; }
    void SetListDirty(bool bDirty) { m_bDirty = bDirty; }
    // Where a row centred at (x, y) writes its pack's name: inside the
    // selected row's ring with room to spare, a long name cut to fit.
    static RECT GetRowNameRect(int x, int y);

private:
    CPictureMgr* Append(std::unique_ptr<CPictureMgr> pack);
    // One picture's encoded bytes, as a picture file stores them.
    struct SEncodedPicture {
        uint32_t m_nType;
        uint32_t m_nSize;
        const uint8_t* m_pBytes;
    };
    // A received pack stored as a new pack file and listed.
    CPictureMgr* AppendReceived(std::unique_ptr<CPictureMgr> pack, const uint8_t* bytes, size_t size, EReceipt how,
                                EReceipt& receipt);
    // The indexes of the installed packs with the received pack's unique name.
    std::vector<int> FindInstalledCopies(const CPictureMgr& received) const;
    // A received pack the player holds already as the installed copies.
    CPictureMgr* TakeKnownPack(const std::vector<int>& copies, std::unique_ptr<CPictureMgr> received,
                               const uint8_t* bytes, size_t size, std::string* name, EReceipt& receipt);
    // The received pack takes the place of the installed one at index; match
    // pairs each received slot with the installed slot of the same picture.
    CPictureMgr* ReplacePack(int index, std::unique_ptr<CPictureMgr> received, const uint8_t* bytes, size_t size,
                             const std::vector<int>& match);
    // Appends the pictures to the pack's file and stores its table; anything
    // that fails leaves the pack and its table as they were.
    bool AddPictures(CPictureMgr& pack, const std::vector<SEncodedPicture>& pictures);
    CPictureMgr* PackOfPicture(const CPicture* picture) const;
    uint32_t LowestUseCount(bool bPlayableOnly);
    void DrawRow(int index, int row, int x, int y);
    void ShowRowCheckBox(int index, int row, int x, int y);

    int m_nPacks = 0;
    std::array<std::unique_ptr<CPictureMgr>, kMaxPacks> m_apPacks;
    std::array<RECT, kMaxPacks> m_aRowRects{};
    std::array<bool, kMaxPacks> m_abRowShown{};
    bool m_bEnabled = false;
    int m_nListX = 0;
    int m_nListY = 0;
    int m_nVisibleRows = 0;
    int m_nFirstRow = 0;
    bool m_bDirty = false;
    CZubGuiMgr* m_pControls = nullptr;
    int m_nSelection = -1;
    int m_nWalkPack = 0;
    int m_nWalkSlot = 0;
    int m_nRoundSize = 0;
    int m_nRoundPicks = 0;
};

extern CPackMgr g_PackMgr;
