// The contract every motion law fulfils: evaluation, span, the writers of its
// program text and header, and the shared helpers built on them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "curves/BoundedDouble.h"
#include "text/Listing.h"
#include "model/Derivative.h"
#include "model/Sector.h"
#include "model/SectorFault.h"

namespace pravix {

// 24-bit colour, 00BBGGRR.
using TColor = std::uint32_t;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlack = 0x000000;

// One sector sampled at its table points for one derivative order.
struct TSectorRange {
    long double Minimum = 0;
    long double Maximum = 0;
    long double MinimumAt = 0;
    long double MaximumAt = 0;
    long double FirstValue = 0;
    long double LastValue = 0;
    long double Span = 0;
};

// The running part of AnalyseRange, for sweeps that do more with their samples.
class TRangeSweep {
public:
    // Sample `index` at position x with value y (non-finite values count as 0).
    void Add(int index, long double x, long double y);
    TSectorRange Finish(long double span);

private:
    TSectorRange R;
};

// Normalised x of table point i of count, formed as the table writer forms it:
// i x (1 / (count - 1)) may fall an ulp short of a phase boundary (or of 1) that
// i / (count - 1) meets exactly, and then a law answers from the phase before it.
inline long double TablePointX(int i, int count) {
    return count > 1 ? static_cast<long double>(i) / (count - 1) : 0.0L;
}

// The positions AnalyseRange samples: Count table points, Step apart (the step
// places pixels; X gives a point's position). Fewer than two table points give
// the single position 0.
struct TSampling {
    int Count;
    long double Step;
    long double X(int i) const { return TablePointX(i, Count); }
};
TSampling SamplingOf(const TSector& sector);

constexpr int KeyTableSize = 20;

// Position, speed, acceleration and jerk at one x, each the exact derivative of
// its order with respect to the normalised x.
struct TExactDerivatives {
    long double D[4] = {0, 0, 0, 0};
};

struct TGraphScale;
struct TPointMarker;
class TPrompts;

// The border, in pixels, the sector view leaves on each side of its plot area for
// the axis captions; SelectAt maps a press back through it.
constexpr std::int32_t SectorViewMargin = 40;

class TCurveClass {
public:
    virtual ~TCurveClass() = default;

    // The sector the editor shows; set by the window to the current sector.
    TSector* Sector = nullptr;
    // Set when the editor has shown its sector; the graph draws nothing before.
    bool Shown = false;
    // Header key prefixes in index order; ends at the first empty entry.
    std::array<std::string, KeyTableSize> KeyTable;

    virtual int ClassIndex() const = 0;
    // The name in the class chooser ("sin curve", ...).
    virtual const char* ChooserCaption() const = 0;

    // The sector's text, and the gravest fault met while it was made: the text of a
    // sector with a fault must not be written.
    virtual TSectorFault GenerateSector(TSector& sector, TListing& listing, int number, long double start);
    // A press at pixel x on the sector view of width boxWidth; the base does nothing.
    virtual void SelectAt(int boxWidth, int x, int y);
    // Derivative order 0, 1 or 2 at normalised x; any other order gives 0. Always a
    // number: a value that left the number range is drawn and measured as 0.
    virtual long double Evaluate(const TSector& sector, TDerivative order, long double x) = 0;
    // Evaluate for a writer: a value that left the number range, or a sector the
    // law cannot shape, raises its fault in `fault`, so that no table carries the 0
    // as if it were the value. The base checks what Evaluate gives.
    virtual long double EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                          TSectorFault& fault);
    // Evaluate(sector, TDerivative::Position, x) in double, with a bound of its distance from the long
    // double result, where `x` bounds the long double x Evaluate would take; false
    // where the law has none or cannot tell the phase of x. The table writer takes
    // the long double path wherever the bound leaves a digit open.
    virtual bool FastPosition(const TSector& sector, TBoundedDouble x, TBoundedDouble& position);
    // Off: tables come from Evaluate alone (the tests compare the two paths).
    bool DoubleTables = true;
    virtual long double XSpan(const TSector& sector) = 0;
    // Stores one header value; false refuses the header (only for the class word).
    // Throws TConversionError for a malformed number.
    virtual bool ReadKeyValue(TSector& sector, int keyIndex, const std::string& value);
    // Each writer of the sector's lines returns the gravest fault its lines met.
    virtual TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) = 0;
    virtual TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) = 0;
    virtual TSectorFault WriteMove(const TSector& sector, TListing& listing);
    // The CAM and CAMBOX lines hold the sector's own values, which the reader and
    // the editors keep finite; so do the header's.
    void WriteCamMove(const TSector& sector, TListing& listing);
    void WriteCamboxMove(const TSector& sector, TListing& listing);
    virtual TColor PlotColor(TColor colour, long double x);
    // Markers of the points the user shapes the curve by, for the sector view drawn
    // with `scale` at that order; the base has none.
    virtual std::vector<TPointMarker> PointMarkers(const TSector& sector, const TGraphScale& scale,
                                                   TDerivative order);
    virtual void WriteHeader(const TSector& sector, TListing& listing, int number);
    void WriteTrailer(const TSector& sector, TListing& listing, int number);
    // Called on a sector's class just before the sector is listed; the piecewise
    // law re-solves its curve here.
    virtual void Update(TSector& sector);
    // Brings the sector's drawing up to date with what was last applied to it, for
    // a sector drawn without being listed first (one read from a file, one not on
    // screen). A closed form has nothing to do; the piecewise law solves the
    // sector's own points and tells `prompts`, when given, of points out of order.
    virtual void PrepareToDraw(TSector& sector, TPrompts* prompts);

    // The exact derivatives of orders 0 to 3 at normalised x. Where Evaluate plots a
    // shape in place of a derivative (the sine laws' acceleration) these carry the
    // full factor. A law without a closed form (the piecewise law, whose segments
    // are solved) answers zeros here; its derivatives come from its segments.
    virtual TExactDerivatives ExactDerivatives(const TSector& sector, long double x);
    // True when, once Evaluate or ExactDerivatives has been called for a sector,
    // both may be called for it from several threads at once and in any order (a
    // closed form, which keeps only what it solved from the sector's parameters).
    virtual bool EvaluatesConcurrently() const { return false; }
    // True when a sector's text follows from the sector alone, so that any law
    // object of the class may make it, such as one a worker thread keeps for itself.
    // False for a law whose writing solves the sector afresh into what it keeps or
    // reads the editor's state (the piecewise law): its texts are made on the shared
    // law, on the calling thread, and are made again at every listing.
    virtual bool WritesOnAnyLawObject() const { return false; }
    // False for a law whose derivatives come from solved segments rather than from
    // ExactDerivatives (the piecewise law), so that no sweep takes them from there.
    virtual bool HasExactDerivatives() const { return true; }
    // The value of the order the graph marks at the sector's end: the law at x = 1.
    virtual long double EndMark(const TSector& sector, TDerivative order) { return Evaluate(sector, order, 1.0L); }

    bool ParseHeader(TSector& sector, const std::vector<std::string>& lines);
    // As above; `lineReached` receives the index of the line being read when the
    // header ends or a conversion error leaves it, so the reader can name it.
    bool ParseHeader(TSector& sector, const std::vector<std::string>& lines,
                     std::size_t& lineReached);
    TSectorRange AnalyseRange(const TSector& sector, TDerivative order);
    // AnalyseRange(sector, TDerivative::Position).LastValue from the last table point alone: the
    // sectors chain by it, and sweeping a long sector only for its end would cost
    // as much as listing it.
    virtual long double EndValue(const TSector& sector);
    static long double MapLinear(long double scale, long double offset, long double x) {
        return offset + scale * x;
    }

protected:
    // Fills KeyTable from the class's header keys.
    void InitKeyTable();
};

}  // namespace pravix
