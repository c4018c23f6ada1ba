// One sweep of a sector at its table points for one order, kept in value space so
// that a new vertical scale, offset or colour needs no second sweep: the range the
// sweep found and the vertices the curve is drawn through. Where the samples
// outnumber the pixel columns, a column keeps only what the full polyline covers
// there: its first, lowest, highest and last sample.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "analysis/SectorDerivatives.h"
#include "analysis/UnitRule.h"
#include "document/CurveClasses.h"

namespace pravix {

// Where the curve's positions fall in pixels: px(x) = X0 + PlotWidth x.
struct TCurveGeometry {
    std::int32_t X0 = 0;
    std::int32_t PlotWidth = 0;
    friend bool operator==(const TCurveGeometry&, const TCurveGeometry&) = default;
};

struct TCurveVertex {
    std::int32_t X;      // rnd(px) of the sample
    std::int32_t Index;  // the sample's number, for its colour
    long double Value;   // as the law gave it
};

struct TSampledCurve {
    TSectorRange Range;  // equal to AnalyseRange's
    long double End = 0; // Evaluate at 1 after the sweep, for the end guide
    std::vector<TCurveVertex> Vertices;
    // The index ranges [first, last] of the columns kept as four vertices: their
    // segments all take one colour, which a colouring law must confirm.
    std::vector<std::pair<std::int32_t, std::int32_t>> ReducedRuns;
};

// `colours`, when given, holds each sample's pen: a column whose samples differ in
// colour keeps all of them. `values`, when given, are the samples in place of the
// law's Evaluate (0 past their end; the last one is the end value).
TSampledCurve SampleCurve(TCurveClass& law, const TSector& sector, TDerivative order, TCurveGeometry g,
                          const std::vector<TColor>* colours = nullptr, const TVector* values = nullptr);

// The lowest and highest of a run of samples, each the first of equal ones, as a
// scan in sweep order finds them; a run holding a value that is not finite has no
// extremes to reduce a column by.
struct TSampleExtremes {
    long double Minimum = 0;
    long double Maximum = 0;
    std::int32_t MinimumAt = 0;
    std::int32_t MaximumAt = 0;
    bool Finite = true;
    static TSampleExtremes Of(std::int32_t index, long double value);
    // `later` follows this run directly.
    void Extend(const TSampleExtremes& later);
};

// The extremes of a long sweep over blocks of samples and over pairs of those, up
// to one for the whole sweep, so any run of whole blocks is answered from a few of
// them. Level 0 holds blocks of Block samples.
class TSampleEnvelope {
public:
    static constexpr int Block = 32;
    explicit TSampleEnvelope(const TVector& samples);
    // The blocks [from, to) of level 0, to > from.
    TSampleExtremes OfBlocks(int from, int to) const;
    std::size_t Blocks() const { return Levels.empty() ? 0 : Levels.front().size(); }

private:
    std::vector<std::vector<TSampleExtremes>> Levels;
};

// What a kept sweep is found by: the sector's fingerprint, its law, the order, the
// scale of the figures drawn in place of the law's values (0 for the law's own)
// and, for the vertices, the geometry.
struct TSweepKey {
    std::uint64_t Print = 0;
    const TCurveClass* Law = nullptr;
    TDerivative Order{};
    std::uint64_t Scale = 0;
    TCurveGeometry Geometry;  // zero for ranges
    friend bool operator==(const TSweepKey&, const TSweepKey&) = default;
};
struct TSweepKeyHash {
    std::size_t operator()(const TSweepKey& k) const;
};

// A sector's figures in units at one order (what AxisUnitsOf samples), or the
// law's own values (the position, drawn without figures), with their range and,
// for a long sector, their envelope: swept once, drawn at any geometry.
struct TKeptFigures {
    TSweepKey Key;
    TVector Values;
    TSectorRange Range;  // RangeOfSamples of the values over the law's span
    std::shared_ptr<const TSampleEnvelope> Envelope;
    long double End = 0;  // the law's EndMark, for the law's own values
};
// The key of the sector's figures at `order` by `scale` (its Scale is never 0).
TSweepKey FiguresKey(const TCurveClass& law, const TSector& sector, TDerivative order, const TSectorScale& scale);
// The key of the law's own values at `order` (Scale 0), as the views' caches keep them.
TSweepKey LawValuesKey(const TCurveClass& law, const TSector& sector, TDerivative order);
// Sweeps the figures, or the law's values for a key of Scale 0, on the pool's
// threads where the law allows it.
std::shared_ptr<const TKeptFigures> SweepFigures(const TCurveSet& laws, const TSectorScale& scale,
                                                 const TSector& sector, TDerivative order, const TSweepKey& key);

class TFigureSweeps;

// Sweeps of the sectors a view draws, keyed by the sector's fingerprint, its law,
// the order and (for the vertices) the geometry. Whatever one paint did not use is
// forgotten at its end, so the cache holds one picture's sweeps at most.
//
// A law that may be evaluated in any order keeps, for every sector drawn, the
// range, the end and either the samples (a short sector) or their envelope: a new
// geometry (a resize, a zoom) is then traced from the envelope and the few samples
// at the columns' edges, evaluated again, without a second sweep.
class TCurveCache {
public:
    TCurveCache();
    // From now on this cache and `other` hand each other the values of their
    // newest sweeps, so two views drawing one sector at different geometries (the
    // sector view and its slice of the complete profile) evaluate it once.
    void ShareSweepsWith(TCurveCache& other);
    // From now on a closed form's position and speed are swept through its exact
    // derivatives (which give them to the last bit), and these are put on `shelf`
    // for the report of the same sector.
    void KeepDerivativesIn(std::shared_ptr<TDerivativeShelf> shelf) { Derivatives = std::move(shelf); }
    // From now on the figures of long sectors come from `ahead`, which sweeps them
    // off this thread: a paint waits for them only a little (WaitForAhead at
    // most, and not at all once a paint has given up until `ahead` delivers).
    void TakeFiguresFrom(std::shared_ptr<TFigureSweeps> ahead) { Ahead = std::move(ahead); }
    static constexpr int WaitForAheadMs = 30;
    // Sectors up to this many points are swept where they are drawn, even with
    // `ahead`: sweeping them costs less than handing them over.
    static constexpr int AheadFrom = 1 << 10;
    // Whether the sector's figures come from `ahead` (TakeFiguresFrom).
    static bool SweepsAhead(const TCurveClass& law, const TSector& sector);

    // The sector's figures at `order` by `scale`, kept as long as they are drawn;
    // null while `ahead` has not delivered them.
    const TVector* Figures(const TCurveSet& laws, const TSectorScale& scale, const TSector& sector,
                           TDerivative order);

    // The sector's range; a sector not yet swept is swept with this geometry, so
    // the curve drawn next comes from the same samples.
    TSectorRange Range(TCurveClass& law, const TSector& sector, TDerivative order, TCurveGeometry g);
    const TSampledCurve& Curve(TCurveClass& law, const TSector& sector, TDerivative order,
                               TCurveGeometry g);
    // The sector's JerkShape, which the views draw in place of the law's own values.
    const TVector& Jerk(const TCurveSet& laws, const TSector& sector);
    // For `samples` that are this cache's Jerk or Figures of the sector: their RangeOfSamples,
    // and their curve as SampleCurve traces them, both kept like a sweep's. Other
    // samples are not the cache's to keep: the range is computed, the curve null.
    // The curve's own Range is not that of a sweep: draw with SamplesRange.
    TSectorRange SamplesRange(TCurveClass& law, const TSector& sector, const TVector& samples);
    const TSampledCurve* SamplesCurve(TCurveClass& law, const TSector& sector, const TVector& samples,
                                      TCurveGeometry g);
    void EndPaint();
    // Whether a Range or Curve since the last EndPaint found its sweep still on
    // its way (TakeFiguresFrom): what they gave is no picture, the notice is.
    bool Missing() const { return Missed; }

private:
    using TKey = TSweepKey;
    using THash = TSweepKeyHash;
    template <class T>
    struct TEntry {
        T Value;
        bool Used = true;
    };
    // A sweep's samples, for any geometry: all of them, or their envelope.
    struct TSwept {
        TKey Key;
        int Count = 0;
        TVector Values;
        std::shared_ptr<const TSampleEnvelope> Envelope;
        bool Exact = false;  // the samples are the law's exact derivatives
        long double End = 0;
        TSectorRange Range;
    };
    // Up to this many samples a kept sweep holds them all: tracing them costs less
    // than evaluating a column's edges again.
    static constexpr int MaxKeptSamples = 1 << 13;
    // The newest sweeps' samples only: at a hundred thousand points each, keeping
    // every sector's would cost more memory than the second sweep costs time.
    struct TShelf {
        static constexpr std::size_t MaxSweeps = 4;
        static constexpr std::size_t MaxSamples = std::size_t{1} << 21;
        std::vector<std::shared_ptr<const TSwept>> Newest;  // oldest first
        std::shared_ptr<const TSwept> Find(const TKey& key) const;
        void Put(std::shared_ptr<const TSwept> swept);
        // The sweeps of laws evaluated in any order, for as long as a cache that
        // shares this shelf still draws them.
        std::unordered_map<TKey, std::shared_ptr<const TSwept>, THash> Kept;
    };
    static TKey KeyOf(const TCurveClass& law, const TSector& sector, TDerivative order);
    const TSampledCurve& Sweep(TCurveClass& law, const TSector& sector, const TKey& rangeKey,
                               TCurveGeometry g);
    std::shared_ptr<TSwept> SweepAnew(TCurveClass& law, const TSector& sector, const TKey& rangeKey);
    void Keep(TCurveClass& law, std::shared_ptr<TSwept> swept);
    std::shared_ptr<const TSwept> FindSwept(const TKey& rangeKey);
    void Touch(const TKey& rangeKey);

    std::unordered_map<TKey, TEntry<TSectorRange>, THash> Ranges;
    std::unordered_map<TKey, TEntry<TSampledCurve>, THash> Curves;
    struct TJerk {
        TVector Values;
        bool Ranged = false;
        TSectorRange Range;
        std::shared_ptr<const TSampleEnvelope> Envelope;  // once a crowded curve needs it
    };
    TJerk* KeptJerk(const TCurveClass& law, const TSector& sector, const TVector& samples);
    std::unordered_map<TKey, TEntry<TJerk>, THash> Jerks;
    std::unordered_map<TKey, TEntry<std::shared_ptr<const TKeptFigures>>, THash> KeptFigures;
    const TKeptFigures* FiguresOfSamples(const TVector& samples) const;
    std::shared_ptr<TFigureSweeps> Ahead;
    bool Missed = false;
    // The law's values from `Ahead`, as a sweep of this cache; null while they
    // are on their way.
    std::shared_ptr<TSwept> SweptAhead(TCurveClass& law, const TSector& sector, const TKey& rangeKey);
    // When the paint under way stops waiting for `Ahead`; unset until it first waits.
    std::optional<std::chrono::steady_clock::time_point> Deadline;
    std::unordered_map<TKey, TEntry<std::shared_ptr<const TSwept>>, THash> Kept;
    std::shared_ptr<TShelf> Shelf;
    std::shared_ptr<TDerivativeShelf> Derivatives;
};

}  // namespace pravix
