// A 64-bit hash of everything a sector's program text and curve are made from:
// every field, the points and the samples. Equal sectors give equal prints; the
// views key their caches by it and the window tells an edited profile by it.
#pragma once

#include <cstdint>
#include <cstring>

#include "model/Sector.h"

namespace pravix {

// Word-wise mixing (the body and finaliser of 64-bit MurmurHash3): a changed bit
// anywhere reaches every bit of the result, at a few cycles a word.
class TFingerprint {
public:
    void Add(std::uint64_t w) {
        w *= 0x87c37b91114253d5ull;
        w = Rotl(w, 31);
        w *= 0x4cf5ad432745937full;
        H ^= w;
        H = Rotl(H, 27) * 5 + 0x52dce729;
    }
    // The 80 value bits alone: the padding bytes of a long double hold anything.
    void Add(long double v) {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &v, sizeof v);
        std::uint64_t mantissa = 0;
        std::uint16_t exponent = 0;
        std::memcpy(&mantissa, bytes, 8);
        std::memcpy(&exponent, bytes + 8, 2);
        Add(mantissa);
        Add(static_cast<std::uint64_t>(exponent));
    }
    std::uint64_t Value() const {
        std::uint64_t h = H;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
    std::uint64_t H = 0x9e3779b97f4a7c15ull;
};

std::uint64_t SectorFingerprint(const TSector& sector);

// For the caches keyed by fingerprints: drops the entries not marked Used since the
// last call and clears the mark of the others, so a cache holds what one pass used.
template <class TMap>
void ForgetUnused(TMap& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.Used) {
            it->second.Used = false;
            ++it;
        } else {
            it = map.erase(it);
        }
    }
}

}  // namespace pravix
