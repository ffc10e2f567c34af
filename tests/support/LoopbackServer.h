// A small HTTP/1.1 server on 127.0.0.1 for the tests: one request per
// connection, routes by path, and fault modes that make it delay or hold the
// answer, drop the connection, answer with an error page, answer too long or
// answer garbage.
// Bodies are kept as raw bytes (never URL-decoded). RouteAllHostsHere sends
// every host name the game uses to it through the internet layer's override.
// CRefusingPort stands for a machine where no server runs.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SHttpRequest {
    std::string m_sMethod;
    std::string m_sPath;                          // without the query
    std::map<std::string, std::string> m_Headers;  // names in lower case
    std::string m_Body;                           // raw bytes
    std::string Header(const std::string& sName) const;
};

struct SHttpResponse {
    int m_nStatus = 200;
    std::string m_Body;
    std::string m_sContentType = "text/plain";
};

enum class EServerFault {
    None,
    Delay,      // wait m_nDelayMs, then answer normally
    Hold,       // wait for ReleaseHeld (however long the client takes), then answer normally
    Drop,       // close the connection without answering
    ErrorPage,  // answer 500 with an error page instead
    TooLong,    // the normal answer followed by m_nExtraBytes more
    Garbage,    // 200 with m_nExtraBytes (or 64) bytes of noise
    Truncate,   // promise the whole answer, send half, then close
};

struct SServerFault {
    EServerFault m_eKind = EServerFault::None;
    int m_nDelayMs = 0;
    size_t m_nExtraBytes = 0;
};

// The load pattern of the tests and benchmarks: every fifth request
// dropped, the one after it delayed by nDelayMs, the rest answered.
SServerFault FifthDroppedFifthDelayed(int nIndex, int nDelayMs);

class CLoopbackServer {
public:
    using Handler = std::function<SHttpResponse(const SHttpRequest&)>;
    // Chooses the fault of the n-th request (counted from 0).
    using FaultPolicy = std::function<SServerFault(const SHttpRequest&, int nIndex)>;

    CLoopbackServer() = default;
    ~CLoopbackServer();
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    bool Start();
    void Stop();
    int Port() const { return m_nPort; }
    // Every host name goes to this server (and back to none at Stop).
    void RouteAllHostsHere();

    // Exact path, with its leading '/'. Unrouted paths answer 404.
    void AddRoute(const std::string& sPath, Handler handler);
    // Answers paths starting with the prefix that no exact route takes.
    void AddPrefixRoute(const std::string& sPrefix, Handler handler);
    void SetFault(const SServerFault& fault);
    void SetFaultPolicy(FaultPolicy policy);
    // The held requests are answered, and so is every later one that the
    // fault would hold, until the next SetFault or SetFaultPolicy.
    void ReleaseHeld();

    int RequestCount() const { return m_nRequests.load(); }
    std::vector<SHttpRequest> Requests() const;
    void ClearRequests();

private:
    void AcceptLoop();
    void Serve(int nSocket);
    SHttpResponse Dispatch(const SHttpRequest& request);
    bool WaitUnlessStopping(int nMs);
    bool WaitForReleaseUnlessStopping();

    int m_nListen = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStopping{false};
    std::atomic<int> m_nRequests{0};
    std::thread m_Acceptor;
    mutable std::mutex m_Lock;
    std::condition_variable m_StopWake;
    std::vector<std::thread> m_Connections;
    std::map<std::string, Handler> m_Routes;
    std::vector<std::pair<std::string, Handler>> m_PrefixRoutes;
    FaultPolicy m_Policy;
    bool m_bReleased = false;
    std::vector<SHttpRequest> m_Log;
    bool m_bRouted = false;
};

// A port on 127.0.0.1 that refuses every connection for as long as it lives:
// bound but never listening, so no other server (of this or a test program
// running beside it) can take the port meanwhile, and a client can never be
// handed it as its own port and connect to itself.
class CRefusingPort {
public:
    CRefusingPort();
    ~CRefusingPort();
    CRefusingPort(const CRefusingPort&) = delete;
    CRefusingPort& operator=(const CRefusingPort&) = delete;

    bool IsValid() const { return m_nSocket >= 0; }
    int Port() const { return m_nPort; }
    // Every host name goes to this port (and back to none when it goes).
    void RouteAllHostsHere();

private:
    int m_nSocket = -1;
    int m_nPort = 0;
    bool m_bRouted = false;
};
