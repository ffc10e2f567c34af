// Host names for a request queue's attempts: a fixed name, or rotating names
// "try<t>.srv<s>.<suffix>" (tries 1 to 3 on servers 1 to 12) that remember
// the last good and the last bad host, so attempts spread over the servers.
// The rotation draws its first server from a generator of its own, never the
// game's.
#pragma once
#include <cstdint>
#include <string>

class CZubServerNameProvider {
public:
    enum Kind { kFixed = 1, kRotating = 2 };
    virtual ~CZubServerNameProvider() = default;
    virtual bool Init(const char* sName) = 0;
    virtual void Term() = 0;
    // A host for the next attempt, given the hosts of the last two attempts
    // (null when there were none); null when there is none.
    virtual const char* GetHost(const char* sCurrentHost, const char* sPreviousHost) = 0;
    virtual void OnSuccess(const char* sHost) = 0;
    virtual void OnFailure(const char* sHost) = 0;
    virtual Kind GetKind() const = 0;
    const std::string& GetName() const { return m_sName; }

protected:
    std::string m_sName;
};

class CZubServerNameFixed : public CZubServerNameProvider {
public:
    bool Init(const char* sName) override;
    void Term() override { m_sName.clear(); }
    const char* GetHost(const char*, const char*) override { return m_sName.empty() ? nullptr : m_sName.c_str(); }
    void OnSuccess(const char*) override {}
    void OnFailure(const char*) override {}
    Kind GetKind() const override { return kFixed; }
};

class CZubServerNameRotator : public CZubServerNameProvider {
public:
    static constexpr int kServers = 12;
    static constexpr int kTries = 3;

    bool Init(const char* sName) override;
    void Term() override;
    const char* GetHost(const char* sCurrentHost, const char* sPreviousHost) override;
    void OnSuccess(const char* sHost) override;
    void OnFailure(const char* sHost) override;
    Kind GetKind() const override { return kRotating; }
    int GetCurrentServer() const { return m_nServer; }

private:
    const char* Build(int nServer, int nTry);
    void NextServer() { m_nServer = m_nServer % kServers + 1; }
    // The lowest try from 1 that none of the excluded ones takes.
    static int LowestFreeTry(int nExclude1, int nExclude2, int nExclude3);

    int m_nServer = 1;
    std::string m_sBuilt;
    std::string m_sLastBad, m_sLastGood;
    int m_nGoodServer = 0, m_nGoodTry = 0;
    int m_nBadServer = 0, m_nBadTry = 0;
    bool m_bInitialized = false;
};

// Reads the try (first run of digits) and the server (the next run) of a
// host name; 0 for what is missing.
void ParseRotatedHost(const char* sHost, int* pnTry, int* pnServer);
// Reseeds the rotation's own generator (tests make the first server known).
void SeedHostRotation(uint32_t nSeed);
