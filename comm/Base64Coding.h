// Base64 with the standard alphabet and "=" padding, used for proxy
// credentials and request signatures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBase64Coding {
public:
    CBase64Coding() = default;
    virtual ~CBase64Coding() = default;

    // Builds the decode table: alphabet characters map to their 6-bit value,
    // whitespace to kSkip, everything else ("=" included) to kInvalid.
    virtual void InitDecodeTable();

    // Decoders skip whitespace and stop at the first padding; a character
    // outside the alphabet, or text that ends inside a group, empties the
    // output and returns 0.
    virtual int Decode(const std::string& text, std::vector<uint8_t>& bytes);
    virtual int DecodeBytes(const std::vector<uint8_t>& text, std::vector<uint8_t>& bytes);

    // Padded Base64, with "\r\n" after every 72 characters that end a full group.
    virtual int Encode(const std::vector<uint8_t>& bytes, std::string& text);
    // The same without line breaks.
    virtual int EncodeBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& text);

    static constexpr uint8_t kSkip = 254;
    static constexpr uint8_t kInvalid = 255;

private:
    int DecodeText(const uint8_t* text, size_t size, std::vector<uint8_t>& bytes);

    // Entry 0 stays 0 until the table is built (after that it is kInvalid).
    uint8_t decodeTable_[256] = {};
};
