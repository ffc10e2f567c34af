// The e-mail address the player gave in the capture box, sent to the
// build's e-mail server until it has arrived once; the game polls the post
// each frame and never waits for it.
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
// Command 42085 (and at start-up, for an address whose post never arrived):
// queues the post, one at a time.
bool PostCapturedEmail(int result, CZubServerPost& queue);
// Each frame: once the server has taken the post the address counts as
// sent; a post that failed is let go, and goes again at the next start.
void PollCapturedEmail(CZubServerPost& queue);
bool IsCapturedEmailOnItsWay();
