// The picture-list download box (state 23): once a run, when a new game
// starts, it asks whether to fetch new pictures (or starts at once with
// "always download"), asks the picture server for the list of pictures after
// the newest one installed, fetches each listed picture into the picture
// database, runs the dictionary update and closes. A list that cannot be had
// shows the error frame. Every picture is checked by the picture database
// before it is stored; nothing the server sends can cost an installed
// picture. Depends on the picture library, the dictionary update and libs/net.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/PictureList.h"
#include "game/screens/WorkingSpinner.h"
#include "game/shell/MessageBoxState.h"

class CZubHTTPPost;
class CZubServerPost;
struct CZubServerRequest;

enum EDownloadCommand {
    CMD_DOWNLOAD_ALWAYS_OFF = 42195,
    CMD_DOWNLOAD_ALWAYS_ON = 42196,
    CMD_DOWNLOAD_NEVER_OFF = 42197,
    CMD_DOWNLOAD_NEVER_ON = 42198,
};

enum EDownloadStep {
    DOWNLOAD_ASK = 1,
    DOWNLOAD_LIST = 2,
    DOWNLOAD_PICTURES = 3,
    DOWNLOAD_WORDS = 4,
    DOWNLOAD_ERROR = 5,
    DOWNLOAD_CLOSING = 7,
};

class CDownloadState : public CMessageBoxState {
public:
    static constexpr size_t kReplySize = 25344;
    static constexpr size_t kPictureSize = 102400;
    static constexpr int kQuestionFrame = 21;
    static constexpr int kErrorFrame = 23;
    static constexpr int kWorkingFrame = 2;
    static constexpr uint64_t kCloseDelayMs = 1500;
    static constexpr uint64_t kPictureStepMs = 60000;
    static constexpr int kMaxFailuresInARow = 6;

    CDownloadState();
    ~CDownloadState() override;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool Redraw(bool fullRepaint) override;
    bool CreateControls() override;
    bool DrawBox(bool redraw) override;

    int GetStep() const { return m_nStep; }
    const std::vector<CPictureListEntry>& GetEntries() const { return m_Entries; }
    int GetPicturesAdded() const { return m_nAdded; }

private:
    void EnterStep(int step);
    void StartGetImageList();
    void UpdateGetImageList();
    bool PostImageList();
    void ParseImageList(size_t received);
    void UpdateDownloadImages();
    void StartGet();
    void TakeFinishedGet();
    void AddDownloadedPicture(const CPictureListEntry& entry);
    void EndPictureStep();
    void StartWordUpdate();
    void UpdateWordUpdate();
    void ShowResult(const char* frameSet, int frame);
    void Close(bool withDelay);
    void Fail();
    void DrawCount();
    void EndQueue();
    void EndGet();
    void WriteTable();
    void SetCheck(uint32_t id, bool on);

    int m_nStep = DOWNLOAD_CLOSING;
    uint64_t m_nStepStartMs = 0;
    int64_t m_nThisTime = 0;
    bool m_bCloseDelay = false;
    bool m_bCloseAtOnce = false;
    bool m_bClosing = false;
    int m_nIndex = 0;
    int m_nAdded = 0;
    int m_nFailures = 0;
    bool m_bTableDirty = false;
    CWorkingSpinner m_Spinner;
    std::vector<CPictureListEntry> m_Entries;
    std::vector<char> m_Reply;
    std::vector<char> m_Picture;
    std::unique_ptr<CZubServerPost> m_pQueue;
    CZubServerRequest* m_pRequest = nullptr;
    std::unique_ptr<CZubHTTPPost> m_pGet;
};
