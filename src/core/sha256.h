#pragma once
// SHA-256 (FIPS 180-4), small and self-contained so that every build, the
// web page's included, names a puzzle's save file the same way.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik {

class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    // Adds bytes to the message; may be called any number of times.
    void update(std::string_view bytes);
    // The digest of everything added; the object is spent afterwards.
    Digest finish();

  private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t filled_ = 0;    // bytes waiting in block_
    uint64_t length_ = 0;  // message bytes so far
};

Sha256::Digest sha256(std::string_view bytes);
// The digest as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace tavik
