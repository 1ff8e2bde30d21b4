/*
 * Compresses and encrypts byte buffers and reverses both, using Brotli and OpenSSL. Encrypt draws
 * an IV, runs AES and then computes the HMAC over the ciphertext; Decrypt recomputes that HMAC and
 * compares it before it starts the cipher. Compression and encryption do not call each other, so
 * the caller chains them and must undo them in reverse order. Failures are reported by exceptions,
 * and the library handles are released on those paths too.
 */
#include "game/save/SaveEncryption.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"

namespace {

// OpenSSL takes int lengths; larger inputs go through in slices.
constexpr std::size_t Slice = std::size_t{1} << 30;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

void CheckKey(std::span<const std::uint8_t> key) {
    // OpenSSL gets the key as a bare pointer and reads 32 bytes for AES-256, so a shorter span
    // would be read past its end.
    if (key.size() != SaveEncryption::KeySize) throw std::invalid_argument("Encryption key has invalid length.");
}

SaveEncryption::Hmac ComputeHmac(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key) {
    SaveEncryption::Hmac mac{};
    unsigned int length = 0;
    static const std::uint8_t empty = 0;
    // The data pointer of an empty span may be null, so a dummy byte stands in; with a size of 0
    // it is not read.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.empty() ? &empty : data.data(),
              data.size(), mac.data(), &length) ||
        length != mac.size())
        throw std::runtime_error("HMAC computation failed");
    return mac;
}

// Runs the cipher over `input` in slices and finishes it; false when the final block is bad.
bool RunCipher(EVP_CIPHER_CTX* ctx, bool encrypt, std::span<const std::uint8_t> input,
               std::vector<std::uint8_t>& out) {
    // Room for one extra block, because padding adds 1 to 16 bytes. An input of 20 bytes gets a
    // buffer of 36 and encrypts to 32; an input of 32 encrypts to 48, which fills the buffer.
    out.resize(input.size() + SaveEncryption::IvSize);
    std::size_t written = 0;
    for (std::size_t at = 0; at < input.size(); at += Slice) {
        const int n = static_cast<int>(std::min(Slice, input.size() - at));
        int produced = 0;
        const int ok = encrypt ? EVP_EncryptUpdate(ctx, out.data() + written, &produced, input.data() + at, n)
                               : EVP_DecryptUpdate(ctx, out.data() + written, &produced, input.data() + at, n);
        if (ok != 1) return false;
        // The cipher holds back incomplete blocks between calls, so `produced` can differ from the
        // slice size and the write position must follow it.
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    // Encrypting, this writes the padded last block, so even empty input gives 16 bytes.
    // Decrypting, it checks and removes the padding, and fails if the input was not whole blocks.
    const int ok = encrypt ? EVP_EncryptFinal_ex(ctx, out.data() + written, &produced)
                           : EVP_DecryptFinal_ex(ctx, out.data() + written, &produced);
    if (ok != 1) return false;
    out.resize(written + static_cast<std::size_t>(produced));
    return true;
}

}  // namespace

std::vector<std::uint8_t> SaveEncryption::Encrypt(std::span<const std::uint8_t> data,
                                                  std::span<const std::uint8_t> key, Iv& iv, Hmac& hmac) {
    CheckKey(key);
    // Each call overwrites `iv`. The caller has to keep it with the ciphertext, as Decrypt needs
    // the same one.
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1)
        throw std::runtime_error("No secure random source for the IV");
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1)
        throw std::runtime_error("AES set-up failed");
    std::vector<std::uint8_t> encrypted;
    if (!RunCipher(ctx.get(), true, data, encrypted)) throw std::runtime_error("AES encryption failed");
    // Set only once encryption has succeeded, so after an earlier throw `hmac` still holds its old
    // content.
    hmac = ComputeHmac(encrypted, key);
    return encrypted;
}

std::vector<std::uint8_t> SaveEncryption::Decrypt(std::span<const std::uint8_t> encrypted,
                                                  std::span<const std::uint8_t> key,
                                                  std::span<const std::uint8_t> iv,
                                                  std::span<const std::uint8_t> hmac) {
    CheckKey(key);
    const Hmac expected = ComputeHmac(encrypted, key);
    // The sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides. A wrong key is also reported here, since the HMAC uses the same key as the cipher.
    if (hmac.size() != expected.size() || CRYPTO_memcmp(hmac.data(), expected.data(), expected.size()) != 0)
        throw std::runtime_error("HMAC verification failed");
    // The cipher reads the IV through a bare pointer too, so its size must be settled before
    // set-up.
    if (iv.size() != IvSize) throw std::invalid_argument("The IV must be 16 bytes");
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1)
        throw std::runtime_error("AES set-up failed");
    std::vector<std::uint8_t> plain;
    if (!RunCipher(ctx.get(), false, encrypted, plain))
        throw std::runtime_error("Decryption failed: the ciphertext or its padding is invalid");
    return plain;
}

std::vector<std::uint8_t> SaveEncryption::Compress(std::span<const std::uint8_t> input) {
    return Compress(input, BrotliQuality);
}

std::vector<std::uint8_t> SaveEncryption::Compress(std::span<const std::uint8_t> input, int quality) {
    // Sized for the worst case, so one call is enough. The bound is 0 when it cannot be expressed
    // in a size_t; the minimum of 16 keeps the buffer non-empty.
    std::vector<std::uint8_t> out(std::max<std::size_t>(BrotliEncoderMaxCompressedSize(input.size()), 16));
    // Goes in as the capacity and comes back as the number of bytes written, to which the buffer
    // is then cut.
    std::size_t size = out.size();
    static const std::uint8_t empty = 0;
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                               input.empty() ? &empty : input.data(), &size, out.data()))
        throw std::runtime_error("Brotli compression failed");
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> SaveEncryption::Decompress(std::span<const std::uint8_t> input, std::size_t maxOutput) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!state) throw std::bad_alloc();

    std::vector<std::uint8_t> out;
    std::uint8_t chunk[64 * 1024];
    // The decoder advances these two as it consumes input, so they live outside the loop, while
    // the output pair starts afresh for each chunk.
    std::size_t availableIn = input.size();
    const std::uint8_t* nextIn = input.data();
    for (;;) {
        std::size_t availableOut = sizeof chunk;
        std::uint8_t* nextOut = chunk;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(state.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        const std::size_t produced = sizeof chunk - availableOut;
        // out.size() never exceeds maxOutput, so the subtraction cannot wrap. With a limit of
        // 100000, a first chunk of 65536 leaves 34464, and a second of 40000 throws before it is
        // appended.
        if (produced > maxOutput - out.size())
            throw std::runtime_error(engine::Format("Save data decompresses to more than {0} bytes", maxOutput));
        out.insert(out.end(), chunk, chunk + produced);
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                if (availableIn != 0) throw std::runtime_error("Bytes follow the end of the compressed save data");
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                continue;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                // The whole input was offered from the start, so a request for more means the
                // stream stops early. Empty input ends here as well.
                throw std::runtime_error("The compressed save data is truncated");
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                throw std::runtime_error(std::string("The compressed save data is broken: ") +
                                         BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
        }
    }
}
