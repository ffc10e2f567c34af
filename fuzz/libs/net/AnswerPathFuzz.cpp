// The server-answer path end to end: the queue's check and both
// descramblers, then the form-value lookups and unescaping that the
// leaderboards, the dictionary update and the pack submission use.
// Byte 0 picks the request flags, byte 1 whether the rest is sent raw or
// first wrapped in a scrambled answer form (so the fuzzer reaches the rows)
// and the HTTP status it came with.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "libs/net/FormValue.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ServerAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    uint32_t flags = data[0] & 31;
    int wrap = data[1] % 3;
    const uint32_t statuses[] = {200, 204, 404, 500};
    uint32_t httpStatus = statuses[(data[1] / 3) % 4];
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string answer = body;
    if (wrap == 1 && !body.empty()) {
        std::vector<char> form(2 * body.size() + 64);
        if (EncodeZubEnc1RequestBytes(body.data(), body.size(), form.data(), form.size(), 0))
            answer = form.data();
    } else if (wrap == 2 && !body.empty()) {
        std::vector<char> form(body.size() + 64);
        size_t n = EncodeSimpBinRequest(body.data(), body.size(), form.data(), form.size(), 0);
        answer.assign(form.data(), n);
    }
    std::vector<char> buffer(answer.begin(), answer.end());
    buffer.push_back('\0');
    for (size_t outSize : {size_t(1), size_t(17), size_t(4096)}) {
        std::vector<char> out(outSize);
        size_t count = 0;
        EAnswerVerdict verdict = JudgeServerAnswer(buffer.data(), answer.size(), flags, httpStatus, out.data(), out.size(),
                                                  &count);
        if (verdict == ANSWER_DECODED && count >= outSize)
            __builtin_trap();
        const char* text = verdict == ANSWER_DECODED ? out.data() : buffer.data();
        char value[64];
        for (const char* key : {"rank", "dailyrank", "name[1]", "score[2]", "claimticket", "data[1]", "get"})
            FindFormValue(text, key, value, sizeof(value));
        char* copy = UnescapeFormValueDup(text);
        delete[] copy;
        char tiny[3];
        UnescapeFormValue(text, tiny, sizeof(tiny));
        if (std::strlen(tiny) > 2)
            __builtin_trap();
    }
    return 0;
}
