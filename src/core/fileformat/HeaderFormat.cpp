/*
 * Turns a sector's parameters into the key=value lines of its header and stores such values back
 * into a sector, one key at a time. The class index chooses the class word, the list of keys and
 * the lines written. HeaderKeys, WriteHeaderLines and ReadHeaderValue each spell the keys out,
 * leading marks included, and have to agree character for character: a new parameter needs its
 * place in the three of them. Reals pass through the same 15-digit text in both directions, and
 * segment kinds travel as single letters.
 */
#include "fileformat/HeaderFormat.h"

#include "text/FormatGeneral.h"
#include "text/Conversion.h"

namespace pravix {

const char* const SectionStartMarker = "'Start Pravix Section";
const char* const SectionStopMarker = "'Stop Pravix Section";
const char* const SectorStartMarker = "'Start Pravix Sector";
const char* const SectorStopMarker = "'Stop Pravix Sector";

namespace {

// Indexed by class index, as is the table in HeaderKeys, so a new class needs its entry at the
// same position in both.
const char* const ClassWords[ProfileClassCount] = {
    "SinCurve",       "SinSpeedCurve",  "SinConstCurve",          "OffsetSinCurve",
    "OffsetSinSpeedCurve", "PiecewiseCurve", "OffsetSinSpeedConstCurve"};

// The union of what the move types use. WriteMoveLines writes only a part of it for one sector:
// four of these seven keys for CAM, two for MOVEPOLY, six for CAMBOX.
const std::vector<std::string> MoveKeys = {"'->MoveType",       "'-->MoveAxis",
                                           "'-->LinkAxis",      "'-->LinkDistance",
                                           "'-->LinkSpeed",     "'-->LinkOptions",
                                           "'-->LinkRepeat"};

std::vector<std::string> Keys(std::vector<std::string> lawKeys, bool moveLast = true) {
    std::vector<std::string> keys = {"'->ProfileClass", "'->OutputType", "'->TableLength"};
    keys.insert(keys.end(), lawKeys.begin(), lawKeys.end());
    if (moveLast) keys.insert(keys.end(), MoveKeys.begin(), MoveKeys.end());
    return keys;
}

// Not built by Keys because the segments come before the table length here and the lead values
// follow the move keys. WriteHeaderLines puts the lead values before the move lines, so this order
// is not the written one.
const std::vector<std::string>& PiecewiseKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"'->ProfileClass", "'->OutputType", "'->Segment",
                                      "'->TableLength"};
        k.insert(k.end(), MoveKeys.begin(), MoveKeys.end());
        k.insert(k.end(), {"'->LeadInSpeedSet", "'-->LeadInSpeed", "'->LeadInAccelSet",
                           "'-->LeadInAccel", "'->LeadOutSpeedSet", "'-->LeadOutSpeed",
                           "'->LeadOutAccelSet", "'-->LeadOutAccel"});
        return k;
    }();
    return keys;
}

// HeaderReal rounds through this function too, so changing the digit count changes what is read as
// well as what is written. At 15 digits a value that was read writes the same number again.
std::string Real(long double v) { return FormatGeneral(v, 15, 0); }

// A header keeps a real to Real's 15 digits. A value given with more digits (a file
// edited by hand) is read as the saved file will hold it: otherwise its tables
// would be computed from a value the file's header does not say, and change when
// the saved file is opened again.
long double HeaderReal(const std::string& text) { return StrToReal(Real(StrToReal(text))); }

// Only the values the move type uses are written; the others don't survive saving. A CAM sector
// with LinkAxis 2, for instance, leaves no trace of that 2 in its header.
void WriteMoveLines(const TSector& s, TListing& listing) {
    switch (s.MoveType) {
        case mtNone:
            listing.Add("'->MoveType=None");
            break;
        case mtCam:
            listing.Add("'->MoveType=CAM");
            listing.Add("'-->MoveAxis=" + FormatInteger(s.MoveAxis));
            listing.Add("'-->LinkDistance=" + Real(s.LinkDistance));
            listing.Add("'-->LinkSpeed=" + Real(s.LinkSpeed));
            break;
        case mtMovePoly:
            listing.Add("'->MoveType=MOVEPOLY");
            listing.Add("'-->MoveAxis=" + FormatInteger(s.MoveAxis));
            break;
        default:  // every other value runs as CAMBOX
            listing.Add("'->MoveType=CAMBOX");
            listing.Add("'-->MoveAxis=" + FormatInteger(s.MoveAxis));
            listing.Add("'-->LinkAxis=" + FormatInteger(s.LinkAxis));
            listing.Add("'-->LinkDistance=" + Real(s.LinkDistance));
            listing.Add("'-->LinkOptions=" + FormatInteger(s.LinkOptions));
            listing.Add(std::string("'-->LinkRepeat=") + (s.LinkRepeat ? "TRUE" : "FALSE"));
            break;
    }
}

// Five fields, of which the last two may be empty but keep their semicolons, so that ReadSegment
// finds each at its fixed position. Point 2 at X 90, Y 10.5 without a force, followed by another
// point over a spline, gives "2;90;10.5;;S" after the key.
std::string SegmentLine(const TPointNode& p) {
    std::string line = "'->Segment=" + FormatInteger(p.Index) + ";" + Real(p.X) + ";" +
                       Real(p.Y) + ";";
    // An empty field means no force was set, which differs from a force set to 0.
    if (p.ForceSet) line += Real(p.Force);
    line += ";";
    // The kind belongs to the stretch towards the next point, so the last point of the list ends
    // with an empty field.
    if (p.Next) line += SegmentLetter(p.SegmentKind);
    return line;
}

// Splits at ";" into at most `parts` fields; the last takes the rest.
std::vector<std::string> SplitFields(const std::string& value, std::size_t parts) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Stops one field short of `parts`, leaving the remainder, semicolons included, to the last
    // one: with 5 parts, "1;0;0;;L;x" ends in the field "L;x".
    while (fields.size() + 1 < parts) {
        std::size_t semi = value.find(';', start);
        if (semi == std::string::npos) break;
        fields.push_back(value.substr(start, semi - start));
        start = semi + 1;
    }
    fields.push_back(value.substr(start));
    // Pads a short value with empty fields, so the caller may index up to parts - 1 without
    // checking. "3;10" becomes "3", "10" and three empty fields.
    fields.resize(parts);
    return fields;
}

// The point is appended only after its fields have been converted, so a conversion that throws
// leaves the sector's list as it was. A missing X or Y arrives here as an empty text, which is not
// a number and throws. Points keep the order in which their lines are read.
void ReadSegment(TSector& s, const std::string& value) {
    auto f = SplitFields(value, 5);
    TPointNode p;
    p.Index = StrToInteger(f[0]);
    p.X = HeaderReal(f[1]);
    p.Y = HeaderReal(f[2]);
    p.ForceSet = !f[3].empty();
    p.Force = p.ForceSet ? HeaderReal(f[3]) : 0;
    // A kind left empty is the kind the writer leaves empty: no polynomial.
    p.SegmentKind = SegmentKindOf(f[4]);
    s.AppendPoint(p);
}

}  // namespace

const char* ClassWordOf(int classIndex) {
    // An index outside the table gives an empty word instead of reading past the end.
    return classIndex >= 0 && classIndex < ProfileClassCount ? ClassWords[classIndex] : "";
}

const std::vector<std::string>& HeaderKeys(int classIndex) {
    // Built once, on the first call, and kept, so the returned references stay valid. Keys copies
    // from MoveKeys, which is itself filled during this file's static initialisation and has to
    // exist by then.
    static const std::vector<std::string> tables[ProfileClassCount] = {
        Keys({"'->MoveDistance"}),
        Keys({"'->BaseDistance", "'->ExcitationDistance"}),
        Keys({"'->MoveDistance", "'->LeadIn%", "'->LeadOut%"}),
        Keys({"'->MoveDistance", "'->LeadIn%", "'->LeadOut%"}),
        Keys({"'->BaseDistance", "'->ExcitationDistance", "'->LeadIn%", "'->LeadOut%"}),
        PiecewiseKeys(),
        Keys({"'->BaseDistance", "'->ExcitationDistance", "'->LeadIn%", "'->LeadOut%",
              "'->IdleIn%", "'->IdleOut%"}),
    };
    static const std::vector<std::string> none;
    return classIndex >= 0 && classIndex < ProfileClassCount ? tables[classIndex] : none;
}

// The inverse of SegmentKindOf. The ten letters also stand in SegmentKinds' order and in
// SegmentLettersText, so a new kind has to be added in four places.
const char* SegmentLetter(int kind) {
    switch (kind) {
        case skLinear: return "L";
        case skContinuous: return "C";
        case skSpline: return "S";
        case skDwell: return "D";
        case skQuintic: return "P";
        case skSimpleHarmonic: return "H";
        case skCycloid: return "Y";
        case skModifiedSine: return "M";
        case skModifiedTrapezoid: return "T";
        case skModifiedConstantVelocity: return "V";
        default: return "";
    }
}

const std::vector<int>& SegmentKinds() {
    static const std::vector<int> kinds{skLinear,       skContinuous,        skSpline,
                                        skDwell,        skQuintic,           skSimpleHarmonic,
                                        skCycloid,      skModifiedSine,      skModifiedTrapezoid,
                                        skModifiedConstantVelocity};
    return kinds;
}

const char* const SegmentLettersText = "L, C, S, D, P, H, Y, M, T or V";

// Compares the whole text and its case: "l" or "L " gives skNone, just as an empty field does.
int SegmentKindOf(const std::string& letter) {
    if (letter == "L") return skLinear;
    if (letter == "C") return skContinuous;
    if (letter == "S") return skSpline;
    if (letter == "D") return skDwell;
    if (letter == "P") return skQuintic;
    if (letter == "H") return skSimpleHarmonic;
    if (letter == "Y") return skCycloid;
    if (letter == "M") return skModifiedSine;
    if (letter == "T") return skModifiedTrapezoid;
    if (letter == "V") return skModifiedConstantVelocity;
    return skNone;
}

void WriteHeaderLines(int classIndex, const TSector& s, TListing& listing, int number) {
    // The number follows the marker directly, without a blank. The matching stop marker is not
    // written here.
    listing.Add(SectorStartMarker + FormatInteger(number));
    listing.Add(std::string("'->ProfileClass=") + ClassWordOf(classIndex));
    // Another output type than these two leaves the line out, and the reader then keeps what the
    // sector already holds.
    if (s.OutputType == otPoints) listing.Add("'->OutputType=Points");
    if (s.OutputType == otFormulae) listing.Add("'->OutputType=Formulae");
    // The piecewise class has no distances or percentages of its own; its shape lies in the
    // points, one line for each in list order. It therefore writes its whole header here and
    // returns.
    if (classIndex == pcPiecewise) {
        for (const TPointNode* p = s.Points; p; p = p->Next) listing.Add(SegmentLine(*p));
        listing.Add("'->TableLength=" + FormatInteger(s.TableLength));
        auto flag = [](bool b) { return b ? "1" : "0"; };
        listing.Add(std::string("'->LeadInSpeedSet=") + flag(s.LeadInSpeedSet));
        listing.Add("'-->LeadInSpeed=" + Real(s.LeadInSpeed));
        listing.Add(std::string("'->LeadInAccelSet=") + flag(s.LeadInAccelSet));
        listing.Add("'-->LeadInAccel=" + Real(s.LeadInAccel));
        listing.Add(std::string("'->LeadOutSpeedSet=") + flag(s.LeadOutSpeedSet));
        listing.Add("'-->LeadOutSpeed=" + Real(s.LeadOutSpeed));
        listing.Add(std::string("'->LeadOutAccelSet=") + flag(s.LeadOutAccelSet));
        listing.Add("'-->LeadOutAccel=" + Real(s.LeadOutAccel));
        WriteMoveLines(s, listing);
        return;
    }
    listing.Add("'->TableLength=" + FormatInteger(s.TableLength));
    // These classes write the MoveDistance field under the key BaseDistance, next to an excitation
    // distance. ReadHeaderValue maps both keys back to that one field.
    const bool speedBase =
        classIndex == pcSinSpeed || classIndex == pcOffsetSinSpeed || classIndex == pcOffsetSinSpeedConst;
    if (speedBase) {
        listing.Add("'->BaseDistance=" + Real(s.MoveDistance));
        listing.Add("'->ExcitationDistance=" + Real(s.ExcitationDistance));
    } else {
        listing.Add("'->MoveDistance=" + Real(s.MoveDistance));
    }
    // The conditions from here on have to yield the keys HeaderKeys lists for the class: the two
    // plain sine classes have no lead percentages, and a single class has idle ones.
    if (classIndex != pcSin && classIndex != pcSinSpeed) {
        listing.Add("'->LeadIn%=" + Real(s.LeadInPercent));
        listing.Add("'->LeadOut%=" + Real(s.LeadOutPercent));
    }
    if (classIndex == pcOffsetSinSpeedConst) {
        listing.Add("'->IdleIn%=" + Real(s.IdleInPercent));
        listing.Add("'->IdleOut%=" + Real(s.IdleOutPercent));
    }
    WriteMoveLines(s, listing);
}

// Returns false only when the class word is not that of `classIndex`; a key it doesn't know is
// passed over with true. It doesn't check that the key belongs to the class. A malformed number
// throws, and the field it was meant for keeps its earlier value.
bool ReadHeaderValue(int classIndex, TSector& s, const std::string& key, const std::string& v) {
    if (key == "'->ProfileClass") return v == ClassWordOf(classIndex);
    if (key == "'->OutputType") s.OutputType = v == "Points" ? otPoints : otFormulae;
    else if (key == "'->TableLength") {
        const std::int32_t n = StrToInteger(v);
        // Checked before the assignment, so a count over the bound never reaches the sector. A
        // count equal to the bound is accepted.
        if (n > MaxFileTableLength)
            throw TConversionError("'" + v + "' is more table points than " +
                                       std::to_string(MaxFileTableLength),
                                   v);
        s.TableLength = n;
    }
    else if (key == "'->MoveDistance" || key == "'->BaseDistance") s.MoveDistance = HeaderReal(v);
    else if (key == "'->ExcitationDistance") s.ExcitationDistance = HeaderReal(v);
    else if (key == "'->LeadIn%") s.LeadInPercent = HeaderReal(v);
    else if (key == "'->LeadOut%") s.LeadOutPercent = HeaderReal(v);
    else if (key == "'->IdleIn%") s.IdleInPercent = HeaderReal(v);
    else if (key == "'->IdleOut%") s.IdleOutPercent = HeaderReal(v);
    else if (key == "'->MoveType") {
        // A word other than None and CAM falls back by class: to MOVEPOLY for the piecewise class
        // unless it says CAMBOX, and to CAMBOX for the other classes, whatever it says.
        if (v == "None") s.MoveType = mtNone;
        else if (v == "CAM") s.MoveType = mtCam;
        else if (classIndex != pcPiecewise || v == "CAMBOX") s.MoveType = mtCambox;
        else s.MoveType = mtMovePoly;
    }
    else if (key == "'-->MoveAxis") s.MoveAxis = StrToInteger(v);
    else if (key == "'-->LinkAxis") s.LinkAxis = StrToInteger(v);
    else if (key == "'-->LinkDistance") s.LinkDistance = HeaderReal(v);
    else if (key == "'-->LinkSpeed") s.LinkSpeed = HeaderReal(v);
    else if (key == "'-->LinkOptions") s.LinkOptions = StrToInteger(v);
    else if (key == "'-->LinkRepeat") s.LinkRepeat = v == "TRUE";
    else if (key == "'->Segment") ReadSegment(s, v);
    else if (key == "'->LeadInSpeedSet") s.LeadInSpeedSet = v == "1";
    else if (key == "'-->LeadInSpeed") s.LeadInSpeed = HeaderReal(v);
    else if (key == "'->LeadInAccelSet") s.LeadInAccelSet = v == "1";
    else if (key == "'-->LeadInAccel") s.LeadInAccel = HeaderReal(v);
    else if (key == "'->LeadOutSpeedSet") s.LeadOutSpeedSet = v == "1";
    else if (key == "'-->LeadOutSpeed") s.LeadOutSpeed = HeaderReal(v);
    else if (key == "'->LeadOutAccelSet") s.LeadOutAccelSet = v == "1";
    else if (key == "'-->LeadOutAccel") s.LeadOutAccel = HeaderReal(v);
    return true;
}

}  // namespace pravix
