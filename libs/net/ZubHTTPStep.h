// The seven steps of a CZubHTTPPost and their list. Each step either
// completes at once (and advances the list itself, so one poll can run
// several steps) or leaves a waiting status and checks its notice record on
// later polls.
#pragma once

class CZubHTTPPost;
class CZubHTTPStepList;

class CZubHTTPStep {
public:
    CZubHTTPStep(CZubHTTPStepList& list, CZubHTTPPost& post) : m_List(list), m_Post(post) {}
    virtual ~CZubHTTPStep() = default;
    virtual void Begin() = 0;
    virtual void Poll() {}
    virtual void End() {}

protected:
    // After a call that may complete later: advance, wait with nWaitStatus,
    // or fail with nFailStatus and close the request.
    void AfterCall(bool bSucceeded, unsigned nWaitStatus, unsigned nFailStatus);
    // Polls for the request-complete notice of a waiting call.
    void PollCompletion(unsigned nFailStatus);

    CZubHTTPStepList& m_List;
    CZubHTTPPost& m_Post;
};

class CZubHTTPStepOpen : public CZubHTTPStep {
public:
    using CZubHTTPStep::CZubHTTPStep;
    void Begin() override;
};

class CZubHTTPStepConnect : public CZubHTTPStep {
public:
    using CZubHTTPStep::CZubHTTPStep;
    void Begin() override;
    void Poll() override;
};

class CZubHTTPStepOpenRequest : public CZubHTTPStep {
public:
    using CZubHTTPStep::CZubHTTPStep;
    void Begin() override;
    void Poll() override;
};

class CZubHTTPStepSendRequest : public CZubHTTPStep {
public:
    using CZubHTTPStep::CZubHTTPStep;
    void Begin() override;
    void Poll() override;
};

class CZubHTTPStepWrite : public CZubHTTPStep {
public:
    using CZubHTTPStep::CZubHTTPStep;
    void Begin() override;
    void Poll() override;
};

class CZubHTTPStepEndRequest : public CZubHTTPStep {
public:
    using CZubHTTPStep::CZubHTTPStep;
    void Begin() override;
    void Poll() override;
};

class CZubHTTPStepRead : public CZubHTTPStep {
public:
    using CZubHTTPStep::CZubHTTPStep;
    void Begin() override;
    void Poll() override;

private:
    void ReadCompleted(unsigned long nLength);
    void Finish(bool bTruncated);
    void CheckForMore();
    bool m_bReadPending = false;
    bool m_bCheckingForMore = false;
};

class CZubHTTPStepList {
public:
    static constexpr int kCount = 7;
    explicit CZubHTTPStepList(CZubHTTPPost* pOwner);
    ~CZubHTTPStepList();
    void Advance();
    void Poll();
    void Reset() { m_nCurrent = -1; }

private:
    int m_nCurrent = -1;
    CZubHTTPStep* m_apSteps[kCount];
    CZubHTTPPost* m_pOwner;
};
