#include "art/mixcrypt.h"

#include <algorithm>
#include <gmp.h>
#include <nettle/blowfish.h>

namespace qrvn::core::art {

namespace {

// The game's public modulus (319 bits) and exponent.
constexpr char kModulusHex[] = "51bcda086d39fce4565160d651713fa2e8aa54fa6682b04aabdd0e6af8b0c1e6d1fb4f3daa437f15";
constexpr unsigned long kPublicExponent = 65537;
constexpr std::size_t kCipherBlock = 40;
constexpr std::size_t kPlainBlock = 39;

// mpz_t owned for the length of a scope.
class Number
{
public:
    Number() { mpz_init(m_value); }
    ~Number() { mpz_clear(m_value); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpz_ptr get() { return m_value; }

private:
    mpz_t m_value;
};

void blowfishRun(const BlowfishKey& key, std::span<std::uint8_t> data, bool encrypt)
{
    blowfish_ctx context;
    // Nettle reports a weak key but sets it up all the same; the game uses whatever key it gets.
    (void)blowfish_set_key(&context, key.size(), key.data());
    const std::size_t whole = data.size() / BLOWFISH_BLOCK_SIZE * BLOWFISH_BLOCK_SIZE;
    if (whole == 0)
        return;
    if (encrypt)
        blowfish_encrypt(&context, whole, data.data(), data.data());
    else
        blowfish_decrypt(&context, whole, data.data(), data.data());
}

}  // namespace

BlowfishKey blowfishKeyFromSource(std::span<const std::uint8_t, kKeySourceSize> source)
{
    Number modulus, block, result;
    mpz_set_str(modulus.get(), kModulusHex, 16);
    std::array<std::uint8_t, 2 * kPlainBlock> plain{};
    for (std::size_t b = 0; b < 2; ++b) {
        // Least significant byte first, whole bytes, native bit order within a byte.
        mpz_import(block.get(), kCipherBlock, -1, 1, 0, 0, source.data() + b * kCipherBlock);
        if (mpz_cmp(block.get(), modulus.get()) >= 0)
            mpz_set_ui(result.get(), 1);
        else
            mpz_powm_ui(result.get(), block.get(), kPublicExponent, modulus.get());
        std::array<std::uint8_t, kCipherBlock> bytes{};
        std::size_t count = 0;
        mpz_export(bytes.data(), &count, -1, 1, 0, 0, result.get());  // below the modulus: at most 40 bytes
        std::copy_n(bytes.begin(), kPlainBlock, plain.begin() + std::ptrdiff_t(b * kPlainBlock));
    }
    BlowfishKey key{};
    std::copy_n(plain.begin(), key.size(), key.begin());
    return key;
}

void blowfishDecrypt(const BlowfishKey& key, std::span<std::uint8_t> data)
{
    blowfishRun(key, data, false);
}

void blowfishEncrypt(const BlowfishKey& key, std::span<std::uint8_t> data)
{
    blowfishRun(key, data, true);
}

}  // namespace qrvn::core::art
