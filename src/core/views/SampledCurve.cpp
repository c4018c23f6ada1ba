#include "views/SampledCurve.h"

#include <algorithm>
#include <cmath>

#include "analysis/SectorDerivatives.h"
#include "views/SectorGraph.h"
#include "model/SectorFingerprint.h"
#include "platform/Chunks.h"

namespace pravix {

namespace {

// Appends one pixel column's samples. Four vertices cover what all of them do: the
// segments inside a column are vertical, so they cover the rows from its lowest to
// its highest value, and the joins to the neighbours start and end at its first
// and last sample. Non-finite values have no order to take extremes by, and a
// change of colour must stay where it is: such columns keep every sample.
void FlushColumn(std::vector<TCurveVertex>& column, TSampledCurve& curve,
                 const std::vector<TColor>* colours) {
    if (column.empty()) return;
    bool reducible = column.size() > 4;
    std::size_t low = 0, high = 0;
    for (std::size_t i = 0; reducible && i < column.size(); ++i) {
        const TCurveVertex& v = column[i];
        if (!std::isfinite(v.Value) ||
            (colours && (*colours)[v.Index] != (*colours)[column.front().Index])) {
            reducible = false;
            break;
        }
        if (v.Value < column[low].Value) low = i;
        if (v.Value > column[high].Value) high = i;
    }
    if (reducible) {
        curve.ReducedRuns.emplace_back(column.front().Index, column.back().Index);
        for (std::size_t i : {std::size_t{0}, low, high, column.size() - 1})
            curve.Vertices.push_back(column[i]);
    } else {
        curve.Vertices.insert(curve.Vertices.end(), column.begin(), column.end());
    }
    column.clear();
}

}  // namespace

namespace {

// The pixel column of position x: the expression of TGraphScale::Px, so every
// vertex sits where it did.
std::int32_t ColumnOf(TCurveGeometry g, long double x) { return Rnd(g.X0 + g.PlotWidth * x); }

// As many samples as columns (or fewer) are drawn one by one, as they always were.
long long Columns(TCurveGeometry g) { return std::llabs(static_cast<long long>(g.PlotWidth)) + 1; }
bool Crowded(int n, TCurveGeometry g) { return n > Columns(g); }

// The vertices of samples [first, last) of n at geometry g; y(i, x) gives sample i
// at x. `range`, when given, takes in every sample.
template <class TY>
void Trace(TSampledCurve& curve, int first, int last, int n, long double step, TCurveGeometry g,
           const std::vector<TColor>* colours, TRangeSweep* range, TY&& y) {
    const bool reduce = Crowded(n, g);
    std::vector<TCurveVertex> column;
    curve.Vertices.reserve(reduce ? 4 * Columns(g) * (last - first) / n + 4 : last - first);
    for (int i = first; i < last; ++i) {
        // The law is asked at the table point's own x; the pixel stays where the
        // step has always put it.
        const long double x = TablePointX(i, n);
        const long double v = y(i, x);
        if (range) range->Add(i, x, v);
        const TCurveVertex vertex{ColumnOf(g, i * step), i, v};
        if (!reduce) {
            curve.Vertices.push_back(vertex);
            continue;
        }
        if (!column.empty() && column.back().X != vertex.X) FlushColumn(column, curve, colours);
        column.push_back(vertex);
    }
    FlushColumn(column, curve, colours);
}

// The law's samples in sweep order. A law that allows it is evaluated a block
// ahead on several threads, each sample at the very x the sweep asks for.
class TLawSamples {
public:
    TLawSamples(TCurveClass& law, const TSector& sector, int order, TSampling sampling)
        : Law(law), Sector(sector), Order(order), Sampling(sampling),
          Ahead(law.EvaluatesConcurrently()) {}

    long double At(int i, long double x) {
        if (!Ahead) return Law.Evaluate(Sector, Order, x);
        if (i < First || i >= First + static_cast<int>(Block.size())) Fill(i);
        return Block[static_cast<std::size_t>(i - First)];
    }

private:
    static constexpr int BlockSize = 1 << 16;
    void Fill(int first) {
        First = first;
        Block.resize(static_cast<std::size_t>(std::min(BlockSize, Sampling.Count - first)));
        // What the law solves from the sector is kept before the threads share it.
        Law.Evaluate(Sector, Order, Sampling.X(first));
        ForEachChunk(Block.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t j = begin; j < end; ++j)
                Block[j] = Law.Evaluate(Sector, Order, Sampling.X(first + static_cast<int>(j)));
        });
    }
    TCurveClass& Law;
    const TSector& Sector;
    const int Order;
    const TSampling Sampling;
    const bool Ahead;
    int First = 0;
    TVector Block;
};

// The vertices of `values`, sampled `step` apart, at geometry g. Crowded columns
// are traced on several threads, each range starting at a column's first sample,
// so that every column is reduced whole, as in one run.
void TraceValues(TSampledCurve& curve, const TVector& values, long double step, TCurveGeometry g) {
    const int n = static_cast<int>(values.size());
    const auto y = [&](int i, long double) { return values[static_cast<std::size_t>(i)]; };
    if (!Crowded(n, g)) return Trace(curve, 0, n, n, step, g, nullptr, nullptr, y);
    const auto columnStart = [&](int i) {
        while (i > 0 && i < n && ColumnOf(g, i * step) == ColumnOf(g, (i - 1) * step)) ++i;
        return i;
    };
    std::vector<TSampledCurve> parts =
        MapChunks<TSampledCurve>(static_cast<std::size_t>(n), [&](std::size_t begin, std::size_t end) {
            TSampledCurve part;
            Trace(part, columnStart(static_cast<int>(begin)), columnStart(static_cast<int>(end)), n, step, g,
                  nullptr, nullptr, y);
            return part;
        });
    curve.Vertices.reserve(static_cast<std::size_t>(4 * Columns(g)));
    for (const TSampledCurve& part : parts) {
        curve.Vertices.insert(curve.Vertices.end(), part.Vertices.begin(), part.Vertices.end());
        curve.ReducedRuns.insert(curve.ReducedRuns.end(), part.ReducedRuns.begin(), part.ReducedRuns.end());
    }
}

}  // namespace

TSampledCurve SampleCurve(TCurveClass& law, const TSector& sector, int order, TCurveGeometry g,
                          const std::vector<TColor>* colours, const TVector* values) {
    TSampledCurve curve;
    TRangeSweep range;
    const TSampling sampling = SamplingOf(sector);
    const auto [n, step] = sampling;
    TLawSamples samples(law, sector, order, sampling);
    Trace(curve, 0, n, n, step, g, colours, &range, [&](int i, long double x) {
        return values ? (i < static_cast<int>(values->size()) ? (*values)[i] : 0.0L) : samples.At(i, x);
    });
    curve.End = values ? (values->empty() ? 0.0L : values->back()) : law.EndMark(sector, order);
    curve.Range = range.Finish(law.XSpan(sector));
    return curve;
}

std::size_t TCurveCache::THash::operator()(const TKey& k) const {
    TFingerprint f;
    f.Add(k.Print);
    f.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.Law)));
    f.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.Order)) << 32 |
          static_cast<std::uint32_t>(k.Geometry.X0));
    f.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.Geometry.PlotWidth)));
    return static_cast<std::size_t>(f.Value());
}

TCurveCache::TKey TCurveCache::KeyOf(const TCurveClass& law, const TSector& sector, int order) {
    return {SectorFingerprint(sector), &law, order, {}};
}

TCurveCache::TCurveCache() : Shelf(std::make_shared<TShelf>()) {}

void TCurveCache::ShareSweepsWith(TCurveCache& other) { other.Shelf = Shelf; }

std::shared_ptr<const TCurveCache::TSwept> TCurveCache::TShelf::Find(const TKey& key) const {
    for (const auto& s : Newest)
        if (s->Key == key) return s;
    return nullptr;
}

void TCurveCache::TShelf::Put(std::shared_ptr<const TSwept> swept) {
    std::erase_if(Newest, [&](const auto& s) { return s->Key == swept->Key; });
    Newest.push_back(std::move(swept));
    std::size_t samples = 0;
    for (const auto& s : Newest) samples += s->Values.size();
    // The newest stays, however large.
    while (Newest.size() > 1 && (Newest.size() > MaxSweeps || samples > MaxSamples)) {
        samples -= Newest.front()->Values.size();
        Newest.erase(Newest.begin());
    }
}

const TSampledCurve& TCurveCache::Sweep(TCurveClass& law, const TSector& sector,
                                        const TKey& rangeKey, TCurveGeometry g) {
    TKey key = rangeKey;
    key.Geometry = g;
    auto it = Curves.find(key);
    if (it == Curves.end()) {
        const TSampling sampling = SamplingOf(sector);
        std::shared_ptr<const TSwept> swept = Shelf->Find(rangeKey);
        // Kept samples serve another geometry, where only their columns differ.
        if (!swept || static_cast<int>(swept->Values.size()) != sampling.Count) {
            auto fresh = std::make_shared<TSwept>();
            fresh->Key = rangeKey;
            // Every sample, then the end mark, as SampleCurve takes them.
            const int order = rangeKey.Order;
            TRangeSweep range;
            fresh->Values.reserve(static_cast<std::size_t>(sampling.Count));
            const auto add = [&](int i, long double v) {
                fresh->Values.push_back(v);
                range.Add(i, sampling.X(i), v);
            };
            if (Derivatives && (order == 0 || order == 1) && law.EvaluatesConcurrently() &&
                law.HasExactDerivatives() && sampling.Count <= TDerivativeShelf::MaxPoints) {
                const auto exact = std::make_shared<TDerivativeShelf::TValues>(static_cast<std::size_t>(sampling.Count));
                // What the law solves from the sector is kept before the threads share it.
                law.ExactDerivatives(sector, 0);
                ForEachChunk(exact->size(), [&](std::size_t begin, std::size_t end) {
                    for (std::size_t i = begin; i < end; ++i)
                        (*exact)[i] = law.ExactDerivatives(sector, sampling.X(static_cast<int>(i)));
                });
                for (int i = 0; i < sampling.Count; ++i) add(i, (*exact)[static_cast<std::size_t>(i)].D[order]);
                Derivatives->Put(rangeKey.Print, &law, exact);
            } else {
                TLawSamples samples(law, sector, order, sampling);
                for (int i = 0; i < sampling.Count; ++i) add(i, samples.At(i, sampling.X(i)));
            }
            fresh->End = law.EndMark(sector, rangeKey.Order);
            fresh->Range = range.Finish(law.XSpan(sector));
            Shelf->Put(fresh);
            swept = std::move(fresh);
        }
        TSampledCurve curve;
        TraceValues(curve, swept->Values, sampling.Step, g);
        curve.End = swept->End;
        curve.Range = swept->Range;
        it = Curves.emplace(key, TEntry<TSampledCurve>{std::move(curve)}).first;
        Ranges.insert_or_assign(rangeKey, TEntry<TSectorRange>{it->second.Value.Range});
    }
    it->second.Used = true;
    return it->second.Value;
}

TSectorRange TCurveCache::Range(TCurveClass& law, const TSector& sector, int order,
                                TCurveGeometry g) {
    const TKey key = KeyOf(law, sector, order);
    if (auto it = Ranges.find(key); it != Ranges.end()) {
        it->second.Used = true;
        return it->second.Value;
    }
    return Sweep(law, sector, key, g).Range;
}

const TSampledCurve& TCurveCache::Curve(TCurveClass& law, const TSector& sector, int order,
                                        TCurveGeometry g) {
    const TKey key = KeyOf(law, sector, order);
    if (auto it = Ranges.find(key); it != Ranges.end()) it->second.Used = true;
    return Sweep(law, sector, key, g);
}

const TVector& TCurveCache::Jerk(const TCurveSet& laws, const TSector& sector) {
    const TKey key = KeyOf(laws.Of(sector), sector, 3);
    auto it = Jerks.find(key);
    if (it == Jerks.end()) it = Jerks.emplace(key, TEntry<TVector>{JerkShape(laws, sector)}).first;
    it->second.Used = true;
    return it->second.Value;
}

void TCurveCache::EndPaint() {
    ForgetUnused(Ranges);
    ForgetUnused(Curves);
    ForgetUnused(Jerks);
}

}  // namespace pravix
