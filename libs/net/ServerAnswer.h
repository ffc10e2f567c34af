// The request queue's judgement of one server answer: the "retval=ok" /
// "ok" check, the scrambled answer forms, and their descrambling into a
// bounded buffer. A pure function, so the whole answer path can be fuzzed.
#pragma once
#include <cstddef>
#include <cstdint>

enum EAnswerVerdict {
    ANSWER_PLAIN = 1,          // take the answer as it is
    ANSWER_DECODED = 2,        // descrambled into out (count bytes, NUL after)
    ANSWER_BAD = 3,            // failed the check
    ANSWER_DECODE_FAILED = 4,  // looked scrambled but did not descramble
};

// flags are the request's SPF_FLAGS; httpStatus is the answer's HTTP status,
// and only a 2xx one is an answer of the servlet at all (an error page is
// bad whatever the flags let through). out may be null (no answer wanted);
// then a scrambled answer is judged by its form alone.
EAnswerVerdict JudgeServerAnswer(const char* sAnswer, size_t nLength, uint32_t nFlags, uint32_t nHttpStatus,
                                 char* sOut, size_t nOutSize, size_t* pnCount);
