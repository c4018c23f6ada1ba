// WriteShortest against std::to_chars on 10^8 random values and on the values the
// CSV of random sectors of every class writes: too long for the quick suite, run
// by `make bench`. Each prints how often its fast path left the value to to_chars.
#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <vector>

#include "analysis/SectorDerivatives.h"
#include "analysis/UnitRule.h"
#include "document/Profile.h"
#include "platform/Chunks.h"
#include "support/FastTableCheck.h"
#include "text/ShortestText.h"

namespace {

using namespace pravix;

struct TTally {
    std::atomic<unsigned long long> Values{0}, Fallbacks{0}, Differences{0};
    void Print(const char* what) const {
        std::printf("%s: %llu values, %llu left to to_chars (%.2e), %llu different\n", what, Values.load(),
                    Fallbacks.load(), static_cast<double>(Fallbacks.load()) / static_cast<double>(Values.load()),
                    Differences.load());
    }
};

// Compares one value; a difference is reported once per batch to keep the log short.
bool Check(long double v, TTally& tally, unsigned long long& fallbacks) {
    char ours[ShortestTextMax], fast[ShortestTextMax], theirs[64];
    const char* end = WriteShortest(ours, v);
    if (!WriteShortestFast(fast, v)) ++fallbacks;
    const char* their = std::to_chars(theirs, theirs + sizeof theirs, v).ptr;
    if (end - ours == their - theirs && std::memcmp(ours, theirs, static_cast<std::size_t>(end - ours)) == 0) return true;
    if (++tally.Differences <= 5)
        ADD_FAILURE() << "to_chars " << std::string_view(theirs, static_cast<std::size_t>(their - theirs))
                      << ", ours " << std::string_view(ours, static_cast<std::size_t>(end - ours));
    return false;
}

long double FromBits(std::uint64_t significand, unsigned field, bool negative) {
    long double v = 0;
    unsigned char bytes[sizeof v] = {};
    std::memcpy(bytes, &significand, 8);
    const auto top = static_cast<std::uint16_t>(field | (negative ? 0x8000u : 0u));
    std::memcpy(bytes + 8, &top, 2);
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Half of them over every exponent, half within 2^±100 where tables live; all
// encodings arithmetic makes (normal numbers with their integer bit, subnormals).
TEST(ShortestTextLong, HundredMillionRandomValuesAreToCharsText) {
    TTally all, near;
    constexpr std::size_t Batches = 1000, PerBatch = 100000;
    ForEachItem(Batches, [&](std::size_t batch) {
        std::mt19937_64 random(20270101 + batch);
        unsigned long long fallbacksAll = 0, fallbacksNear = 0;
        for (std::size_t i = 0; i < PerBatch / 2; ++i) {
            const std::uint64_t bits = random();
            const auto field = static_cast<unsigned>(bits % 0x7fff);
            const std::uint64_t m = field == 0 ? random() >> 1 : random() | std::uint64_t{1} << 63;
            Check(FromBits(m, field, (bits >> 20) & 1), all, fallbacksAll);
            const auto close = static_cast<unsigned>(16383 - 100 + static_cast<int>((bits >> 32) % 201));
            Check(FromBits(random() | std::uint64_t{1} << 63, close, (bits >> 21) & 1), near, fallbacksNear);
        }
        all.Values += PerBatch / 2;
        near.Values += PerBatch / 2;
        all.Fallbacks += fallbacksAll;
        near.Fallbacks += fallbacksNear;
    });
    all.Print("every exponent");
    near.Print("within 2^100");
    EXPECT_EQ(all.Differences + near.Differences, 0u);
}

// x, position (from a random start), speed, acceleration and jerk of every table
// point of random sectors of the six closed-form classes, as the CSV takes them.
TEST(ShortestTextLong, ValuesOfTheCsvOfRandomSectorsAreToCharsText) {
    pravix::testing::TFastTableCases cases(20270102);
    TTally tally;
    unsigned long long points = 0;
    while (points < 10000000ULL) {
        std::vector<TSector> sectors;
        std::vector<long double> starts;
        for (int k = 0; k < 16; ++k) {
            starts.push_back(cases.NextStart(0));
            TSector s = cases.NextSector();
            s.TableLength = 2 + s.TableLength % 100000;
            points += static_cast<unsigned long long>(s.TableLength);
            sectors.push_back(s);
        }
        ForEachItem(sectors.size(), [&](std::size_t k) {
            // A law may keep a sector's constants: each thread has laws of its own.
            const TCurveSet laws;
            const TSector& s = sectors[k];
            const TSectorDerivatives d(laws, s);
            const long double start = starts[k];
            unsigned long long fallbacks = 0, values = 0;
            for (int i = 0; i < d.TablePoints(); ++i) {
                const TExactDerivatives v = d.AtTablePoint(i);
                // The CSV writes its zeros itself.
                const long double row[5] = {d.UnitX(i), v.D[0] + start, v.D[1], v.D[2], v.D[3]};
                for (long double value : row)
                    if (value != 0) {
                        Check(value, tally, fallbacks);
                        ++values;
                    }
            }
            tally.Values += values;
            tally.Fallbacks += fallbacks;
        });
    }
    tally.Print("csv values");
    EXPECT_EQ(tally.Differences.load(), 0u);
}

// Every sample and test profile (the piecewise sectors and the units among them),
// its tables made 20,001 points long: each value of its CSV, the unit factors and
// the per-second columns applied as the CSV applies them.
TEST(ShortestTextLong, ValuesOfTheCsvOfEverySampleProfileAreToCharsText) {
    TTally tally;
    unsigned long long fallbacks = 0;
    for (const char* folder : {PRAVIX_EXAMPLES, PRAVIX_FIXTURES})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".BAS") continue;
            TSilentPrompts prompts;
            TProfile profile(prompts);
            try {
                if (profile.Open(entry.path().string()) != TOpenResult::Loaded) continue;
            } catch (const std::exception&) {
                continue;
            }
            for (TSectorList* node = profile.Sectors.First; node; node = node->Next) node->TableLength = 20001;
            const TUnitRule rule = profile.Units.Set() ? TUnitRule(profile.Units, profile.Sectors) : TUnitRule();
            for (const TSectorList* node = profile.Sectors.First; node; node = node->Next) {
                const TSectorDerivatives d(profile.Laws, *node);
                const TSectorScale scale = rule.Of(*node);
                for (int i = 0; i < d.TablePoints(); ++i) {
                    const TExactDerivatives v = d.AtTablePoint(i);
                    std::vector<long double> row = {scale.AxisLength(d.UnitX(i))};
                    for (int k = 0; k < 4; ++k) {
                        const long double figure = v.D[k] * scale.FigureFactor(DerivativeAt(k));
                        row.push_back(figure);
                        if (k > 0 && scale.HasPerSecond()) row.push_back(figure * scale.PerSecondFactor(DerivativeAt(k)));
                    }
                    for (long double value : row)
                        if (value != 0 && std::isfinite(value)) {
                            Check(value, tally, fallbacks);
                            ++tally.Values;
                        }
                }
            }
        }
    tally.Fallbacks += fallbacks;
    tally.Print("sample profiles");
    EXPECT_GT(tally.Values.load(), 1000000u);
    EXPECT_EQ(tally.Differences.load(), 0u);
}

}  // namespace
