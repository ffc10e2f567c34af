// The pack download box (state GETPACK): with the claim ticket the player
// typed, it asks the pack server for the ticket's pack files, fetches each
// one, unscrambles it and gives it to the pack manager, whose checks decide
// whether it is installed. It closes by itself and posts 44041 when a pack
// was added or was installed already, else 44042. Depends on the request queue and the pack manager.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/PackServer.h"
#include "game/screens/WorkingBox.h"

class CZubServerPost;
class CZubHTTPPost;
struct CZubServerRequest;

class CGetPackState : public CWorkingBox {
public:
    enum EStep { STEP_LIST = 2, STEP_PACKS = 3, STEP_FINISHED = 5 };
    static constexpr int64_t kDownloadsMs = 60000;

    CGetPackState();
    ~CGetPackState() override;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool DrawBox(bool redraw) override;

    int GetStep() const { return m_nStep; }
    int GetPacksAdded() const { return m_nPacksAdded; }

protected:
    bool IsWorking() const override { return m_nStep != STEP_FINISHED; }

private:
    void SetStep(int step);
    void Finish() { SetStep(STEP_FINISHED); }
    void StartGetPackList();
    void UpdateGetPackList();
    void ParsePackList(bool answered);
    void UpdateDownloadPacks();
    bool StartDownload(int64_t timeOutSeconds);
    bool TakeDownload();
    void EndDownload();
    void EndListQueue();
    void DrawCount();

    int m_nStep = STEP_LIST;
    uint64_t m_nStepTime = 0;
    uint64_t m_nListStartTime = 0;
    int64_t m_nRequestTime = 0;
    size_t m_nEntry = 0;
    int m_nFailures = 0;
    int m_nPacksAdded = 0;
    std::vector<SPackListEntry> m_Entries;
    std::unique_ptr<CZubServerPost> m_pQueue;
    CZubServerRequest* m_pRequest = nullptr;
    std::vector<char> m_Reply;
    std::unique_ptr<CZubHTTPPost> m_pGet;
    std::vector<char> m_Download;
};

// Opens the box when none is up.
bool ShowGetPack(bool dim);
// After the claim-ticket box: the download, when a ticket was entered.
bool ShowGetPackIfTicket(bool dim);
// Whether the last download added a pack, and the name of the pack added.
bool WasPackAdded();
const std::string& GetAddedPackName();
// The box that says which pack arrived, or that it was here already
// (command 44041).
bool ShowPackReceived(bool dim);
