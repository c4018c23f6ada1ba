#include "views/SampledCurve.h"

#include <algorithm>
#include <cmath>

#include "views/FigureSweeps.h"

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
    TLawSamples(TCurveClass& law, const TSector& sector, TDerivative order, TSampling sampling)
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
    const TDerivative Order;
    const TSampling Sampling;
    const bool Ahead;
    int First = 0;
    TVector Block;
};

// The vertices of a sweep kept as its envelope, at geometry g: each column's
// samples are found from the columns of their positions, its extremes from the
// envelope's whole blocks and the samples around them, which `at` evaluates anew,
// so every column gets the four vertices (or all samples) a full trace gives it;
// without an envelope every sample of a column is read. `at` is called from
// several threads at once.
template <class TAt>
void TraceEnvelope(TSampledCurve& curve, const TSampleEnvelope* envelope, int n, long double step,
                   TCurveGeometry g, TAt&& at) {
    const auto column = [&](int i) { return ColumnOf(g, i * step); };
    if (!Crowded(n, g)) {
        for (int i = 0; i < n; ++i) curve.Vertices.push_back({column(i), i, at(i)});
        return;
    }
    // Columns follow the positions in order, so the last sample of a column is
    // found by doubling the stride past it and halving back.
    const auto lastOfColumn = [&](int first) {
        const std::int32_t x = column(first);
        int in = first, out = n;
        for (int stride = 1; in + stride < n; stride *= 2) {
            if (column(in + stride) != x) {
                out = in + stride;
                break;
            }
            in += stride;
        }
        while (out - in > 1) {
            const int mid = in + (out - in) / 2;
            (column(mid) == x ? in : out) = mid;
        }
        return in;
    };
    // The first sample at or after i that starts a column.
    const auto columnStart = [&](int i) {
        return i <= 0 || i >= n || column(i) != column(i - 1) ? i : lastOfColumn(i) + 1;
    };
    constexpr int B = TSampleEnvelope::Block;
    const auto trace = [&](TSampledCurve& part, int from, int to) {
        const auto push = [&](std::int32_t x, int i, long double v) { part.Vertices.push_back({x, i, v}); };
        for (int first = from; first < to;) {
            const std::int32_t x = column(first);
            const int last = lastOfColumn(first);
            if (last - first + 1 <= 4) {
                for (int i = first; i <= last; ++i) push(x, i, at(i));
                first = last + 1;
                continue;
            }
            TSampleExtremes e;
            bool any = false;
            const auto take = [&](const TSampleExtremes& next) {
                if (any) e.Extend(next);
                else e = next;
                any = true;
            };
            long double firstValue = 0, lastValue = 0;
            bool firstSeen = false, lastSeen = false;
            const auto scan = [&](int from, int to) {
                for (int i = from; i <= to; ++i) {
                    const long double v = at(i);
                    if (i == first) firstValue = v, firstSeen = true;
                    if (i == last) lastValue = v, lastSeen = true;
                    take(TSampleExtremes::Of(i, v));
                }
            };
            const int wholeFrom = (first + B - 1) / B, wholeTo = (last + 1) / B;
            if (!envelope || wholeFrom >= wholeTo) {
                scan(first, last);
            } else {
                scan(first, wholeFrom * B - 1);
                take(envelope->OfBlocks(wholeFrom, wholeTo));
                scan(wholeTo * B, last);
            }
            if (!e.Finite) {
                for (int i = first; i <= last; ++i) push(x, i, at(i));
            } else {
                part.ReducedRuns.emplace_back(first, last);
                push(x, first, firstSeen ? firstValue : at(first));
                push(x, e.MinimumAt, e.Minimum);
                push(x, e.MaximumAt, e.Maximum);
                push(x, last, lastSeen ? lastValue : at(last));
            }
            first = last + 1;
        }
    };
    // Split where columns start, so each is traced whole, as in one run.
    std::vector<TSampledCurve> parts =
        MapChunks<TSampledCurve>(static_cast<std::size_t>(n), [&](std::size_t begin, std::size_t end) {
            TSampledCurve part;
            trace(part, columnStart(static_cast<int>(begin)), columnStart(static_cast<int>(end)));
            return part;
        });
    curve.Vertices.reserve(static_cast<std::size_t>(4 * Columns(g)));
    for (const TSampledCurve& part : parts) {
        curve.Vertices.insert(curve.Vertices.end(), part.Vertices.begin(), part.Vertices.end());
        curve.ReducedRuns.insert(curve.ReducedRuns.end(), part.ReducedRuns.begin(), part.ReducedRuns.end());
    }
}

// The vertices of `values`, sampled `step` apart, at geometry g, as Trace gives them.
void TraceValues(TSampledCurve& curve, const TVector& values, long double step, TCurveGeometry g) {
    TraceEnvelope(curve, nullptr, static_cast<int>(values.size()), step, g,
                  [&](int i) { return values[static_cast<std::size_t>(i)]; });
}

}  // namespace

TSampledCurve SampleCurve(TCurveClass& law, const TSector& sector, TDerivative order, TCurveGeometry g,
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

TSampleExtremes TSampleExtremes::Of(std::int32_t index, long double value) {
    return {value, value, index, index, static_cast<bool>(std::isfinite(value))};
}

void TSampleExtremes::Extend(const TSampleExtremes& later) {
    Finite = Finite && later.Finite;
    // Strictly beyond only: of equal extremes the earlier stays.
    if (later.Minimum < Minimum) {
        Minimum = later.Minimum;
        MinimumAt = later.MinimumAt;
    }
    if (later.Maximum > Maximum) {
        Maximum = later.Maximum;
        MaximumAt = later.MaximumAt;
    }
}

TSampleEnvelope::TSampleEnvelope(const TVector& samples) {
    const std::size_t n = samples.size();
    if (n == 0) return;
    std::vector<TSampleExtremes> blocks((n + Block - 1) / Block);
    for (std::size_t i = 0; i < n; ++i) {
        const TSampleExtremes one = TSampleExtremes::Of(static_cast<std::int32_t>(i), samples[i]);
        if (i % Block == 0) blocks[i / Block] = one;
        else blocks[i / Block].Extend(one);
    }
    Levels.push_back(std::move(blocks));
    while (Levels.back().size() > 1) {
        const std::vector<TSampleExtremes>& below = Levels.back();
        std::vector<TSampleExtremes> pairs((below.size() + 1) / 2);
        for (std::size_t j = 0; j < pairs.size(); ++j) {
            pairs[j] = below[2 * j];
            if (2 * j + 1 < below.size()) pairs[j].Extend(below[2 * j + 1]);
        }
        Levels.push_back(std::move(pairs));
    }
}

TSampleExtremes TSampleEnvelope::OfBlocks(int from, int to) const {
    // Up the levels from both ends; the right-hand pieces are taken in the order
    // of their samples once the left-hand ones are joined.
    TSampleExtremes left;
    bool anyLeft = false;
    std::vector<const TSampleExtremes*> right;
    auto l = static_cast<std::size_t>(from), r = static_cast<std::size_t>(to);
    for (std::size_t level = 0; l < r; ++level, l /= 2, r /= 2) {
        const std::vector<TSampleExtremes>& nodes = Levels[level];
        if (l % 2 == 1) {
            if (anyLeft) left.Extend(nodes[l]);
            else left = nodes[l];
            anyLeft = true;
            ++l;
        }
        if (r % 2 == 1) right.push_back(&nodes[--r]);
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        if (anyLeft) left.Extend(**it);
        else left = **it;
        anyLeft = true;
    }
    return left;
}

std::size_t TSweepKeyHash::operator()(const TSweepKey& k) const {
    TFingerprint f;
    f.Add(k.Print);
    f.Add(k.Scale);
    f.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.Law)));
    f.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.Order)) << 32 |
          static_cast<std::uint32_t>(k.Geometry.X0));
    f.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.Geometry.PlotWidth)));
    return static_cast<std::size_t>(f.Value());
}

TCurveCache::TKey TCurveCache::KeyOf(const TCurveClass& law, const TSector& sector, TDerivative order) {
    return {SectorFingerprint(sector), &law, order, 0, {}};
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

std::shared_ptr<TCurveCache::TSwept> TCurveCache::SweepAnew(TCurveClass& law, const TSector& sector,
                                                             const TKey& rangeKey) {
    const TSampling sampling = SamplingOf(sector);
    auto fresh = std::make_shared<TSwept>();
    fresh->Key = rangeKey;
    fresh->Count = sampling.Count;
    // Every sample, then the end mark, as SampleCurve takes them.
    const TDerivative order = rangeKey.Order;
    TRangeSweep range;
    fresh->Values.reserve(static_cast<std::size_t>(sampling.Count));
    const auto add = [&](int i, long double v) {
        fresh->Values.push_back(v);
        range.Add(i, sampling.X(i), v);
    };
    if (Derivatives && (order == TDerivative::Position || order == TDerivative::Speed) && law.EvaluatesConcurrently() &&
        law.HasExactDerivatives() && sampling.Count <= TDerivativeShelf::MaxPoints) {
        const auto exact = std::make_shared<TDerivativeShelf::TValues>(static_cast<std::size_t>(sampling.Count));
        // What the law solves from the sector is kept before the threads share it.
        law.ExactDerivatives(sector, 0);
        ForEachChunk(exact->size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                (*exact)[i] = law.ExactDerivatives(sector, sampling.X(static_cast<int>(i)));
        });
        for (int i = 0; i < sampling.Count; ++i) add(i, (*exact)[static_cast<std::size_t>(i)].D[Index(order)]);
        Derivatives->Put(rangeKey.Print, &law, exact);
        fresh->Exact = true;
    } else {
        TLawSamples samples(law, sector, order, sampling);
        for (int i = 0; i < sampling.Count; ++i) add(i, samples.At(i, sampling.X(i)));
    }
    fresh->End = law.EndMark(sector, rangeKey.Order);
    fresh->Range = range.Finish(law.XSpan(sector));
    return fresh;
}

std::shared_ptr<TCurveCache::TSwept> TCurveCache::SweptAhead(TCurveClass& law, const TSector& sector,
                                                               const TKey& rangeKey) {
    if (!Deadline) Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitForAheadMs);
    const TFigureSweeps::TFind found =
        Ahead->Find(rangeKey, [&] { return TFigureSweeps::JobOf(rangeKey, sector, TSectorScale{}); }, *Deadline);
    if (found.Failed) return SweepAnew(law, sector, rangeKey);
    if (!found.Figures) return nullptr;
    const TKeptFigures& kept = *found.Figures;
    auto swept = std::make_shared<TSwept>();
    swept->Key = rangeKey;
    swept->Count = static_cast<int>(kept.Values.size());
    swept->Values = kept.Values;
    swept->End = kept.End;
    swept->Range = kept.Range;
    swept->Envelope = kept.Envelope;
    return swept;
}

void TCurveCache::Keep(TCurveClass& law, std::shared_ptr<TSwept> swept) {
    if (!law.EvaluatesConcurrently()) {
        Shelf->Put(std::move(swept));
        return;
    }
    if (swept->Count > MaxKeptSamples) {
        // The samples go to the newest sweeps, the envelope stays as long as it is
        // drawn (a sweep made ahead brings its own).
        auto envelope = swept->Envelope ? swept->Envelope : std::make_shared<const TSampleEnvelope>(swept->Values);
        auto samples = std::make_shared<TSwept>(std::move(*swept));
        swept->Key = samples->Key;
        swept->Values = TVector();
        swept->Envelope = std::move(envelope);
        Shelf->Put(std::move(samples));
    }
    const TKey key = swept->Key;
    Kept.insert_or_assign(key, TEntry<std::shared_ptr<const TSwept>>{swept});
    Shelf->Kept.insert_or_assign(key, std::move(swept));
}

std::shared_ptr<const TCurveCache::TSwept> TCurveCache::FindSwept(const TKey& rangeKey) {
    // The newest sweeps still hold all their samples, which trace faster than an envelope.
    if (std::shared_ptr<const TSwept> newest = Shelf->Find(rangeKey)) {
        if (auto it = Shelf->Kept.find(rangeKey); it != Shelf->Kept.end())
            Kept.insert_or_assign(rangeKey, TEntry<std::shared_ptr<const TSwept>>{it->second});
        return newest;
    }
    if (auto it = Kept.find(rangeKey); it != Kept.end()) return it->second.Value;
    if (auto it = Shelf->Kept.find(rangeKey); it != Shelf->Kept.end()) {
        Kept.insert_or_assign(rangeKey, TEntry<std::shared_ptr<const TSwept>>{it->second});
        return it->second;
    }
    return nullptr;
}

void TCurveCache::Touch(const TKey& rangeKey) {
    if (auto it = Kept.find(rangeKey); it != Kept.end()) it->second.Used = true;
}

const TSampledCurve& TCurveCache::Sweep(TCurveClass& law, const TSector& sector,
                                        const TKey& rangeKey, TCurveGeometry g) {
    TKey key = rangeKey;
    key.Geometry = g;
    Touch(rangeKey);
    auto it = Curves.find(key);
    if (it == Curves.end()) {
        const TSampling sampling = SamplingOf(sector);
        std::shared_ptr<const TSwept> swept = FindSwept(rangeKey);
        TSampledCurve curve;
        // Kept samples serve another geometry, where only their columns differ.
        if (!swept || swept->Count != sampling.Count) {
            // A fresh sweep is traced from all its samples before it is kept.
            std::shared_ptr<TSwept> fresh =
                Ahead && SweepsAhead(law, sector) ? SweptAhead(law, sector, rangeKey) : SweepAnew(law, sector, rangeKey);
            if (!fresh) {
                // Nothing to draw yet: the caller shows the notice, and the entry
                // is not kept, so the next paint asks again.
                Missed = true;
                static const TSampledCurve none;
                return none;
            }
            TraceValues(curve, fresh->Values, sampling.Step, g);
            swept = fresh;
            Keep(law, std::move(fresh));
        } else if (swept->Envelope) {
            const TDerivative order = rangeKey.Order;
            // The report's shelf may still hold the exact derivatives swept.
            const std::shared_ptr<const TDerivativeShelf::TValues> exact =
                swept->Exact && Derivatives ? Derivatives->Find(rangeKey.Print, &law) : nullptr;
            if (exact && static_cast<int>(exact->size()) == sampling.Count) {
                TraceEnvelope(curve, swept->Envelope.get(), sampling.Count, sampling.Step, g,
                              [&](int i) { return (*exact)[static_cast<std::size_t>(i)].D[Index(order)]; });
            } else {
                // What the law solves from the sector is kept again before the
                // threads share it: other sectors of its class may have been swept since.
                const bool derivatives = swept->Exact;
                if (derivatives) law.ExactDerivatives(sector, 0);
                else law.Evaluate(sector, order, 0);
                TraceEnvelope(curve, swept->Envelope.get(), sampling.Count, sampling.Step, g, [&](int i) {
                    const long double x = sampling.X(i);
                    return derivatives ? law.ExactDerivatives(sector, x).D[Index(order)]
                                       : law.Evaluate(sector, order, x);
                });
            }
        } else {
            TraceValues(curve, swept->Values, sampling.Step, g);
        }
        curve.End = swept->End;
        curve.Range = swept->Range;
        it = Curves.emplace(key, TEntry<TSampledCurve>{std::move(curve)}).first;
        Ranges.insert_or_assign(rangeKey, TEntry<TSectorRange>{it->second.Value.Range});
    }
    it->second.Used = true;
    return it->second.Value;
}

TSectorRange TCurveCache::Range(TCurveClass& law, const TSector& sector, TDerivative order,
                                TCurveGeometry g) {
    const TKey key = KeyOf(law, sector, order);
    if (auto it = Ranges.find(key); it != Ranges.end()) {
        it->second.Used = true;
        Touch(key);
        return it->second.Value;
    }
    return Sweep(law, sector, key, g).Range;
}

const TSampledCurve& TCurveCache::Curve(TCurveClass& law, const TSector& sector, TDerivative order,
                                        TCurveGeometry g) {
    const TKey key = KeyOf(law, sector, order);
    if (auto it = Ranges.find(key); it != Ranges.end()) it->second.Used = true;
    return Sweep(law, sector, key, g);
}

const TVector& TCurveCache::Jerk(const TCurveSet& laws, const TSector& sector) {
    const TKey key = KeyOf(laws.Of(sector), sector, TDerivative::Jerk);
    auto it = Jerks.find(key);
    if (it == Jerks.end()) {
        TJerk jerk;
        jerk.Values = JerkShape(laws, sector);
        it = Jerks.emplace(key, TEntry<TJerk>{std::move(jerk)}).first;
    }
    it->second.Used = true;
    return it->second.Value.Values;
}

TCurveCache::TJerk* TCurveCache::KeptJerk(const TCurveClass& law, const TSector& sector,
                                          const TVector& samples) {
    auto it = Jerks.find(KeyOf(law, sector, TDerivative::Jerk));
    if (it == Jerks.end() || &it->second.Value.Values != &samples) return nullptr;
    it->second.Used = true;
    return &it->second.Value;
}

TSectorRange TCurveCache::SamplesRange(TCurveClass& law, const TSector& sector, const TVector& samples) {
    if (const TKeptFigures* figures = FiguresOfSamples(samples)) return figures->Range;
    TJerk* jerk = KeptJerk(law, sector, samples);
    if (!jerk) return RangeOfSamples(samples, law.XSpan(sector));
    if (!jerk->Ranged) {
        jerk->Range = RangeOfSamples(samples, law.XSpan(sector));
        jerk->Ranged = true;
    }
    return jerk->Range;
}

const TSampledCurve* TCurveCache::SamplesCurve(TCurveClass& law, const TSector& sector,
                                               const TVector& samples, TCurveGeometry g) {
    if (const TKeptFigures* figures = FiguresOfSamples(samples)) {
        // Keyed apart from the law's own sweeps and from the jerk's samples.
        TKey key = figures->Key;
        key.Order = static_cast<TDerivative>(-1 - Index(key.Order));
        key.Geometry = g;
        auto it = Curves.find(key);
        if (it == Curves.end()) {
            const TSampling sampling = SamplingOf(sector);
            TSampledCurve curve;
            if (!figures->Envelope || static_cast<int>(samples.size()) != sampling.Count) {
                curve = SampleCurve(law, sector, figures->Key.Order, g, nullptr, &samples);
            } else {
                TraceEnvelope(curve, figures->Envelope.get(), sampling.Count, sampling.Step, g,
                              [&](int i) { return samples[static_cast<std::size_t>(i)]; });
                curve.End = samples.empty() ? 0.0L : samples.back();
            }
            it = Curves.emplace(key, TEntry<TSampledCurve>{std::move(curve)}).first;
        }
        it->second.Used = true;
        return &it->second.Value;
    }
    TJerk* jerk = KeptJerk(law, sector, samples);
    if (!jerk) return nullptr;
    // Keyed apart from the law's own sweeps of any order.
    TKey key = KeyOf(law, sector, static_cast<TDerivative>(-1 - Index(TDerivative::Jerk)));
    key.Geometry = g;
    auto it = Curves.find(key);
    if (it == Curves.end()) {
        const TSampling sampling = SamplingOf(sector);
        // SampleCurve's reading of the samples: 0 past their end.
        const auto at = [&](int i) {
            return i < static_cast<int>(samples.size()) ? samples[static_cast<std::size_t>(i)] : 0.0L;
        };
        TSampledCurve curve;
        if (sampling.Count <= MaxKeptSamples || static_cast<int>(samples.size()) < sampling.Count) {
            curve = SampleCurve(law, sector, TDerivative::Jerk, g, nullptr, &samples);
        } else {
            if (!jerk->Envelope) jerk->Envelope = std::make_shared<const TSampleEnvelope>(samples);
            TraceEnvelope(curve, jerk->Envelope.get(), sampling.Count, sampling.Step, g, at);
            curve.End = samples.empty() ? 0.0L : samples.back();
        }
        it = Curves.emplace(key, TEntry<TSampledCurve>{std::move(curve)}).first;
    }
    it->second.Used = true;
    return &it->second.Value;
}

TSweepKey FiguresKey(const TCurveClass& law, const TSector& sector, TDerivative order, const TSectorScale& scale) {
    // The figures follow from the law's values through the scale's factor alone.
    TFingerprint f;
    f.Add(scale.OwnPerAxis);
    return {SectorFingerprint(sector), &law, order, f.Value() | 1, {}};
}

TSweepKey LawValuesKey(const TCurveClass& law, const TSector& sector, TDerivative order) {
    return {SectorFingerprint(sector), &law, order, 0, {}};
}

std::shared_ptr<const TKeptFigures> SweepFigures(const TCurveSet& laws, const TSectorScale& scale,
                                                 const TSector& sector, TDerivative order, const TSweepKey& key) {
    auto kept = std::make_shared<TKeptFigures>();
    kept->Key = key;
    TCurveClass& law = laws.Of(sector);
    if (key.Scale != 0) {
        kept->Values = FiguresOf(laws, scale, sector, order);
    } else {
        // Every sample, then the end mark, as SampleCurve takes them.
        const TSampling sampling = SamplingOf(sector);
        TLawSamples samples(law, sector, order, sampling);
        kept->Values.resize(static_cast<std::size_t>(sampling.Count));
        for (int i = 0; i < sampling.Count; ++i) kept->Values[static_cast<std::size_t>(i)] = samples.At(i, sampling.X(i));
        kept->End = law.EndMark(sector, order);
    }
    kept->Range = RangeOfSamples(kept->Values, law.XSpan(sector));
    if (kept->Values.size() > std::size_t{1} << 13)
        kept->Envelope = std::make_shared<const TSampleEnvelope>(kept->Values);
    return kept;
}

const TVector* TCurveCache::Figures(const TCurveSet& laws, const TSectorScale& scale, const TSector& sector,
                                    TDerivative order) {
    TCurveClass& law = laws.Of(sector);
    const TKey key = FiguresKey(law, sector, order, scale);
    auto it = KeptFigures.find(key);
    if (it == KeptFigures.end()) {
        std::shared_ptr<const TKeptFigures> kept;
        if (Ahead && SweepsAhead(law, sector)) {
            if (!Deadline) Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitForAheadMs);
            const TFigureSweeps::TFind found =
                Ahead->Find(key, [&] { return TFigureSweeps::JobOf(key, sector, scale); }, *Deadline);
            if (found.Failed) kept = SweepFigures(laws, scale, sector, order, key);
            else if (!found.Figures) return nullptr;
            else kept = found.Figures;
        } else {
            kept = SweepFigures(laws, scale, sector, order, key);
        }
        it = KeptFigures.emplace(key, TEntry<std::shared_ptr<const TKeptFigures>>{std::move(kept)}).first;
    }
    it->second.Used = true;
    return &it->second.Value->Values;
}

bool TCurveCache::SweepsAhead(const TCurveClass& law, const TSector& sector) {
    // Only a law that may be evaluated on any thread, on a copy of the sector.
    return law.EvaluatesConcurrently() && SamplingOf(sector).Count > AheadFrom;
}

const TKeptFigures* TCurveCache::FiguresOfSamples(const TVector& samples) const {
    for (const auto& [key, entry] : KeptFigures)
        if (&entry.Value->Values == &samples) return entry.Value.get();
    return nullptr;
}

void TCurveCache::EndPaint() {
    Deadline.reset();
    Missed = false;
    ForgetUnused(KeptFigures);
    ForgetUnused(Ranges);
    ForgetUnused(Curves);
    ForgetUnused(Jerks);
    ForgetUnused(Kept);
    // What no cache sharing the shelf holds any more is gone with its last paint.
    std::erase_if(Shelf->Kept, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace pravix
