// The profile report from sweeps kept sector by sector, so that a report after an
// edit of one sector sweeps only that sector. What a sector's sweep gives depends
// on the sector and its law alone, except for the chained start, which only
// shifts its positions: a sector whose start moved is shifted from what was kept,
// and swept again only where the shift cannot tell which of two values that
// round to one extreme came first.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "analysis/ContinuousExtremes.h"
#include "analysis/ProfileReport.h"

namespace pravix {

class TReportCache {
public:
    // Equal, field by field and bit for bit, to ReportProfile's. Sweeps of sectors
    // not in this profile are forgotten.
    TProfileReport Report(const TCurveSet& laws, const TSectors& sectors,
                          long double relativeTolerance = DefaultJumpTolerance,
                          const TProfileUnits* units = nullptr);

    // Sectors swept so far (a test tells by it what was kept).
    long long Sweeps() const { return Swept; }

    // From now on a sector's derivatives are taken from `shelf` when it holds
    // them (the views put them there as they sweep).
    void TakeDerivativesFrom(std::shared_ptr<const TDerivativeShelf> shelf) { Derivatives = std::move(shelf); }

private:
    struct TKey {
        std::uint64_t Print;
        const TCurveClass* Law;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    struct THash {
        std::size_t operator()(const TKey& k) const;
    };

    // The last Size strict records of the running maximum (or minimum) of a
    // sector's unshifted positions. Adding a start rounds values together but
    // never swaps two, so the shifted extreme is first reached at the first of the
    // trailing records that round to the same value as the last one.
    struct TRecords {
        static constexpr int Size = 16;
        long double Value[Size] = {};
        long double X[Size] = {};
        int Count = 0;
        long double Last() const { return Value[(Count - 1) % Size]; }
        void Add(long double v, long double x);
        // False when every kept record rounds to the extreme and earlier ones
        // were dropped.
        bool Shifted(long double start, long double& value, long double& at) const;
        // Adds the records of the points after this run's that go beyond its own.
        void Join(const TRecords& later, bool highs);
    };

    // One sector's sweep; the sector numbers are set when the report is assembled.
    struct TSweep {
        TSectorCharacteristics Values;  // its positions shifted by Start
        long double Start = 0;
        long double Largest[DerivativeOrders] = {0, 0, 0, 0};  // with Start
        TExactDerivatives First, Last;  // unshifted
        std::vector<TJointJump> Inner;  // between its segments, unmarked
        TRecords Highs, Lows;
        // Where the curve turns between table points, the positions unshifted:
        // added to the extremes after the table points, at every start alike.
        TCurvePeaks Peaks;
        bool Shiftable = true;  // every position a number
        bool Used = true;
    };

    static TSweep Sweep(const TCurveSet& laws, const TSector& sector, long double start,
                        const TDerivativeShelf::TValues* swept = nullptr);
    // The table points [begin, end) into `run`, as if they were the whole sector.
    static void SweepPoints(const TSectorDerivatives& d, long double start, int begin, int end, TSweep& run);
    // `s` followed by the points of `later`.
    static void Join(TSweep& s, const TSweep& later);
    // The kept sweep's values for another start; false when it must be swept again.
    static bool Shift(TSweep& sweep, long double start);
    TSweep SweepAt(const TCurveSet& laws, const TSector& sector, long double start);
    // The kept sweep of the sector at `start`, shifted there when it can be; false
    // when the sector has to be swept.
    bool KeptAt(const TCurveSet& laws, const TSector& sector, long double start, TSweep& s);

    std::unordered_map<TKey, TSweep, THash> Kept;
    std::shared_ptr<const TDerivativeShelf> Derivatives;
    long long Swept = 0;
};

}  // namespace pravix
