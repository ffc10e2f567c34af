// The zubenc1 and simpbin schemes: a chained substitution over two tables,
// written as letter pairs (zubenc1, with an XOR check byte) or kept as bytes.
#include "libs/net/Scrambler.h"

#include <cstdint>
#include <cstring>

#include "libs/net/ScrambleTables.h"

namespace {

// Encodes and decodes payloads with one chained byte substitution, CByteScrambler, in two forms.
// EncodeLetters and DecodeLetters write each byte as two letters and add a check byte;
// TransformBytes keeps the length and has no check. The request functions put a scheme prefix
// before the payload, and the response functions look for an "action=decrypt&" form and decode
// what follows its last or fourth '='. Each byte depends on the one before it, so every message
// needs a new CByteScrambler and must be processed from its first byte in order.
constexpr size_t kPrefixLength = sizeof(kZubEnc1Prefix) - 1;
static_assert(sizeof(kZubEnc1Prefix) == sizeof(kSimpBinPrefix));

// One direction of the byte transform, carrying its chaining value.
class CByteScrambler {
public:
    explicit CByteScrambler(const SScrambleKey& key) : m_Key(key) {}
    uint8_t Scramble(uint8_t plain)
    {
        uint8_t s = static_cast<uint8_t>(~m_Key.m_aPosB[plain]);
        uint8_t out = m_Key.m_aPosA[static_cast<uint8_t>(s ^ m_nPrevious)];
        // The chain carries the value from before the XOR, which is the same value Unscramble
        // recovers, so both directions stay in step.
        m_nPrevious = s;
        return out;
    }
    uint8_t Unscramble(uint8_t scrambled)
    {
        // Table A undoes m_aPosA and the XOR removes the previous value, leaving Scramble's s. Its
        // complement is the position of the plain byte in table B.
        uint8_t x = static_cast<uint8_t>(m_Key.m_aTableA[scrambled] ^ m_nPrevious);
        m_nPrevious = x;
        return m_Key.m_aTableB[static_cast<uint8_t>(~x)];
    }

private:
    const SScrambleKey& m_Key;
    uint8_t m_nPrevious = 0;
};

bool EncodeLetters(const uint8_t* data, size_t n, char* out, size_t outSize, int nKey)
{
    const SScrambleKey* key = GetScrambleKey(nKey);
    // The output is two letters for each byte, two for the check byte and a NUL: 13 characters for
    // 5 bytes. The test asks for one more, 14.
    if (!key || !data || !out || n < 1 || outSize < 2 * n + 4)
        return false;
    CByteScrambler scrambler(*key);
    uint8_t check = 0;
    char* p = out;
    // The loop runs one step past the data to send the check byte, which is scrambled in the same
    // chain.
    for (size_t i = 0; i <= n; ++i) {
        uint8_t plain;
        if (i < n) {
            plain = data[i];
            check ^= plain;
        } else {
            plain = check;
        }
        // The high four bits choose from one alphabet and the low four from the other: 0x3A takes
        // letter 3 of m_szHigh and letter 10 of m_szLow.
        uint8_t s = scrambler.Scramble(plain);
        *p++ = key->m_szHigh[s >> 4];
        *p++ = key->m_szLow[s & 15];
    }
    *p = '\0';
    return true;
}

int LetterPosition(const int8_t* positions, char c)
{
    // A character outside the alphabet counts as 0 and is not refused here; only the check byte
    // can reject the text later.
    if (c < 'a' || c > 'z')
        return 0;
    int pos = positions[c - 'a'];
    return pos < 0 ? 0 : pos;
}

// Decodes the letters into out (room for nRoom bytes); the count of plain
// bytes goes to *pCount. False on a bad key, too little room or a bad check.
bool DecodeLetters(const char* letters, uint8_t* out, size_t nRoom, size_t* pCount, int nKey)
{
    if (!letters || !*letters)
        return false;
    size_t length = std::strlen(letters);
    // Trailing characters such as line breaks are dropped first, so that they do not count as
    // letters. An odd letter left at the end is ignored by the division below.
    while (length > 0 && (letters[length - 1] < 'a' || letters[length - 1] > 'z'))
        --length;
    size_t pairs = length / 2;
    const SScrambleKey* key = GetScrambleKey(nKey);
    // The last pair is the check byte and is not stored, so the output needs one byte less than
    // there are pairs.
    if (!key || pairs < 1 || !out || nRoom < pairs - 1)
        return false;
    CByteScrambler scrambler(*key);
    uint8_t check = 0;
    for (size_t i = 0; i < pairs; ++i) {
        int high = LetterPosition(key->m_aHighPos, letters[2 * i]);
        int low = LetterPosition(key->m_aLowPos, letters[2 * i + 1]);
        uint8_t plain = scrambler.Unscramble(static_cast<uint8_t>((high << 4) | low));
        // The check byte is included, so intact data ends at 0: 0x12 and 0x34 have the check 0x26,
        // and the XOR of all three is 0.
        check ^= plain;
        if (i + 1 < pairs)
            out[i] = plain;
    }
    // The plain bytes are already in out by now, so the caller must not use them after a false
    // result.
    if (check != 0)
        return false;
    *pCount = pairs - 1;
    return true;
}

bool TransformBytes(const void* data, void* out, size_t length, int nKey, bool scramble)
{
    const SScrambleKey* key = GetScrambleKey(nKey);
    if (!key || !data || !out || length < 1)
        return false;
    CByteScrambler scrambler(*key);
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint8_t* o = static_cast<uint8_t*>(out);
    // Each input byte is read before the output byte at the same place is written, so data and out
    // may be the same buffer.
    for (size_t i = 0; i < length; ++i)
        o[i] = scramble ? scrambler.Scramble(in[i]) : scrambler.Unscramble(in[i]);
    return true;
}

bool IsDecryptForm(const char* answer, size_t length)
{
    // The prefix has 15 characters; asking for 16 makes sure that something follows it.
    return length >= 16 && StartsWithNoCase(answer, length, "action=decrypt&");
}

}  // namespace

bool StartsWithNoCase(const char* sText, size_t nTextLength, const char* sPrefix)
{
    size_t n = std::strlen(sPrefix);
    // The length is compared first, so the text needs no NUL and is never read past nTextLength.
    if (!sText || nTextLength < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(sText[i]);
        unsigned char b = static_cast<unsigned char>(sPrefix[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

bool EncodeZubEnc1(const char* sText, char* sOut, size_t nOutSize, int nKey)
{
    if (!sText)
        return false;
    return EncodeLetters(reinterpret_cast<const uint8_t*>(sText), std::strlen(sText), sOut, nOutSize, nKey);
}

bool EncodeZubEnc1Bytes(const void* pData, size_t nLength, char* sOut, size_t nOutSize, int nKey)
{
    return EncodeLetters(static_cast<const uint8_t*>(pData), nLength, sOut, nOutSize, nKey);
}

bool DecodeZubEnc1(const char* sLetters, char* sOut, size_t nOutSize, int nKey)
{
    size_t count = 0;
    // One byte is held back from DecodeLetters for the NUL. The zero test on the size must come
    // first, or the subtraction would wrap.
    if (!sOut || nOutSize < 1 ||
        !DecodeLetters(sLetters, reinterpret_cast<uint8_t*>(sOut), nOutSize - 1, &count, nKey))
        return false;
    sOut[count] = '\0';
    return true;
}

bool DecodeZubEnc1Bytes(const char* sLetters, void* pOut, size_t nOutSize, size_t* pnCount, int nKey)
{
    size_t count = 0;
    if (!DecodeLetters(sLetters, static_cast<uint8_t*>(pOut), nOutSize, &count, nKey))
        return false;
    if (pnCount)
        *pnCount = count;
    return true;
}

bool EncodeSimpBin(const void* pData, void* pOut, size_t nLength, int nKey)
{
    return TransformBytes(pData, pOut, nLength, nKey, true);
}

bool DecodeSimpBin(const void* pData, void* pOut, size_t nLength, int nKey)
{
    return TransformBytes(pData, pOut, nLength, nKey, false);
}

bool EncodeZubEnc1Request(const char* sText, char* sOut, size_t nOutSize, int nKey)
{
    if (!sText)
        return false;
    return EncodeZubEnc1RequestBytes(sText, std::strlen(sText), sOut, nOutSize, nKey);
}

bool EncodeZubEnc1RequestBytes(const void* pData, size_t nLength, char* sOut, size_t nOutSize, int nKey)
{
    // A buffer no larger than the prefix is refused, which also keeps the subtraction below from
    // wrapping.
    if (!sOut || nOutSize <= kPrefixLength || nKey != 0)
        return false;
    std::memcpy(sOut, kZubEnc1Prefix, kPrefixLength);
    if (!EncodeZubEnc1Bytes(pData, nLength, sOut + kPrefixLength, nOutSize - kPrefixLength, nKey)) {
        sOut[0] = '\0';
        return false;
    }
    return true;
}

size_t EncodeSimpBinRequest(const void* pData, size_t nLength, void* pOut, size_t nOutSize, int nKey)
{
    if (!pOut || nLength < 1 || nOutSize < nLength + 64 || nKey != 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(pOut);
    // The prefix is written before the payload is read, so pData must not overlap the start of
    // pOut.
    std::memcpy(out, kSimpBinPrefix, kPrefixLength);
    if (!EncodeSimpBin(pData, out + kPrefixLength, nLength, nKey))
        return 0;
    return kPrefixLength + nLength;
}

bool DecodeZubEnc1Response(const char* sAnswer, char* sOut, size_t nOutSize, int nKey)
{
    if (!sAnswer || !sOut || nOutSize < 1)
        return false;
    size_t length = std::strlen(sAnswer);
    if (IsDecryptForm(sAnswer, length)) {
        // The letters never contain '=', so the last one stands right before them. A position of
        // 15 or more proves that it is not the '=' inside "action=decrypt&".
        const char* lastEquals = std::strrchr(sAnswer, '=');
        if (lastEquals && lastEquals - sAnswer >= 15 && lastEquals[1] != '\0' &&
            DecodeZubEnc1(lastEquals + 1, sOut, nOutSize, nKey))
            return true;
    }
    // An answer that is not in this form, or fails to decode, is handed over as it came, cut to
    // fit. False therefore means "not decoded", with the raw text in sOut.
    size_t copy = length < nOutSize - 1 ? length : nOutSize - 1;
    std::memmove(sOut, sAnswer, copy);
    sOut[copy] = '\0';
    return false;
}

bool DecodeSimpBinResponse(const void* pAnswer, size_t nAnswerLength, void* pOut, size_t nOutSize,
                           size_t* pnCount, int nKey)
{
    const char* answer = static_cast<const char*>(pAnswer);
    if (!answer || !pOut || nOutSize < 1 || !IsDecryptForm(answer, nAnswerLength))
        return false;
    size_t limit = nAnswerLength < 64 ? nAnswerLength : 64;
    int equalsSeen = 0;
    size_t position = 0;
    for (size_t i = 0; i < limit; ++i) {
        // The payload is binary and may contain '=' itself, so the signs are counted from the
        // front. The one in "action=" is the first of the four.
        if (answer[i] == '=' && ++equalsSeen == 4) {
            position = i;
            break;
        }
    }
    if (equalsSeen < 4)
        return false;
    size_t count = nAnswerLength - position - 1;
    // With 70 bytes and the fourth '=' at position 49 the payload is 20 bytes. The output must
    // hold one more for the closing zero, which *pnCount leaves out.
    if (count < 1 || count > nOutSize - 1)
        return false;
    if (!DecodeSimpBin(answer + position + 1, pOut, count, nKey))
        return false;
    static_cast<uint8_t*>(pOut)[count] = 0;
    if (pnCount)
        *pnCount = count;
    return true;
}
