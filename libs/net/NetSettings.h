// Where the game's online services live: one server (a domain suffix for
// the rotating host names, or "https://suffix" for a secure service) and one
// servlet path per service, plus an optional host override that sends every
// request to one address and port. The shell feeds these from the build
// keys; the defaults point at names that resolve to this machine only, so a
// build without servers never talks to anyone else.
#pragma once
#include <functional>
#include <string>

enum ENetService {
    NET_SERVICE_LEADERBOARD,
    NET_SERVICE_RACING,
    NET_SERVICE_PICTURES,
    NET_SERVICE_PACKS,
    NET_SERVICE_DICTIONARY,
    NET_SERVICE_WORDS,
    NET_SERVICE_COUNT
};

// The build key of each service's server and path: "<NAME>_SERVER" and
// "<NAME>_PATH", NAME being LEADERBOARD, RACING, PICTURES, PACKS, DICTIONARY
// or WORDS; "NET_SERVER_SUFFIX" is the server of every service without its
// own; "NET_HOST_OVERRIDE" is "address:port".
const char* GetNetServiceKeyName(ENetService eService);

const char* GetNetServer(ENetService eService);
const char* GetNetServicePath(ENetService eService);
void SetNetServer(ENetService eService, const char* sServer);
void SetNetServicePath(ENetService eService, const char* sPath);
// Back to the built-in servers and paths, with no override.
void ResetNetSettings();

// Reads every key above through lookup (true when the key has a value) and
// applies the host override to the internet layer.
void LoadNetSettings(const std::function<bool(const char* sKey, std::string* pValue)>& lookup);
class CZubInfo;
// The same over the "BUILD" record of the info files (build.zuf).
void LoadNetSettingsFromInfo(const CZubInfo& info);
// Sends every host to address:port ("" for none); false for a bad value.
bool SetNetHostOverride(const char* sAddressAndPort);
