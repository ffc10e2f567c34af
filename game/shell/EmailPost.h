// The e-mail address the player gave in the capture box, sent once to the
// build's e-mail server; nobody waits for the answer.
#pragma once
#include <cstdint>
#include <string>

class CZubServerPost;

constexpr int kEmailSubmitted = 42103;

struct CEmailPost {
    std::string m_sHost;
    std::string m_sPath;
    std::string m_sBody;
    uint32_t m_nFlags = 0;
    int m_nTimeOut = 0;
    int m_nAttempts = 0;
    int m_nRetryInterval = 0;
};

// Command 42086: the capture box, when the build asks for it.
void OfferEmailCapture();
// The post for the capture box's result, or false when nothing is to be
// sent: the address was sent before, the box was not submitted, no address,
// a post text that is not a format of one "%s", or a body over 511
// characters. The address goes into the body escaped as a form value.
bool MakeEmailPost(int result, CEmailPost& post);
// Command 42085: queues the post and remembers that the address was sent.
bool PostCapturedEmail(int result, CZubServerPost& queue);
