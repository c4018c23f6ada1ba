// What both fuzz targets share: reading bytes into a profile in blocks, a print of
// what a reading gave, writing the section, and failing loudly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "document/Profile.h"
#include "text/Conversion.h"
#include "document/SectionReader.h"
#include "platform/Prompts.h"

namespace pravix::fuzz {

// A finding: libFuzzer keeps the input that led here.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) Fail(what, detail);
}

// Beyond this many table points together an input only costs time: the laws
// sample every point, and the file limit itself lies far above it.
constexpr std::int64_t MaxFuzzTablePoints = 5000;

// Block ends at places drawn from the bytes themselves, so that every input is cut
// the same way each time it runs and differently from its neighbours.
inline std::vector<std::size_t> CutsFor(std::string_view bytes) {
    std::uint64_t seed = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) seed = (seed ^ c) * 0x100000001b3ULL;
    std::mt19937_64 random(seed);
    std::vector<std::size_t> cuts;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Mostly short blocks: a marker or line cut in two is what can go wrong.
        const std::size_t step = random() % 4 == 0 ? random() % 512 + 1 : random() % 24 + 1;
        at = std::min(bytes.size(), at + step);
        cuts.push_back(at);
    }
    return cuts;
}

inline std::string LongDoubleText(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

// Every field a reading fills, exactly: two readings are the same when their prints are.
inline std::string SectorPrint(const TSector& s) {
    std::string out;
    for (long long v : {(long long)s.ProfileClass, (long long)s.MoveType, (long long)s.TableLength,
                        (long long)s.LinkAxis, (long long)s.MoveAxis, (long long)s.OutputType,
                        (long long)s.LinkOptions, (long long)s.LinkRepeat, (long long)s.LeadInSpeedSet,
                        (long long)s.LeadInAccelSet, (long long)s.LeadOutSpeedSet,
                        (long long)s.LeadOutAccelSet})
        out += std::to_string(v) + " ";
    for (long double v : {s.LinkDistance, s.LinkSpeed, s.StartPosition, s.MoveDistance, s.ExcitationDistance,
                          s.LeadInPercent, s.LeadOutPercent, s.IdleInPercent, s.IdleOutPercent, s.LeadInSpeed,
                          s.LeadInAccel, s.LeadOutSpeed, s.LeadOutAccel})
        out += LongDoubleText(v) + " ";
    for (const TPointNode* p = s.Points; p; p = p->Next)
        out += "[" + std::to_string(p->Index) + " " + LongDoubleText(p->X) + " " + LongDoubleText(p->Y) + " " +
               LongDoubleText(p->Force) + " " + std::to_string(p->ForceSet) + " " +
               std::to_string(p->SegmentKind) + "]";
    return out + "\n";
}

// Reads `bytes` into the profile's (empty) list as Open reads a file, handed over
// in blocks that end at `cuts` (the last block runs to the end). Returns a print
// of everything the reading gave: its result, its error and every sector.
// Hands `bytes` to the reader in blocks that end at `cuts` (the last block runs to
// the end), then ends the file.
inline void FeedInBlocks(TSectionReader& reader, std::string_view bytes, const std::vector<std::size_t>& cuts) {
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        reader.Feed(bytes.substr(from, cut - from));
        from = cut;
    }
    reader.Feed(bytes.substr(from));
    reader.Finish();
}

inline std::string ReadInto(TProfile& profile, std::string_view bytes, const std::vector<std::size_t>& cuts) {
    TSectionReader reader(profile.Sectors, profile.Laws);
    std::string print;
    try {
        FeedInBlocks(reader, bytes, cuts);
    } catch (const TConversionError& e) {
        print = std::string("error at line ") + std::to_string(e.LineNumber) + ": " + e.what() + "\n";
    }
    const TSectionReadResult& r = reader.Result();
    if (r.TableStartFound) profile.InitialTableValue = r.TableStart;
    print += "section " + std::to_string(r.SectionFound) + " tablestart " + std::to_string(r.TableStartFound) +
             " " + std::to_string(r.TableStart) + " read " + std::to_string(r.SectorsRead) + " refused " +
             std::to_string(r.SectorsRefused) + " skipped " + std::to_string(r.SectorsSkipped) + " points " +
             std::to_string(r.TablePoints) + "\n";
    for (const TSectorList* s = profile.Sectors.First; s; s = s->Next) print += SectorPrint(*s);
    return print;
}

inline std::int64_t TablePointsOf(const TProfile& profile) {
    std::int64_t points = 0;
    for (const TSectorList* s = profile.Sectors.First; s; s = s->Next) points += std::max(s->TableLength, 0);
    return points;
}

// Every law's Update, then the section as a save writes it; false when a sector is
// refused (its values leave the number range), which is the right answer to such
// an input and ends its checks.
inline bool WriteAfterUpdate(TProfile& profile, std::string& section) {
    for (TSectorList* s = profile.Sectors.First; s; s = s->Next) profile.Laws.Of(*s).Update(*s);
    try {
        section = profile.SectionText();
    } catch (const TSectorRefused&) {
        return false;
    }
    return true;
}

}  // namespace pravix::fuzz
