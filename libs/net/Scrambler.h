// The two payload scramblers: "zubenc1" (two lower-case letters per byte and
// a check byte) and "simpbin" (byte for byte), with their request and answer
// forms. Stateless free functions over ScrambleTables; nothing is logged.
// Every function refuses a key index other than 0 and never writes past the
// sizes it is given.
#pragma once
#include <cstddef>

// "action=decrypt&type=zubenc1&key=0&data=" and its simpbin twin.
constexpr const char kZubEnc1Prefix[] = "action=decrypt&type=zubenc1&key=0&data=";
constexpr const char kSimpBinPrefix[] = "action=decrypt&type=simpbin&key=0&data=";

bool EncodeZubEnc1(const char* sText, char* sOut, size_t nOutSize, int nKey);
bool EncodeZubEnc1Bytes(const void* pData, size_t nLength, char* sOut, size_t nOutSize, int nKey);
bool DecodeZubEnc1(const char* sLetters, char* sOut, size_t nOutSize, int nKey);
bool DecodeZubEnc1Bytes(const char* sLetters, void* pOut, size_t nOutSize, size_t* pnCount, int nKey);

bool EncodeSimpBin(const void* pData, void* pOut, size_t nLength, int nKey);
bool DecodeSimpBin(const void* pData, void* pOut, size_t nLength, int nKey);

// The zubenc1 request form of a text; false when out is too small.
bool EncodeZubEnc1Request(const char* sText, char* sOut, size_t nOutSize, int nKey);
// The zubenc1 request form of any bytes (the test server's answers).
bool EncodeZubEnc1RequestBytes(const void* pData, size_t nLength, char* sOut, size_t nOutSize, int nKey);
// The simpbin request form; returns its total length (0 on failure).
// Needs nLength + 64 bytes of room.
size_t EncodeSimpBinRequest(const void* pData, size_t nLength, void* pOut, size_t nOutSize, int nKey);

// Unwraps a zubenc1 answer form into a NUL-terminated text. When the answer
// is in neither form or does not decode, out holds a copy of the answer (cut
// to nOutSize - 1) and the result is false.
bool DecodeZubEnc1Response(const char* sAnswer, char* sOut, size_t nOutSize, int nKey);
// Unwraps a simpbin answer form of nAnswerLength bytes. The data must fit in
// nOutSize - 1 bytes; a NUL is written after them and their count reported.
bool DecodeSimpBinResponse(const void* pAnswer, size_t nAnswerLength, void* pOut, size_t nOutSize,
                           size_t* pnCount, int nKey);

// True when the first n characters of text equal prefix without case.
bool StartsWithNoCase(const char* sText, size_t nTextLength, const char* sPrefix);
