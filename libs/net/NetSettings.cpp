// The services' servers and paths, and the host override.
#include "libs/net/NetSettings.h"

#include <cstdlib>
#include <mutex>

#include "libs/rez/ZubInfo.h"
#include "platform/wininet/WinINet.h"

namespace {

// Keeps a server and a path for each service in a table indexed by ENetService, where an empty
// string means the built-in default. The getters and setters reach an entry through Find while
// holding g_SettingsLock. LoadNetSettings fills the table from any key lookup, and
// LoadNetSettingsFromInfo gives it one that reads an info record. The host override is not stored
// here but handed straight to the internet layer.
constexpr const char kDefaultSuffix[] = "tavelore.localhost";

struct SService {
    const char* m_sKey;
    const char* m_sDefaultPath;
    std::string m_sServer;
    std::string m_sPath;
};

std::mutex g_SettingsLock;
// The rows must stay in the order of ENetService, because the enum value is the index.
SService g_aServices[NET_SERVICE_COUNT] = {
    {"LEADERBOARD", "/ZubLeaderBoard1Servlet/ZubLeaderBoard1Servlet", {}, {}},
    {"RACING", "/ZubTaveloreRacingServlet/ZubTaveloreRacingServlet", {}, {}},
    {"PICTURES", "ZubTaveloreServlet/ZubTaveloreServlet", {}, {}},
    {"PACKS", "/ZubTavelorePicturePackMgrServlet/ZubTavelorePicturePackMgrServlet", {}, {}},
    {"DICTIONARY", "/ZubTaveloreServlet/ZubTaveloreServlet", {}, {}},
    {"WORDS", "/ZubLemmatrapServlet/ZubLemmatrapServlet", {}, {}},
};

SService* Find(ENetService eService)
{
    // NET_SERVICE_COUNT itself is out of range and gives null like any other bad value; the
    // getters turn that into "" and the setters ignore it.
    return eService >= 0 && eService < NET_SERVICE_COUNT ? &g_aServices[eService] : nullptr;
}

}  // namespace

const char* GetNetServiceKeyName(ENetService eService)
{
    // No lock is needed, since the key names are never changed after start-up.
    SService* service = Find(eService);
    return service ? service->m_sKey : "";
}

const char* GetNetServer(ENetService eService)
{
    std::lock_guard<std::mutex> guard(g_SettingsLock);
    SService* service = Find(eService);
    if (!service)
        return "";
    // The pointer leads into the table's own string, so it is good only until this service's
    // server is set again.
    return service->m_sServer.empty() ? kDefaultSuffix : service->m_sServer.c_str();
}

const char* GetNetServicePath(ENetService eService)
{
    std::lock_guard<std::mutex> guard(g_SettingsLock);
    SService* service = Find(eService);
    if (!service)
        return "";
    return service->m_sPath.empty() ? service->m_sDefaultPath : service->m_sPath.c_str();
}

void SetNetServer(ENetService eService, const char* sServer)
{
    std::lock_guard<std::mutex> guard(g_SettingsLock);
    if (SService* service = Find(eService))
        service->m_sServer = sServer ? sServer : "";
}

void SetNetServicePath(ENetService eService, const char* sPath)
{
    std::lock_guard<std::mutex> guard(g_SettingsLock);
    if (SService* service = Find(eService))
        service->m_sPath = sPath ? sPath : "";
}

void ResetNetSettings()
{
    // The setters take the lock themselves. Holding it around this loop would lock the same
    // non-recursive mutex twice.
    for (int i = 0; i < NET_SERVICE_COUNT; ++i) {
        SetNetServer(static_cast<ENetService>(i), nullptr);
        SetNetServicePath(static_cast<ENetService>(i), nullptr);
    }
    SetNetHostOverride("");
}

bool SetNetHostOverride(const char* sAddressAndPort)
{
    std::string value = sAddressAndPort ? sAddressAndPort : "";
    if (value.empty()) {
        InternetSetHostOverride(nullptr, 0);
        return true;
    }
    // The last colon separates the port, so an address may hold colons itself: "::1:8080" splits
    // into "::1" and 8080.
    size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    char* end = nullptr;
    long port = std::strtol(value.c_str() + colon + 1, &end, 10);
    // The whole rest must be a number: "80x" stops at 'x', and an empty port reads as 0 and fails
    // the range test. A refused value leaves the earlier override in force.
    if (!end || *end || port < 1 || port > 65535)
        return false;
    InternetSetHostOverride(value.substr(0, colon).c_str(), static_cast<int>(port));
    return true;
}

void LoadNetSettings(const std::function<bool(const char* sKey, std::string* pValue)>& lookup)
{
    std::string suffix;
    bool haveSuffix = lookup("NET_SERVER_SUFFIX", &suffix) && !suffix.empty();
    for (int i = 0; i < NET_SERVICE_COUNT; ++i) {
        auto service = static_cast<ENetService>(i);
        std::string key = GetNetServiceKeyName(service);
        std::string value;
        // A service's own key wins over the shared suffix. With neither, the server set before
        // stays, so loading does not reset anything by itself.
        if (lookup((key + "_SERVER").c_str(), &value) && !value.empty())
            SetNetServer(service, value.c_str());
        else if (haveSuffix)
            SetNetServer(service, suffix.c_str());
        if (lookup((key + "_PATH").c_str(), &value) && !value.empty())
            SetNetServicePath(service, value.c_str());
    }
    std::string hostOverride;
    // A key that is present but empty clears the override, while an absent key leaves it alone.
    if (lookup("NET_HOST_OVERRIDE", &hostOverride))
        SetNetHostOverride(hostOverride.c_str());
}

void LoadNetSettingsFromInfo(const CZubInfo& info)
{
    // The lambda holds info by reference, which is enough because LoadNetSettings calls it only
    // before returning.
    LoadNetSettings([&info](const char* sKey, std::string* pValue) {
        const char* value = info.GetString("BUILD", nullptr, nullptr, sKey, nullptr, true);
        if (!value)
            return false;
        *pValue = value;
        return true;
    });
}
