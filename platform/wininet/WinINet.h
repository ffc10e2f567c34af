// The stand-in for the Windows internet interface: asynchronous HTTP
// handles whose completion notices reach a status callback, over the libcurl
// multi interface driven by one engine thread. No call blocks its caller,
// except the connection check, which has a time-out and a cancel flag.
// A host override sends every host name to one address and port (the tests'
// loopback server, or a player's own relay).
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/win32/Win32Types.h"

struct CInternetHandle;
using HINTERNET = CInternetHandle*;
using DWORD_PTR = uintptr_t;
using INTERNET_PORT = WORD;

using INTERNET_STATUS_CALLBACK = void (*)(HINTERNET hInternet, DWORD_PTR dwContext, DWORD dwInternetStatus,
                                          void* lpvStatusInformation, DWORD dwStatusInformationLength);
// What InternetSetStatusCallback returns when it fails.
INTERNET_STATUS_CALLBACK InternetInvalidStatusCallback();

struct INTERNET_ASYNC_RESULT {
    DWORD_PTR dwResult;
    DWORD dwError;
};

struct INTERNET_BUFFERSA {
    DWORD dwStructSize;
    INTERNET_BUFFERSA* Next;
    const char* lpcszHeader;
    DWORD dwHeadersLength;
    DWORD dwHeadersTotal;
    void* lpvBuffer;
    DWORD dwBufferLength;
    DWORD dwBufferTotal;
    DWORD dwOffsetLow;
    DWORD dwOffsetHigh;
};

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_FLAG_ASYNC = 0x10000000;
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr DWORD HSR_INITIATE = 8;
constexpr DWORD FLAG_ICC_FORCE_CONNECTION = 1;

constexpr DWORD INTERNET_STATUS_RECEIVING_RESPONSE = 40;
constexpr DWORD INTERNET_STATUS_RESPONSE_RECEIVED = 41;
constexpr DWORD INTERNET_STATUS_HANDLE_CREATED = 60;
constexpr DWORD INTERNET_STATUS_REQUEST_COMPLETE = 100;

constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

constexpr DWORD ERROR_IO_PENDING = 997;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;

// The error of the calling thread's last failed call.
DWORD InternetGetLastErrorCode();

HINTERNET InternetOpenA(const char* lpszAgent, DWORD dwAccessType, const char* lpszProxy,
                        const char* lpszProxyBypass, DWORD dwFlags);
INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET hInternet, INTERNET_STATUS_CALLBACK lpfnCallback);
// Connecting makes no network call yet: the handle is returned at once.
HINTERNET InternetConnectA(HINTERNET hInternet, const char* lpszServerName, INTERNET_PORT nServerPort,
                           const char* lpszUserName, const char* lpszPassword, DWORD dwService, DWORD dwFlags,
                           DWORD_PTR dwContext);
HINTERNET HttpOpenRequestA(HINTERNET hConnect, const char* lpszVerb, const char* lpszObjectName,
                           const char* lpszVersion, const char* lpszReferrer, const char** lplpszAcceptTypes,
                           DWORD dwFlags, DWORD_PTR dwContext);
// Takes the headers and the body's total length; the body follows with
// InternetWriteFile and the request goes out at HttpEndRequestA, which
// completes (ERROR_IO_PENDING, then a request-complete notice) once the
// answer's headers have arrived.
BOOL HttpSendRequestExA(HINTERNET hRequest, INTERNET_BUFFERSA* lpBuffersIn, INTERNET_BUFFERSA* lpBuffersOut,
                        DWORD dwFlags, DWORD_PTR dwContext);
BOOL InternetWriteFile(HINTERNET hFile, const void* lpBuffer, DWORD dwNumberOfBytesToWrite,
                       DWORD* lpdwNumberOfBytesWritten);
BOOL HttpEndRequestA(HINTERNET hRequest, INTERNET_BUFFERSA* lpBuffersOut, DWORD dwFlags, DWORD_PTR dwContext);
// Reads what has arrived; a length of 0 after success is the end of the
// answer. With nothing there yet: ERROR_IO_PENDING, then a notice.
BOOL InternetReadFileExA(HINTERNET hFile, INTERNET_BUFFERSA* lpBuffersOut, DWORD dwFlags, DWORD_PTR dwContext);
// Bytes ready to read; TRUE with 0 only at the end of the answer, and
// ERROR_IO_PENDING while the answer may still grow (poll again).
BOOL InternetQueryDataAvailable(HINTERNET hFile, DWORD* lpdwNumberOfBytesAvailable, DWORD dwFlags,
                                DWORD_PTR dwContext);
// Only the numeric status code is supported.
BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, void* lpBuffer, DWORD* lpdwBufferLength,
                    DWORD* lpdwIndex);
// Closing a handle is final: no notice for it arrives after this returns.
BOOL InternetCloseHandle(HINTERNET hInternet);

// Connects to the link's host and port (a time-out of 30 s).
BOOL InternetCheckConnectionA(const char* lpszUrl, DWORD dwFlags, DWORD dwReserved);
// The same with its own time-out and a flag that ends the wait early.
BOOL InternetCheckConnectionTimed(const char* lpszUrl, int nTimeOutSeconds, const std::atomic<bool>* pCancel);

// Begins opening the library that the internet functions run on, in the
// background (the first of them waits for it).
void InternetPreload();

// Sends every host name to address:port (null or empty address: no override).
// Requests made after the call use it; proxies are not used while it is set.
void InternetSetHostOverride(const char* lpszAddress, int nPort);
// Handles not yet closed (a leak check for tests).
int InternetOpenHandleCount();
// Request handles not yet closed: requests someone still waits on or reads.
int InternetOpenRequestCount();
