/*
 * Runs AES in ECB mode on libcrypto contexts built from a stored key. MakeKey stores the key and
 * sets up the encrypting context, Schedule makes the decrypting one when first needed, and block
 * work passes through Run. Forget drops contexts and key together, so no context outlives its key.
 * Even encryption works through the object's own contexts, so one instance must not be used by two
 * threads at once.
 */
#include "comm/Rijndael.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>

namespace {

// The three ECB ciphers, fetched from the default provider once per process
// (a fetch per key schedule costs more than the schedule). Initialising a
// local static is safe when two threads schedule their first key at once.
const EVP_CIPHER* EcbCipher(uint32_t keyBytes) {
    static EVP_CIPHER* const ciphers[3] = {EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr),
                                           EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr),
                                           EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr)};
    // Key sizes 16, 24 and 32 map to indexes 0, 1 and 2; MakeKey admits no other. A failed fetch
    // stays null for the process and is caught in Schedule.
    return ciphers[(keyBytes - 16) / 8];
}

}  // namespace

CRijndael::~CRijndael() {
    Forget();
}

CRijndael::CRijndael(const CRijndael& other) : CAes(other) {
    *this = other;
}

CRijndael& CRijndael::operator=(const CRijndael& other) {
    // Without this test, self-assignment would wipe the key before copying it.
    if (this != &other) {
        Forget();
        keyBytes_ = other.keyBytes_;
        std::memcpy(key_, other.key_, sizeof(key_));
    }
    return *this;
}

void CRijndael::Forget() {
    EVP_CIPHER_CTX_free(encrypt_);
    EVP_CIPHER_CTX_free(decrypt_);
    encrypt_ = nullptr;
    decrypt_ = nullptr;
    OPENSSL_cleanse(key_, sizeof(key_));
    keyBytes_ = 0;
}

int CRijndael::MakeKey(const uint8_t* key, uint32_t keyBits) {
    Forget();
    // Rounds up to whole words: 100 bits gives 4 and reads 16 bytes, while 160 gives 5 and is
    // refused, with the previous key already gone.
    const uint32_t nk = (keyBits + 31) / 32;
    if (key == nullptr || (nk != 4 && nk != 6 && nk != 8)) {
        return 0;
    }
    keyBytes_ = nk * 4;
    std::memcpy(key_, key, keyBytes_);
    if (Schedule(true) == nullptr) {
        Forget();
        return 0;
    }
    return 1;
}

bool CRijndael::HoldsKey(const uint8_t* key, uint32_t keyBits) const {
    // Without the keyBytes_ test, an unkeyed cipher asked about 0 bits would match, as zero bytes
    // compare equal.
    return key != nullptr && keyBytes_ != 0 && (keyBits + 31) / 32 * 4 == keyBytes_ &&
           CRYPTO_memcmp(key_, key, keyBytes_) == 0;
}

evp_cipher_ctx_st* CRijndael::Schedule(bool encrypt) {
    EVP_CIPHER_CTX*& ctx = encrypt ? encrypt_ : decrypt_;
    if (ctx != nullptr || keyBytes_ == 0) {
        return ctx;
    }
    const EVP_CIPHER* cipher = EcbCipher(keyBytes_);
    ctx = EVP_CIPHER_CTX_new();
    // Padding must be off, or decryption would hold back the last block and the length check in
    // Run would fail. After a failure the pointer is null again, so the next call retries.
    if (cipher == nullptr || ctx == nullptr ||
        EVP_CipherInit_ex2(ctx, cipher, key_, nullptr, encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        ctx = nullptr;
    }
    return ctx;
}

bool CRijndael::Run(bool encrypt, const uint8_t* in, uint32_t length, uint8_t* out) {
    EVP_CIPHER_CTX* ctx = Schedule(encrypt);
    if (ctx == nullptr) {
        return false;
    }
    // Tested after the context, so an unkeyed cipher fails even on empty input.
    if (length == 0) {
        return true;
    }
    // Without padding and with whole blocks, ECB keeps nothing back between
    // calls, so one context serves every call of this key.
    int written = 0;
    return EVP_CipherUpdate(ctx, out, &written, in, int(length)) == 1 &&
           uint32_t(written) == length;
}

void CRijndael::EncryptBlock(const uint8_t in[16], uint8_t out[16]) {
    if (!Run(true, in, 16, out)) {
        std::memset(out, 0, 16);
    }
}

void CRijndael::DecryptBlock(const uint8_t in[16], uint8_t out[16]) {
    if (!Run(false, in, 16, out)) {
        std::memset(out, 0, 16);
    }
}

int CRijndael::EncryptEcb(const uint8_t* source, uint32_t length, uint8_t* target,
                          uint32_t& outputLength) {
    outputLength = EcbOutputLength(length);
    if (target == nullptr) {
        return 1;
    }
    // For 20 bytes, whole is 16 and the output 32: the last 4 bytes plus 12 zeros form the second
    // block. This also works in place, since the first Run writes only 16 bytes and leaves the
    // tail intact.
    const uint32_t whole = length - length % 16;
    if (!Run(true, source, whole, target)) {
        return 0;
    }
    uint8_t block[16] = {};
    if (length % 16 != 0) {
        std::memcpy(block, source + whole, length % 16);
        return Run(true, block, 16, target + whole) ? 1 : 0;
    }
    std::memcpy(target + whole, block, 16);
    return 1;
}

bool CRijndael::EncryptBlocks(const uint8_t* source, uint32_t length, uint8_t* target) {
    return length % 16 == 0 && Run(true, source, length, target);
}

int CRijndael::DecryptEcb(const uint8_t* source, uint32_t length, uint8_t* target,
                          uint32_t& outputLength) {
    outputLength = EcbOutputLength(length);
    if (target == nullptr) {
        return 1;
    }
    // For 32 input bytes outputLength is 48 but only 32 are written, so it is not the size of the
    // data. A closing zero block from EncryptEcb is deciphered too, into bytes without meaning.
    return Run(false, source, length - length % 16, target) ? 1 : 0;
}
