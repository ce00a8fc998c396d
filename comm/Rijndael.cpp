#include "comm/Rijndael.h"

#include <cstring>

#include "comm/LittleEndian.h"

namespace {

// Words are assembled from bytes little-endian: byte 0 of a column is bits 0-7.
struct AesTables {
    uint8_t sbox[256];
    uint8_t inverseSbox[256];
    uint32_t enc[4][256];  // S-box times the column (2, 1, 1, 3), rotated per row
    uint32_t dec[4][256];  // inverse S-box times (14, 9, 13, 11), rotated per row
    uint32_t rcon[10];
};

uint8_t Times2(uint8_t x) {
    return uint8_t((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
        if (b & 1) {
            product ^= a;
        }
        a = Times2(a);
        b >>= 1;
    }
    return product;
}

uint32_t Rotl8(uint32_t w) {
    return (w << 8) | (w >> 24);
}

AesTables BuildTables() {
    AesTables t{};
    // Powers and logarithms of the generator 3 give the multiplicative inverse.
    uint8_t power[256];
    uint8_t log[256] = {};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        log[x] = uint8_t(i);
        x = uint8_t(x ^ Times2(x));
    }
    for (int i = 0; i < 256; ++i) {
        const uint8_t inverse = i == 0 ? 0 : power[(255 - log[i]) % 255];
        uint8_t s = inverse;
        for (int shift = 1; shift <= 4; ++shift) {
            s ^= uint8_t((inverse << shift) | (inverse >> (8 - shift)));
        }
        s ^= 0x63;
        t.sbox[i] = s;
        t.inverseSbox[s] = uint8_t(i);
    }
    for (int i = 0; i < 256; ++i) {
        const uint8_t s = t.sbox[i];
        uint32_t e = uint32_t(Times2(s)) | (uint32_t(s) << 8) | (uint32_t(s) << 16) |
                     (uint32_t(Multiply(s, 3)) << 24);
        const uint8_t v = t.inverseSbox[i];
        uint32_t d = uint32_t(Multiply(v, 14)) | (uint32_t(Multiply(v, 9)) << 8) |
                     (uint32_t(Multiply(v, 13)) << 16) | (uint32_t(Multiply(v, 11)) << 24);
        for (int row = 0; row < 4; ++row) {
            t.enc[row][i] = e;
            t.dec[row][i] = d;
            e = Rotl8(e);
            d = Rotl8(d);
        }
    }
    uint8_t r = 1;
    for (auto& word : t.rcon) {
        word = r;
        r = Times2(r);
    }
    return t;
}

// Built on first use; the initialisation of a local static is safe when two
// threads run their first key schedule at the same moment.
const AesTables& Tables() {
    static const AesTables tables = BuildTables();
    return tables;
}

uint32_t SubWord(const AesTables& t, uint32_t w) {
    return uint32_t(t.sbox[w & 0xFF]) | (uint32_t(t.sbox[(w >> 8) & 0xFF]) << 8) |
           (uint32_t(t.sbox[(w >> 16) & 0xFF]) << 16) | (uint32_t(t.sbox[w >> 24]) << 24);
}

}  // namespace

int CRijndael::MakeKey(const uint8_t* key, uint32_t keyBits) {
    const uint32_t nk = (keyBits + 31) / 32;
    if (key == nullptr || (nk != 4 && nk != 6 && nk != 8)) {
        rounds_ = 0;
        return 0;
    }
    const AesTables& t = Tables();
    const int rounds = int(nk) + 6;
    const int total = (rounds + 1) * 4;
    for (uint32_t i = 0; i < nk; ++i) {
        encKeys_[i] = ReadU32Le(key + 4 * i);
    }
    for (int i = int(nk); i < total; ++i) {
        uint32_t temp = encKeys_[i - 1];
        if (i % nk == 0) {
            // RotWord moves byte 1 to byte 0: a right rotation of the word.
            temp = SubWord(t, (temp >> 8) | (temp << 24)) ^ t.rcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(t, temp);
        }
        encKeys_[i] = encKeys_[i - nk] ^ temp;
    }
    rounds_ = rounds;
    decryptKeysReady_ = false;  // made on the first DecryptBlock
    return 1;
}

void CRijndael::MakeDecryptKeys() {
    const AesTables& t = Tables();
    const int rounds = rounds_;
    // Equivalent inverse cipher: round keys in reverse order, the inner ones
    // passed through InvMixColumns (dec[] applied to the S-box undoes its
    // inverse S-box).
    for (int round = 0; round <= rounds; ++round) {
        for (int c = 0; c < 4; ++c) {
            uint32_t w = encKeys_[(rounds - round) * 4 + c];
            if (round != 0 && round != rounds) {
                w = t.dec[0][t.sbox[w & 0xFF]] ^ t.dec[1][t.sbox[(w >> 8) & 0xFF]] ^
                    t.dec[2][t.sbox[(w >> 16) & 0xFF]] ^ t.dec[3][t.sbox[w >> 24]];
            }
            decKeys_[round * 4 + c] = w;
        }
    }
    decryptKeysReady_ = true;
}

void CRijndael::EncryptBlock(const uint8_t in[16], uint8_t out[16]) {
    const AesTables& t = Tables();
    const uint32_t* rk = encKeys_;
    uint32_t s0 = ReadU32Le(in) ^ rk[0];
    uint32_t s1 = ReadU32Le(in + 4) ^ rk[1];
    uint32_t s2 = ReadU32Le(in + 8) ^ rk[2];
    uint32_t s3 = ReadU32Le(in + 12) ^ rk[3];
    for (int round = 1; round < rounds_; ++round) {
        rk += 4;
        const uint32_t t0 = t.enc[0][s0 & 0xFF] ^ t.enc[1][(s1 >> 8) & 0xFF] ^
                            t.enc[2][(s2 >> 16) & 0xFF] ^ t.enc[3][s3 >> 24] ^ rk[0];
        const uint32_t t1 = t.enc[0][s1 & 0xFF] ^ t.enc[1][(s2 >> 8) & 0xFF] ^
                            t.enc[2][(s3 >> 16) & 0xFF] ^ t.enc[3][s0 >> 24] ^ rk[1];
        const uint32_t t2 = t.enc[0][s2 & 0xFF] ^ t.enc[1][(s3 >> 8) & 0xFF] ^
                            t.enc[2][(s0 >> 16) & 0xFF] ^ t.enc[3][s1 >> 24] ^ rk[2];
        const uint32_t t3 = t.enc[0][s3 & 0xFF] ^ t.enc[1][(s0 >> 8) & 0xFF] ^
                            t.enc[2][(s1 >> 16) & 0xFF] ^ t.enc[3][s2 >> 24] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const uint8_t* s = t.sbox;
    auto last = [s](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return uint32_t(s[a & 0xFF]) | (uint32_t(s[(b >> 8) & 0xFF]) << 8) |
               (uint32_t(s[(c >> 16) & 0xFF]) << 16) | (uint32_t(s[d >> 24]) << 24);
    };
    WriteU32Le(out, last(s0, s1, s2, s3) ^ rk[0]);
    WriteU32Le(out + 4, last(s1, s2, s3, s0) ^ rk[1]);
    WriteU32Le(out + 8, last(s2, s3, s0, s1) ^ rk[2]);
    WriteU32Le(out + 12, last(s3, s0, s1, s2) ^ rk[3]);
}

void CRijndael::DecryptBlock(const uint8_t in[16], uint8_t out[16]) {
    if (!decryptKeysReady_) {
        MakeDecryptKeys();
    }
    const AesTables& t = Tables();
    const uint32_t* rk = decKeys_;
    uint32_t s0 = ReadU32Le(in) ^ rk[0];
    uint32_t s1 = ReadU32Le(in + 4) ^ rk[1];
    uint32_t s2 = ReadU32Le(in + 8) ^ rk[2];
    uint32_t s3 = ReadU32Le(in + 12) ^ rk[3];
    for (int round = 1; round < rounds_; ++round) {
        rk += 4;
        const uint32_t t0 = t.dec[0][s0 & 0xFF] ^ t.dec[1][(s3 >> 8) & 0xFF] ^
                            t.dec[2][(s2 >> 16) & 0xFF] ^ t.dec[3][s1 >> 24] ^ rk[0];
        const uint32_t t1 = t.dec[0][s1 & 0xFF] ^ t.dec[1][(s0 >> 8) & 0xFF] ^
                            t.dec[2][(s3 >> 16) & 0xFF] ^ t.dec[3][s2 >> 24] ^ rk[1];
        const uint32_t t2 = t.dec[0][s2 & 0xFF] ^ t.dec[1][(s1 >> 8) & 0xFF] ^
                            t.dec[2][(s0 >> 16) & 0xFF] ^ t.dec[3][s3 >> 24] ^ rk[2];
        const uint32_t t3 = t.dec[0][s3 & 0xFF] ^ t.dec[1][(s2 >> 8) & 0xFF] ^
                            t.dec[2][(s1 >> 16) & 0xFF] ^ t.dec[3][s0 >> 24] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const uint8_t* s = t.inverseSbox;
    auto last = [s](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return uint32_t(s[a & 0xFF]) | (uint32_t(s[(b >> 8) & 0xFF]) << 8) |
               (uint32_t(s[(c >> 16) & 0xFF]) << 16) | (uint32_t(s[d >> 24]) << 24);
    };
    WriteU32Le(out, last(s0, s3, s2, s1) ^ rk[0]);
    WriteU32Le(out + 4, last(s1, s0, s3, s2) ^ rk[1]);
    WriteU32Le(out + 8, last(s2, s1, s0, s3) ^ rk[2]);
    WriteU32Le(out + 12, last(s3, s2, s1, s0) ^ rk[3]);
}

int CRijndael::EncryptEcb(const uint8_t* source, uint32_t length, uint8_t* target,
                          uint32_t& outputLength) {
    outputLength = EcbOutputLength(length);
    if (target == nullptr) {
        return 1;
    }
    const uint32_t whole = length - length % 16;
    for (uint32_t offset = 0; offset < whole; offset += 16) {
        EncryptBlock(source + offset, target + offset);
    }
    if (length % 16 != 0) {
        uint8_t block[16] = {};
        std::memcpy(block, source + whole, length % 16);
        EncryptBlock(block, target + whole);
    } else {
        std::memset(target + whole, 0, 16);
    }
    return 1;
}

int CRijndael::DecryptEcb(const uint8_t* source, uint32_t length, uint8_t* target,
                          uint32_t& outputLength) {
    outputLength = EcbOutputLength(length);
    if (target == nullptr) {
        return 1;
    }
    const uint32_t whole = length - length % 16;
    for (uint32_t offset = 0; offset < whole; offset += 16) {
        DecryptBlock(source + offset, target + offset);
    }
    return 1;
}
