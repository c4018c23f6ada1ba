/*
 * Gives curve laws their common behaviour: writing a sector as program text, reading its header
 * back and measuring its curve. GenerateSector puts out the header, the table points or formula,
 * the move if there is one, and the stop marker, in that order. The keys stored by InitKeyTable
 * drive ParseHeader, which hands each recognised line to ReadKeyValue. The range functions
 * evaluate the law at the points SamplingOf sets.
 */
#include "curves/CurveClass.h"

#include <cmath>

#include "text/FormatGeneral.h"
#include "model/SectorFault.h"
#include "curves/PlotScale.h"
#include "fileformat/HeaderFormat.h"

namespace pravix {

namespace {
std::string Short(long double v) { return FormatGeneral(v, ProgramValueDigits, 3); }
}  // namespace

void TCurveClass::InitKeyTable() {
    const auto& keys = HeaderKeys(ClassIndex());
    KeyTable.fill(std::string());
    // The last entry stays empty however many keys there are, because ParseHeader ends its search
    // at the first empty key.
    for (std::size_t i = 0; i < keys.size() && i + 1 < KeyTable.size(); ++i) KeyTable[i] = keys[i];
}

TSectorFault TCurveClass::GenerateSector(TSector& sector, TListing& listing, int number, long double start) {
    WriteHeader(sector, listing, number);
    // A fault does not cut the text short: the move and the stop marker still follow, and the
    // caller learns of it from the result.
    TSectorFault fault = sector.OutputType == otPoints ? WriteTablePoints(sector, listing, start)
                                                       : WriteFormula(sector, listing, start);
    if (sector.MoveType > mtNone) RaiseFault(fault, WriteMove(sector, listing));
    WriteTrailer(sector, listing, number);
    listing.CaretToStart();
    return fault;
}

// TClosedForm goes the other way, from Evaluate to EvaluateWithFault. TClosedFormCurve therefore
// makes this method pure again: with this default in place the two would call each other without
// end.
long double TCurveClass::EvaluateWithFault(const TSector& sector, TDerivative order, long double x,
                                           TSectorFault& fault) {
    return FiniteOrZero(Evaluate(sector, order, x), fault);
}

void TCurveClass::SelectAt(int, int, int) {}

bool TCurveClass::FastPosition(const TSector&, TBoundedDouble, TBoundedDouble&) { return false; }

bool TCurveClass::ReadKeyValue(TSector& sector, int keyIndex, const std::string& value) {
    // A place without a key counts as read, since false would make ParseHeader give up.
    if (keyIndex < 0 || keyIndex >= KeyTableSize || KeyTable[keyIndex].empty()) return true;
    return ReadHeaderValue(ClassIndex(), sector, KeyTable[keyIndex], value);
}

TSectorFault TCurveClass::WriteMove(const TSector& sector, TListing& listing) {
    if (sector.MoveType == mtCam)
        WriteCamMove(sector, listing);
    else
        WriteCamboxMove(sector, listing);
    return TSectorFault::None;
}

void TCurveClass::WriteCamMove(const TSector& s, TListing& listing) {
    listing.Add("' set the variables");
    // The table lines must have set tablestart and points before this. The stop index is
    // inclusive: start 100 with 11 points ends at 110.
    listing.Add("tablestop = tablestart + points - 1");
    listing.Add("moveax = " + FormatInteger(s.MoveAxis));
    listing.Add("linkspeed = " + Short(s.LinkSpeed));
    listing.Add("linkdist = " + Short(s.LinkDistance));
    listing.Add("' Set the speed on the axis to be moved");
    listing.Add("SPEED AXIS(moveax) = linkspeed");
    listing.Add("");
    listing.Add("' perform the move");
    listing.Add("CAM(tablestart,tablestop,1,linkdist) AXIS(moveax)");
}

void TCurveClass::WriteCamboxMove(const TSector& s, TListing& listing) {
    listing.Add("' set the variables");
    listing.Add("tablestop = tablestart + points - 1");
    listing.Add("m_axis = " + FormatInteger(s.MoveAxis));
    listing.Add("l_axis = " + FormatInteger(s.LinkAxis));
    listing.Add("l_dist = " + Short(s.LinkDistance));
    std::string comment =
        s.LinkOptions == loRegistrationStart ? "' options = reg_start" : "' options = no reg_start";
    comment += s.LinkOptions == loPositionStart ? " + pos_start" : " + no pos_start";
    comment += s.LinkRepeat ? " + repeat" : " + no repeat";
    listing.Add(comment);
    // The terms follow the order of the comment line above them. LinkOptions holds a single value,
    // so 1 and 2 never meet; a registration start with repeat gives 1 + 0 + 4.
    std::string sum = s.LinkOptions == loRegistrationStart ? "options = 1" : "options = 0";
    sum += s.LinkOptions == loPositionStart ? " + 2" : " + 0";
    sum += s.LinkRepeat ? " + 4" : " + 0";
    listing.Add(sum);
    listing.Add("start_pos = " + Short(s.StartPosition));
    listing.Add("' perform the move");
    listing.Add("CAMBOX(tablestart,tablestop,1,l_dist,l_axis,options,start_pos) AXIS(m_axis)");
}

TColor TCurveClass::PlotColor(TColor colour, long double) { return colour; }

std::vector<TPointMarker> TCurveClass::PointMarkers(const TSector&, const TGraphScale&, TDerivative) {
    return {};
}

void TCurveClass::WriteHeader(const TSector& sector, TListing& listing, int number) {
    WriteHeaderLines(ClassIndex(), sector, listing, number);
}

void TCurveClass::WriteTrailer(const TSector&, TListing& listing, int number) {
    listing.Add(SectorStopMarker + FormatInteger(number));
}

void TCurveClass::Update(TSector&) {}

void TCurveClass::PrepareToDraw(TSector&, TPrompts*) {}

TExactDerivatives TCurveClass::ExactDerivatives(const TSector&, long double) { return {}; }

bool TCurveClass::ParseHeader(TSector& sector, const std::vector<std::string>& lines) {
    std::size_t reached = 0;
    return ParseHeader(sector, lines, reached);
}

bool TCurveClass::ParseHeader(TSector& sector, const std::vector<std::string>& lines,
                              std::size_t& lineReached) {
    bool ok = true;
    // An empty line ends the header, and lineReached is then its index. After a refused value it
    // is one past the refused line, as the count rises before ok is tested.
    for (lineReached = 0; lineReached < lines.size(); ++lineReached) {
        const std::string& line = lines[lineReached];
        if (!ok || line.empty()) break;
        for (int k = 0; k < KeyTableSize && !KeyTable[k].empty(); ++k) {
            // The first key that begins the line wins, so a key that begins another one must stand
            // after it in the table. A line matching no key is passed over.
            if (line.compare(0, KeyTable[k].size(), KeyTable[k]) != 0) continue;
            auto eq = line.find('=');
            // A key line without "=" has an empty value, which the conversions refuse.
            std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            ok = ReadKeyValue(sector, k, value);
            break;
        }
    }
    return ok;
}

TSampling SamplingOf(const TSector& sector) {
    const int n = sector.TableLength < 1 ? 1 : sector.TableLength;
    // Five points give a step of 0.25, so four steps add up to 1; a single point gets step 0
    // instead of a division by zero.
    return {n, n > 1 ? 1.0L / (n - 1) : 0};
}

void TRangeSweep::Add(int index, long double x, long double y) {
    // This comes before the comparisons because a NaN as first sample would make all later ones
    // false.
    y = Finite(y);
    if (index == 0) {
        R.Minimum = R.Maximum = R.FirstValue = y;
    } else if (y > R.Maximum) {
        R.Maximum = y;
        R.MaximumAt = x;
    } else if (y < R.Minimum) {
        R.Minimum = y;
        R.MinimumAt = x;
    }
    R.LastValue = y;
}

TSectorRange TRangeSweep::Finish(long double span) {
    TSectorRange r = R;
    // Samples from 2 to 5 give a range from 0 to 5, while FirstValue stays 2.
    if (r.Minimum > 0) r.Minimum = 0;
    r.Span = span;
    return r;
}

namespace {

long double FiniteSample(TCurveClass& law, const TSector& sector, TDerivative order, long double x) {
    return Finite(law.Evaluate(sector, order, x));
}

}  // namespace

long double TCurveClass::EndValue(const TSector& sector) {
    const TSampling sampling = SamplingOf(sector);
    // The same last point and the same Finite step as in AnalyseRange, so this equals its
    // LastValue for the position at the cost of one evaluation.
    return FiniteSample(*this, sector, TDerivative::Position, sampling.X(sampling.Count - 1));
}

TSectorRange TCurveClass::AnalyseRange(const TSector& sector, TDerivative order) {
    TRangeSweep sweep;
    const TSampling sampling = SamplingOf(sector);
    for (int i = 0; i < sampling.Count; ++i) {
        const long double x = sampling.X(i);
        sweep.Add(i, x, Evaluate(sector, order, x));
    }
    return sweep.Finish(XSpan(sector));
}

}  // namespace pravix
