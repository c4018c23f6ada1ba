// A motion law written once, normalised: the segment runs from z = 0 to z = 1 and
// rises from f = 0 to f = 1. Every law answers f, f', f'', f''' at z and carries
// its characteristic values; one scaling rule turns them into a segment's values.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pravix {

constexpr long double LawPi = 3.14159265358979323846264338327950288L;

// f, f', f'', f''' at one z, by order.
struct TLawValues {
    long double D[4] = {0, 0, 0, 0};
};

// The largest |f'|, |f''| and |f'''| on [0, 1]. Where the acceleration jumps (at
// an end, against the rest or constant speed beside it, or inside the law) the
// jerk is unbounded there: JerkUnbounded is set and Cj holds the largest jerk
// between the jumps, which is what a designer reads as "∞ (Cj)".
struct TLawCharacteristics {
    long double Cv = 0;
    long double Ca = 0;
    long double Cj = 0;
    bool JerkUnbounded = false;
};

class TMotionLaw {
public:
    virtual ~TMotionLaw() = default;
    // The name a designer knows the law by ("modified sine", ...).
    virtual std::string Name() const = 0;
    // z outside [0, 1] is taken at the nearer end, so a caller's rounding just
    // past an end never reads a piece that is not there.
    virtual TLawValues At(long double z) const = 0;
    virtual TLawCharacteristics Characteristics() const = 0;
    // Where one closed form hands over to the next, strictly inside (0, 1), rising.
    virtual std::vector<long double> PieceBoundaries() const { return {}; }
    // f(1 − z) = 1 − f(z).
    virtual bool IsSymmetric() const = 0;
};

// A law whose name, characteristic values and pieces are fixed data, known in
// closed form; only its values are computed.
class TFixedLaw : public TMotionLaw {
public:
    TFixedLaw(std::string name, const TLawCharacteristics& characteristics,
              std::vector<long double> pieceBoundaries = {})
        : Name_(std::move(name)), Characteristics_(characteristics), Boundaries_(std::move(pieceBoundaries)) {}
    std::string Name() const override { return Name_; }
    TLawCharacteristics Characteristics() const override { return Characteristics_; }
    std::vector<long double> PieceBoundaries() const override { return Boundaries_; }
    bool IsSymmetric() const override { return true; }

private:
    std::string Name_;
    TLawCharacteristics Characteristics_;
    std::vector<long double> Boundaries_;
};

// Clamps z into [0, 1]; a NaN stays a NaN, so a broken caller shows as one.
long double UnitZ(long double z);

// Where a segment lies: from (X0, Y0), DX wide and DY high.
struct TLawScale {
    long double X0 = 0;
    long double DX = 1;
    long double Y0 = 0;
    long double DY = 1;

    long double ZOf(long double x) const { return (x - X0) / DX; }
};

// The one rule from normalised to physical values: y = y0 + Δy·f(z),
// y' = (Δy/Δx)·f'(z), y'' = (Δy/Δx²)·f''(z), y''' = (Δy/Δx³)·f'''(z).
TLawValues ScaleLawValues(const TLawValues& normalised, const TLawScale& scale);
// The law's values at physical x.
TLawValues LawValuesAt(const TMotionLaw& law, const TLawScale& scale, long double x);

// Boundary values enter a law normalised: v* = v·Δx/Δy, a* = a·Δx²/Δy.
long double NormalisedSpeed(long double speed, const TLawScale& scale);
long double NormalisedAcceleration(long double acceleration, const TLawScale& scale);

// A rest-to-rest law g run between two ends at the same speed v*:
// f(z) = v*·z + (1 − v*)·g(z), so that f' = v* and f'' = 0 at both ends.
class TConstantSpeedLaw : public TMotionLaw {
public:
    // `restToRest` must outlive this law.
    TConstantSpeedLaw(const TMotionLaw& restToRest, long double endSpeed);
    std::string Name() const override;
    TLawValues At(long double z) const override;
    TLawCharacteristics Characteristics() const override;
    std::vector<long double> PieceBoundaries() const override { return G.PieceBoundaries(); }
    bool IsSymmetric() const override { return G.IsSymmetric(); }
    long double EndSpeed() const { return V; }

private:
    const TMotionLaw& G;
    long double V;
};

}  // namespace pravix
