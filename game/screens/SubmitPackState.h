// The pack submission box (state SUBMITPACK): sends the pack selected in the
// pack manager (the one chosen on the pack-creation screen), with the share
// form's sender and recipients, to the pack server, and posts 44039 when the
// answer holds a claim ticket, a download link and a text for the
// clipboard, which the shared-pack box then shows, or 44040 when it fails
// (a pack too big to send says so through WasSubmitTooBig). Cancel while it
// runs closes the box without a command. Depends on the request queue.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/PackServer.h"
#include "game/screens/WorkingBox.h"

struct CZubServerRequest;

enum ESubmitCommand { CMD_SUBMIT_DONE = 44039, CMD_SUBMIT_FAILED = 44040 };

class CSubmitPackState : public CWorkingBox {
public:
    static constexpr int kTimeOutSeconds = 3600;

    ~CSubmitPackState() override;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;

    bool IsRunning() const { return m_bRunning; }

protected:
    bool IsWorking() const override { return m_bBusy; }
    bool IsClosing() const override { return m_bClosing; }

private:
    bool BeginSubmitPack();
    void UpdateSubmitPack();
    void CancelSubmit();
    void SetFailed();
    void CloseWithResult(int command);

    bool m_bBusy = false;
    bool m_bRunning = false;
    bool m_bFailed = false;
    bool m_bClosing = false;
    CZubServerRequest* m_pRequest = nullptr;
    uint64_t m_nStartTime = 0;
    int m_nLastCommand = 0;
    std::vector<char> m_Reply;
};

bool ShowSubmitPack(bool dim);
// What the last submission left: whether its pack was too big to send, and
// the claim ticket, download link and clipboard text of its answer.
bool WasSubmitTooBig();
const SSubmitAnswer& GetSubmitAnswer();
