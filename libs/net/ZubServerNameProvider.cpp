// Fixed and rotating host names.
#include "libs/net/ZubServerNameProvider.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "libs/core/Random.h"

namespace {

std::mutex g_RotationLock;
// One generator serves all rotators, so each use of it holds g_RotationLock. Seeding from the
// clock makes the first server differ between runs.
CRandom g_RotationRandom(static_cast<uint32_t>(std::time(nullptr)));

int DrawServer()
{
    std::lock_guard<std::mutex> guard(g_RotationLock);
    // Maps a draw to 1 to 12: a draw of 25 leaves 1 after the division and gives server 2.
    return g_RotationRandom.Next() % CZubServerNameRotator::kServers + 1;
}

// Reads one run of digits from *p on, leaving p after it; 0 when none.
int NextNumber(const char*& p)
{
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    int value = 0;
    bool any = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // Digits stop counting once the value has six of them, which keeps it from overflowing,
        // but they are still consumed: "12345678" reads as 123456.
        if (value < 100000)
            value = value * 10 + (*p - '0');
        any = true;
        ++p;
    }
    return any ? value : 0;
}

}  // namespace

void SeedHostRotation(uint32_t nSeed)
{
    std::lock_guard<std::mutex> guard(g_RotationLock);
    g_RotationRandom.Seed(nSeed);
}

void ParseRotatedHost(const char* sHost, int* pnTry, int* pnServer)
{
    *pnTry = *pnServer = 0;
    if (!sHost)
        return;
    const char* p = sHost;
    *pnTry = NextNumber(p);
    *pnServer = NextNumber(p);
}

bool CZubServerNameFixed::Init(const char* sName)
{
    if (!sName || !*sName)
        return false;
    m_sName = sName;
    return true;
}

bool CZubServerNameRotator::Init(const char* sName)
{
    if (!sName || !*sName)
        return false;
    m_sName = sName;
    // Each Init draws a new starting server and forgets the good and bad hosts of the earlier
    // name.
    m_nServer = DrawServer();
    m_sLastBad.clear();
    m_sLastGood.clear();
    m_nGoodServer = m_nGoodTry = m_nBadServer = m_nBadTry = 0;
    m_bInitialized = true;
    return true;
}

void CZubServerNameRotator::Term()
{
    m_bInitialized = false;
    m_sName.clear();
}

const char* CZubServerNameRotator::Build(int nServer, int nTry)
{
    if (nServer < 1 || nServer > kServers || nTry < 1 || nTry > kTries)
        return nullptr;
    char prefix[32];
    std::snprintf(prefix, sizeof(prefix), "try%i.srv%i.", nTry, nServer);
    // The returned pointer refers to m_sBuilt and holds only until the next Build, so callers that
    // keep a host must copy it.
    m_sBuilt = prefix + m_sName;
    return m_sBuilt.c_str();
}

int CZubServerNameRotator::LowestFreeTry(int nExclude1, int nExclude2, int nExclude3)
{
    // With tries 1, 2 and 3 all excluded the result is 4, above kTries, which GetHost takes as the
    // sign to leave the server. An exclusion of 0 matches nothing.
    int t = 1;
    while (t == nExclude1 || t == nExclude2 || t == nExclude3)
        ++t;
    return t;
}

const char* CZubServerNameRotator::GetHost(const char* sCurrentHost, const char* sPreviousHost)
{
    if (!m_bInitialized)
        return nullptr;
    bool haveGood = !m_sLastGood.empty();
    if (!sCurrentHost) {
        if (haveGood)
            return m_sLastGood.c_str();
        const char* name = Build(m_nServer, 1);
        // Skipping five characters drops "try1." and compares the servers alone. If the last
        // failure was "try3.srv4.x" and the name built is "try1.srv4.x", the rotation moves to
        // server 5.
        if (name && m_sBuilt.size() > 5 && m_sLastBad.size() > 5 &&
            std::strcmp(name + 5, m_sLastBad.c_str() + 5) == 0) {
            NextServer();
            name = Build(m_nServer, 1);
        }
        return name;
    }
    int currentTry = 0, currentServer = 0;
    ParseRotatedHost(sCurrentHost, &currentTry, &currentServer);
    if (!sPreviousHost) {
        if (haveGood && m_sLastGood != sCurrentHost)
            return m_sLastGood.c_str();
        int server = currentServer ? currentServer : m_nServer;
        // The failed try counts only on its own server. After try 1 on server 4, with try 2 there
        // known as bad, the second attempt uses try 3.
        int badTry = m_nBadServer == server ? m_nBadTry : 0;
        return Build(server, LowestFreeTry(currentTry, badTry, 0));
    }
    if (haveGood && m_sLastGood != sCurrentHost && m_sLastGood != sPreviousHost)
        return m_sLastGood.c_str();
    int previousTry = 0, previousServer = 0;
    ParseRotatedHost(sPreviousHost, &previousTry, &previousServer);
    int server = previousServer ? previousServer : m_nServer;
    int badTry = m_nBadServer == server ? m_nBadTry : 0;
    int t = LowestFreeTry(currentTry, previousTry, badTry);
    if (t > kTries) {
        // The rotation advances only if it still stands on the exhausted server. Requests for one
        // name share this object, so another may have moved it on already; its server is then used
        // as it is.
        if (server == m_nServer)
            NextServer();
        server = m_nServer;
        t = 1;
    }
    return Build(server, t);
}

void CZubServerNameRotator::OnSuccess(const char* sHost)
{
    if (!sHost)
        return;
    m_sLastGood = sHost;
    ParseRotatedHost(sHost, &m_nGoodTry, &m_nGoodServer);
    // A host that works again is no longer remembered as bad. The comparison uses the parsed
    // numbers, not the text.
    if (m_nBadServer == m_nGoodServer && m_nBadTry == m_nGoodTry) {
        m_sLastBad.clear();
        m_nBadServer = m_nBadTry = 0;
    }
}

void CZubServerNameRotator::OnFailure(const char* sHost)
{
    if (!sHost)
        return;
    m_sLastBad = sHost;
    ParseRotatedHost(sHost, &m_nBadTry, &m_nBadServer);
    // When the remembered good host itself fails it is forgotten; GetHost would otherwise keep
    // offering it first.
    if (m_nGoodServer == m_nBadServer && m_nGoodTry == m_nBadTry) {
        m_sLastGood.clear();
        m_nGoodServer = m_nGoodTry = 0;
    }
}
