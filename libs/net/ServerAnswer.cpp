// The answer check and descrambling of the request queue.
#include "libs/net/ServerAnswer.h"

#include <cstring>

#include "libs/net/Scrambler.h"
#include "libs/net/ZubServerPost.h"

// Decides by a chain of tests whose order matters: HTTP status, then the plain forms, then the
// scrambled ones. The first test that settles the matter returns. The count starts at 0 and a
// plain answer leaves it there.
EAnswerVerdict JudgeServerAnswer(const char* sAnswer, size_t nLength, uint32_t nFlags, uint32_t nHttpStatus,
                                 char* sOut, size_t nOutSize, size_t* pnCount)
{
    *pnCount = 0;
    if (nHttpStatus < 200 || nHttpStatus >= 300)
        return ANSWER_BAD;
    // Both flags together waive the text check. SPF_PLAIN_RESPONSE alone still requires a leading
    // "ok" or "retval=ok".
    bool anyAnswer = (nFlags & SPF_PLAIN_RESPONSE) && (nFlags & SPF_NO_CHECK);
    if (anyAnswer || StartsWithNoCase(sAnswer, nLength, "retval=ok") || StartsWithNoCase(sAnswer, nLength, "ok"))
        return ANSWER_PLAIN;
    if ((nFlags & SPF_PLAIN_RESPONSE) || !StartsWithNoCase(sAnswer, nLength, "action=de"))
        return ANSWER_BAD;
    if (!sOut || nOutSize < 1)
        return ANSWER_DECODED;
    if (nFlags & SPF_SIMPBIN)
        return DecodeSimpBinResponse(sAnswer, nLength, sOut, nOutSize, pnCount, 0) ? ANSWER_DECODED
                                                                                    : ANSWER_DECODE_FAILED;
    if (!DecodeZubEnc1Response(sAnswer, sOut, nOutSize, 0))
        return ANSWER_DECODE_FAILED;
    *pnCount = std::strlen(sOut);
    return ANSWER_DECODED;
}
