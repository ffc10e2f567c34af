// The loopback server: accept loop, request parsing, fault injection.
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "libs/core/Random.h"
#include "platform/wininet/WinINet.h"

namespace {

// Runs a small HTTP server with one accepting thread and one thread per connection. Serve takes a
// connection through its whole life: it reads the request, logs it, asks the policy for a fault,
// waits if told to, gets the answer from Dispatch, spoils it if the fault says so, sends it and
// closes. m_Lock guards the routes, the policy, the log and the thread list, and m_StopWake wakes
// delayed and held requests on release or stop. Start must succeed before hosts are routed here,
// since it picks the port, and Stop joins the threads it started.
constexpr size_t kMaxRequest = 16 * 1024 * 1024;

// send may take only part of the bytes, so the rest is sent again until none is left. MSG_NOSIGNAL
// turns a client that has gone into a false result instead of a SIGPIPE that would end the test
// program.
bool SendAll(int socket, const char* data, size_t length)
{
    while (length > 0) {
        ssize_t n = send(socket, data, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads a whole request (headers and Content-Length body); false on a
// broken or oversized one.
bool ReadRequest(int socket, SHttpRequest* request)
{
    std::string data;
    char chunk[16384];
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    for (;;) {
        // The 4 is the blank line's "\r\n\r\n": with headerEnd at 60 and a Content-Length of 10,
        // the request is complete at 74 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength)
            break;
        pollfd pfd{socket, POLLIN, 0};
        // The 10 seconds count anew for each read, so a slow client is given up only when it falls
        // silent.
        if (poll(&pfd, 1, 10000) <= 0)
            return false;
        ssize_t n = recv(socket, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return false;
        data.append(chunk, static_cast<size_t>(n));
        if (data.size() > kMaxRequest)
            return false;
        if (headerEnd == std::string::npos) {
            // Searched from the start each time, so a blank line split over two reads is still
            // found.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos)
                continue;
            size_t lineEnd = data.find("\r\n");
            std::string line = data.substr(0, lineEnd);
            size_t space1 = line.find(' ');
            size_t space2 = line.find(' ', space1 + 1);
            if (space1 == std::string::npos || space2 == std::string::npos)
                return false;
            request->m_sMethod = line.substr(0, space1);
            std::string target = line.substr(space1 + 1, space2 - space1 - 1);
            // Without a '?' find gives npos, and substr then keeps the whole target.
            request->m_sPath = target.substr(0, target.find('?'));
            size_t pos = lineEnd + 2;
            while (pos < headerEnd) {
                size_t end = data.find("\r\n", pos);
                std::string header = data.substr(pos, end - pos);
                size_t colon = header.find(':');
                if (colon != std::string::npos) {
                    std::string value = header.substr(colon + 1);
                    // A value of nothing but spaces becomes empty, since erase then gets npos as
                    // its length.
                    value.erase(0, value.find_first_not_of(' '));
                    // The name is stored in lower case to match Header's lookup; a repeated header
                    // keeps its last value.
                    request->m_Headers[Lower(header.substr(0, colon))] = value;
                }
                pos = end + 2;
            }
            // A missing Content-Length reads as an empty string and gives 0, so the body is empty.
            bodyLength = std::strtoul(request->Header("content-length").c_str(), nullptr, 10);
            if (bodyLength > kMaxRequest)
                return false;
        }
    }
    // Bytes received beyond the announced body are cut off.
    request->m_Body = data.substr(headerEnd + 4, bodyLength);
    return true;
}

// Binds a fresh socket to a free port of 127.0.0.1; -1 when it cannot.
int BindLoopback(int* pPort)
{
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(sock);
        return -1;
    }
    *pPort = ntohs(address.sin_port);
    return sock;
}

// Other codes get the plain word "Status", so the status line keeps its three parts.
std::string StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The length is passed in apart from the body, which lets Serve promise more than it sends.
std::string Head(int status, const std::string& type, size_t length)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

}  // namespace

// Counted from 0: requests 0, 5 and 10 are dropped, 1, 6 and 11 delayed, and 2 to 4 answered at
// once.
SServerFault FifthDroppedFifthDelayed(int nIndex, int nDelayMs)
{
    if (nIndex % 5 == 0)
        return {EServerFault::Drop, 0, 0};
    if (nIndex % 5 == 1)
        return {EServerFault::Delay, nDelayMs, 0};
    return {};
}

std::string SHttpRequest::Header(const std::string& sName) const
{
    auto it = m_Headers.find(Lower(sName));
    return it == m_Headers.end() ? std::string() : it->second;
}

CLoopbackServer::~CLoopbackServer()
{
    Stop();
}

// The socket listens before the thread starts, so a client may connect as soon as this returns
// true. The stop flag is cleared first because a new accept loop would otherwise end at once after
// an earlier Stop.
bool CLoopbackServer::Start()
{
    m_nListen = BindLoopback(&m_nPort);
    if (m_nListen < 0)
        return false;
    if (listen(m_nListen, 128) != 0) {
        close(m_nListen);
        m_nListen = -1;
        return false;
    }
    m_bStopping = false;
    m_Acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

void CLoopbackServer::Stop()
{
    if (m_nListen < 0)
        return;
    {
        // Set under the lock so that a waiting request cannot check the flag, miss the wake-up
        // below and then sleep on.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bStopping = true;
    }
    m_StopWake.notify_all();
    // Wakes the thread blocked in accept. The descriptor is closed only after the join, so the
    // loop can never accept on a number reused for something else.
    shutdown(m_nListen, SHUT_RDWR);
    m_Acceptor.join();
    close(m_nListen);
    m_nListen = -1;
    // With the acceptor gone no thread can be added. The list is taken out under the lock but
    // joined without it, because the connections need the same lock to finish.
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        connections.swap(m_Connections);
    }
    for (std::thread& connection : connections)
        connection.join();
    if (m_bRouted)
        InternetSetHostOverride(nullptr, 0);
    m_bRouted = false;
}

void CLoopbackServer::RouteAllHostsHere()
{
    InternetSetHostOverride("127.0.0.1", m_nPort);
    m_bRouted = true;
}

void CLoopbackServer::AddRoute(const std::string& sPath, Handler handler)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Routes[sPath] = std::move(handler);
}

void CLoopbackServer::AddPrefixRoute(const std::string& sPrefix, Handler handler)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_PrefixRoutes.emplace_back(sPrefix, std::move(handler));
}

void CLoopbackServer::SetFault(const SServerFault& fault)
{
    SetFaultPolicy([fault](const SHttpRequest&, int) { return fault; });
}

void CLoopbackServer::SetFaultPolicy(FaultPolicy policy)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Policy = std::move(policy);
    // A new policy holds again even after an earlier ReleaseHeld.
    m_bReleased = false;
}

void CLoopbackServer::ReleaseHeld()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bReleased = true;
    }
    m_StopWake.notify_all();
}

std::vector<SHttpRequest> CLoopbackServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Log;
}

// The policy's index is the length of the log, so it starts again at 0 after this; RequestCount
// keeps counting.
void CLoopbackServer::ClearRequests()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Log.clear();
}

void CLoopbackServer::AcceptLoop()
{
    for (;;) {
        int client = accept(m_nListen, nullptr, nullptr);
        if (client < 0) {
            if (m_bStopping)
                return;
            continue;
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        // Checked again under the lock Stop uses, so a client accepted while stopping is closed
        // rather than given a thread after the list was taken.
        if (m_bStopping) {
            close(client);
            return;
        }
        m_Connections.emplace_back([this, client] { Serve(client); });
    }
}

// True when the full time passed, false when Stop cut it short.
bool CLoopbackServer::WaitUnlessStopping(int nMs)
{
    std::unique_lock<std::mutex> guard(m_Lock);
    return !m_StopWake.wait_for(guard, std::chrono::milliseconds(nMs), [this] { return m_bStopping.load(); });
}

bool CLoopbackServer::WaitForReleaseUnlessStopping()
{
    std::unique_lock<std::mutex> guard(m_Lock);
    // The condition is tested before sleeping, so a request that arrives after ReleaseHeld passes
    // straight through.
    m_StopWake.wait(guard, [this] { return m_bReleased || m_bStopping.load(); });
    return !m_bStopping;
}

SHttpResponse CLoopbackServer::Dispatch(const SHttpRequest& request)
{
    // The handler is copied under the lock and called without it, so it may use the server's own
    // methods. Requests on different connections can run handlers at the same time.
    Handler handler;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto it = m_Routes.find(request.m_sPath);
        if (it != m_Routes.end()) {
            handler = it->second;
        } else {
            // The loop does not end at a match, so of several matching prefixes the one added last
            // answers.
            for (auto& [prefix, prefixHandler] : m_PrefixRoutes)
                if (request.m_sPath.compare(0, prefix.size(), prefix) == 0)
                    handler = prefixHandler;
        }
    }
    if (!handler)
        return {404, "not found", "text/plain"};
    return handler(request);
}

void CLoopbackServer::Serve(int nSocket)
{
    SHttpRequest request;
    if (!ReadRequest(nSocket, &request)) {
        close(nSocket);
        return;
    }
    SServerFault fault;
    int index = 0;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Index and log entry are taken in one locked step, so no two requests get the same index
        // while the log is not cleared. The policy runs under this lock too and must not call
        // server methods that take it.
        index = static_cast<int>(m_Log.size());
        m_Log.push_back(request);
        if (m_Policy)
            fault = m_Policy(request, index);
    }
    // Counted before any wait, so a test can see that a request has arrived while it is still
    // held.
    ++m_nRequests;
    // A delay applies to any kind of fault that sets one, not only to Delay.
    if ((fault.m_nDelayMs > 0 && !WaitUnlessStopping(fault.m_nDelayMs)) ||
        (fault.m_eKind == EServerFault::Hold && !WaitForReleaseUnlessStopping())) {
        close(nSocket);
        return;
    }
    // The request is in the log by now, but its handler never runs.
    if (fault.m_eKind == EServerFault::Drop) {
        close(nSocket);
        return;
    }
    SHttpResponse response = Dispatch(request);
    switch (fault.m_eKind) {
    case EServerFault::ErrorPage:
        response = {500, "<html><body>Internal error</body></html>", "text/html"};
        break;
    case EServerFault::TooLong:
        response.m_Body.append(fault.m_nExtraBytes, 'x');
        break;
    case EServerFault::Garbage: {
        // Seeded from the index, so the same request number gets the same noise in each run.
        CRandom noise(static_cast<uint32_t>(index + 1));
        response.m_Body.clear();
        for (size_t i = 0; i < (fault.m_nExtraBytes ? fault.m_nExtraBytes : 64); ++i)
            response.m_Body.push_back(static_cast<char>(noise.Next() & 0xFF));
        break;
    }
    default:
        break;
    }
    // Built after the body was changed, so too long and garbage answers announce their real
    // length. Only Truncate breaks the promise: a body of 101 bytes is announced as 101 and 50 are
    // sent.
    std::string head = Head(response.m_nStatus, response.m_sContentType, response.m_Body.size());
    size_t bodyToSend = fault.m_eKind == EServerFault::Truncate ? response.m_Body.size() / 2 : response.m_Body.size();
    if (SendAll(nSocket, head.data(), head.size()))
        SendAll(nSocket, response.m_Body.data(), bodyToSend);
    // Tells the client that the answer is over while this side can still read. Closing with unread
    // bytes waiting could reset the connection and lose the end of the answer; the loop below
    // stops when the client closes or is silent for 200 ms.
    shutdown(nSocket, SHUT_WR);
    // Let the client read everything before the socket goes.
    char sink[256];
    pollfd pfd{nSocket, POLLIN, 0};
    while (poll(&pfd, 1, 200) > 0 && recv(nSocket, sink, sizeof(sink), 0) > 0) {
    }
    close(nSocket);
}

CRefusingPort::CRefusingPort() : m_nSocket(BindLoopback(&m_nPort)) {}

CRefusingPort::~CRefusingPort()
{
    // The override is taken back only if this object set it.
    if (m_bRouted)
        InternetSetHostOverride(nullptr, 0);
    if (m_nSocket >= 0)
        close(m_nSocket);
}

void CRefusingPort::RouteAllHostsHere()
{
    InternetSetHostOverride("127.0.0.1", m_nPort);
    m_bRouted = true;
}
