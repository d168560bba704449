#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4), the fingerprint that names the exact edition of a
// text in every export, print and stored description.
namespace numerel {

class Sha256 {
public:
    Sha256();
    // Adds bytes; may be called any number of times before digest().
    void update(std::string_view bytes);
    // The 32 bytes of the hash of everything added. Ends the hashing.
    std::array<uint8_t, 32> digest();

private:
    void block(const uint8_t* data);
    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> pending_{};
    size_t pendingSize_ = 0;
    uint64_t totalBytes_ = 0;
};

// The hash of bytes as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace numerel
