/*
 * Checks the comment lines that store a sector's settings in a program, in both directions.
 * Sectors are written with WriteHeaderLines, and the lines are either compared literally or given
 * to ParseHeader of the matching law, which fills a fresh sector. Other tests hand ParseHeader
 * single lines to pin down how words, numbers and segment fields are read and which input is
 * refused. A key that is absent leaves its field at the default, so the expectations depend on the
 * profile class and the move type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/CurveClasses.h"
#include "text/Conversion.h"
#include "fileformat/HeaderFormat.h"

using namespace pravix;
using Lines = std::vector<std::string>;

namespace {

// A sector in which every header field differs from its default.
TSector Unusual(int profileClass, int moveType) {
    // The round trip compares these values without a tolerance. That works because each has few
    // decimal digits, so its text parses to the same long double as the literal.
    TSector s;
    s.ProfileClass = profileClass;
    s.MoveType = moveType;
    s.TableLength = 257;
    s.LinkAxis = 7;
    s.MoveAxis = 5;
    s.OutputType = 1;
    s.LinkOptions = 2;
    s.LinkRepeat = true;
    s.LinkDistance = 123.456L;
    s.LinkSpeed = 0.125L;
    s.MoveDistance = -42.75L;
    s.ExcitationDistance = 1e-7L;
    s.LeadInPercent = 12.5L;
    s.LeadOutPercent = 17;
    s.IdleInPercent = 3;
    s.IdleOutPercent = 4;
    s.LeadInSpeedSet = false;
    // One flag stays true beside three false ones, so a reader that filled all four from the same
    // line would fail.
    s.LeadInAccelSet = true;
    s.LeadOutSpeedSet = false;
    s.LeadOutAccelSet = false;
    s.LeadInSpeed = 1.5L;
    s.LeadInAccel = -2;
    s.LeadOutSpeed = 3.25L;
    s.LeadOutAccel = 1e20L;
    return s;
}

// The class comes from the sector itself; the number appears only in the start marker, as in
// "'Start Pravix Sector3".
Lines Header(const TSector& s, int number = 1) {
    TListing l;
    WriteHeaderLines(s.ProfileClass, s, l, number);
    return l.Lines();
}

// The header as the reader hands it to ParseHeader: without the start marker.
TSector ReadBack(TCurveClass& law, const Lines& header) {
    // Starts from a default sector, so a field whose key was not written shows its default
    // afterwards.
    TSector s;
    EXPECT_TRUE(law.ParseHeader(s, Lines(header.begin() + 1, header.end())));
    return s;
}

struct RoundTripCase {
    int Class;
    int MoveType;
};

class HeaderRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

}  // namespace

// Writes a sector full of unusual values and reads it back. Fields that belong to the class and
// move type must return unchanged, and the others must equal those of an untouched sector, which
// proves that they were not written or read by mistake.
TEST_P(HeaderRoundTripTest, WhatAClassWritesItReadsBack) {
    const auto [cls, moveType] = GetParam();
    TCurveSet laws;
    TSector written = Unusual(cls, moveType);
    if (cls == pcPiecewise) {
        written.AppendPoint({0, 0, 0, 0, false, 1, nullptr, nullptr});
        // The only forced point, so both states of ForceSet are carried through the text.
        written.AppendPoint({1, 10, 5, 2, true, 2, nullptr, nullptr});
        written.AppendPoint({2, 20, 10, 0, false, 0, nullptr, nullptr});
    }
    const TSector r = ReadBack(laws[cls], Header(written));
    // Source of the expected value wherever the class or move type does not store a field.
    const TSector d;
    EXPECT_EQ(r.OutputType, 1);
    EXPECT_EQ(r.TableLength, 257);
    EXPECT_EQ(r.MoveType, moveType);
    // Move type 0 stores no motion values. Type 1 adds axis, link distance and link speed; type 2
    // adds axis, link axis, link distance, options and repeat; type 3 adds the axis alone.
    EXPECT_EQ(r.MoveAxis, moveType ? 5 : d.MoveAxis);
    EXPECT_EQ(r.LinkAxis, moveType == 2 ? 7 : d.LinkAxis);
    EXPECT_EQ(r.LinkDistance, moveType == 1 || moveType == 2 ? 123.456L : d.LinkDistance);
    EXPECT_EQ(r.LinkSpeed, moveType == 1 ? 0.125L : d.LinkSpeed);
    EXPECT_EQ(r.LinkOptions, moveType == 2 ? 2 : 0);
    EXPECT_EQ(r.LinkRepeat, moveType == 2);
    EXPECT_EQ(r.StartPosition, 0);  // never stored
    // Piecewise sectors are described by their points instead of a distance. The classes with an
    // offset keep MoveDistance under the key BaseDistance, so it still has to come back for them.
    const bool law = cls != pcPiecewise;
    const bool speed = cls == pcSinSpeed || cls == pcOffsetSinSpeed || cls == pcOffsetSinSpeedConst;
    // The plain sine and its speed variant have no lead-in or lead-out phase.
    const bool lead = law && cls != pcSin && cls != pcSinSpeed;
    EXPECT_EQ(r.MoveDistance, law ? -42.75L : d.MoveDistance);
    EXPECT_EQ(r.ExcitationDistance, speed ? 1e-7L : d.ExcitationDistance);
    EXPECT_EQ(r.LeadInPercent, lead ? 12.5L : d.LeadInPercent);
    EXPECT_EQ(r.LeadOutPercent, lead ? 17 : d.LeadOutPercent);
    EXPECT_EQ(r.IdleInPercent, cls == pcOffsetSinSpeedConst ? 3 : d.IdleInPercent);
    EXPECT_EQ(r.IdleOutPercent, cls == pcOffsetSinSpeedConst ? 4 : d.IdleOutPercent);
    if (cls == pcPiecewise) {
        EXPECT_FALSE(r.LeadInSpeedSet);
        EXPECT_TRUE(r.LeadInAccelSet);
        EXPECT_FALSE(r.LeadOutSpeedSet || r.LeadOutAccelSet);
        EXPECT_EQ(r.LeadInSpeed, 1.5L);
        EXPECT_EQ(r.LeadInAccel, -2);
        EXPECT_EQ(r.LeadOutSpeed, 3.25L);
        EXPECT_EQ(r.LeadOutAccel, 1e20L);
        // Stops here on a wrong count, since the steps along the list below would otherwise follow
        // a null pointer.
        ASSERT_EQ(r.PointCount(), 3);
        const TPointNode* p = r.Points;
        EXPECT_EQ(p->SegmentKind, 1);
        EXPECT_FALSE(p->ForceSet);
        p = p->Next;
        EXPECT_EQ(p->Index, 1);
        EXPECT_EQ(p->X, 10);
        EXPECT_EQ(p->Y, 5);
        EXPECT_TRUE(p->ForceSet);
        EXPECT_EQ(p->Force, 2);
        EXPECT_EQ(p->SegmentKind, 2);
        // The reader has to link the nodes in both directions. The last point's kind is not
        // compared: no segment starts there, so the writer leaves its letter blank.
        EXPECT_EQ(p->Next->Previous, p);
    } else {
        EXPECT_EQ(r.Points, nullptr);
    }
}

// Move type 3 is paired with the piecewise class alone, because the other classes read the word
// MOVEPOLY as type 2.
INSTANTIATE_TEST_SUITE_P(
    AllClasses, HeaderRoundTripTest,
    ::testing::Values(RoundTripCase{pcSin, 0}, RoundTripCase{pcSin, 1}, RoundTripCase{pcSin, 2},
                      RoundTripCase{pcSinSpeed, 2}, RoundTripCase{pcSinConst, 1},
                      RoundTripCase{pcOffsetSin, 2}, RoundTripCase{pcOffsetSinSpeed, 1},
                      RoundTripCase{pcOffsetSinSpeedConst, 2}, RoundTripCase{pcPiecewise, 3},
                      RoundTripCase{pcPiecewise, 2}, RoundTripCase{pcPiecewise, 0}));

// Fixes the order and spelling of the lines as well as the defaults. Keys with the longer arrow
// belong to the choice made above them: CAM is followed by its axis, distance and speed.
TEST(HeaderLinesTest, OffsetSineSpeedConstLinesInOrder) {
    TSector s;
    s.ProfileClass = pcOffsetSinSpeedConst;
    s.MoveType = 1;
    EXPECT_EQ(Header(s, 3),
              (Lines{"'Start Pravix Sector3", "'->ProfileClass=OffsetSinSpeedConstCurve",
                     "'->OutputType=Points", "'->TableLength=101", "'->BaseDistance=100",
                     "'->ExcitationDistance=50", "'->LeadIn%=30", "'->LeadOut%=30", "'->IdleIn%=30",
                     "'->IdleOut%=30", "'->MoveType=CAM", "'-->MoveAxis=0", "'-->LinkDistance=500",
                     "'-->LinkSpeed=1000"}));
}

// A segment line holds index, X, Y, forced speed and letter. An unset force is left blank instead
// of written as 0, kind 3 has no letter, and the last point gets none even though its kind here is
// 1.
TEST(HeaderLinesTest, PiecewiseLinesAndSegmentFields) {
    TSector s;
    s.ProfileClass = pcPiecewise;
    s.AppendPoint({0, 0, 0, 0, false, 2, nullptr, nullptr});
    s.AppendPoint({1, 10.5L, -5, 0.25L, true, 3, nullptr, nullptr});
    s.AppendPoint({2, 20, 10, 0, false, 1, nullptr, nullptr});
    EXPECT_EQ(Header(s),
              (Lines{"'Start Pravix Sector1", "'->ProfileClass=PiecewiseCurve", "'->OutputType=Points",
                     "'->Segment=0;0;0;;S", "'->Segment=1;10.5;-5;0.25;", "'->Segment=2;20;10;;",
                     "'->TableLength=101", "'->LeadInSpeedSet=1", "'-->LeadInSpeed=0",
                     "'->LeadInAccelSet=1", "'-->LeadInAccel=0", "'->LeadOutSpeedSet=1",
                     "'-->LeadOutSpeed=0", "'->LeadOutAccelSet=1", "'-->LeadOutAccel=0",
                     "'->MoveType=None"}));
}

// A type without a word of its own must leave the line out, since the reader would take any word
// other than "Points" as type 1.
TEST(HeaderLinesTest, OutputTypeLineOnlyForTheTwoKnownTypes) {
    TSector s;
    s.OutputType = 4;
    for (const auto& line : Header(s)) EXPECT_EQ(line.find("'->OutputType"), std::string::npos);
}

// A position counts within the key list of one class: the last key is at 10 for the plain sine and
// at 18 for the piecewise curve.
TEST(HeaderLinesTest, KeyTablesHoldTheClassKeysInOrder) {
    TCurveSet laws;
    EXPECT_EQ(laws[pcSin].KeyTable[3], "'->MoveDistance");
    EXPECT_EQ(laws[pcSin].KeyTable[10], "'-->LinkRepeat");
    EXPECT_EQ(laws[pcSin].KeyTable[11], "");
    EXPECT_EQ(laws[pcOffsetSinSpeedConst].KeyTable[7], "'->IdleIn%");
    EXPECT_EQ(laws[pcPiecewise].KeyTable[2], "'->Segment");
    EXPECT_EQ(laws[pcPiecewise].KeyTable[18], "'-->LeadOutAccel");
    EXPECT_EQ(laws[pcPiecewise].KeyTable[19], "");
}

struct WordCase {
    int Class;
    const char* Line;
    int MoveType, OutputType;
    bool Repeat;
};

class HeaderWordTest : public ::testing::TestWithParam<WordCase> {};

// Each case parses one line into a default sector, so the two fields the line does not name must
// keep their defaults of 0 or false.
TEST_P(HeaderWordTest, WordsReadExactlyAndCaseSensitive) {
    const auto& c = GetParam();
    TCurveSet laws;
    TSector s;
    ASSERT_TRUE(laws[c.Class].ParseHeader(s, {c.Line}));
    EXPECT_EQ(s.MoveType, c.MoveType);
    EXPECT_EQ(s.OutputType, c.OutputType);
    EXPECT_EQ(s.LinkRepeat, c.Repeat);
}

// An unknown word is no error but falls to a fixed choice: output type 1, repeat false, and for
// the move type the highest one the class has. So "cam" gives 2 for a sine, and "Camera" gives 3
// for a piecewise curve.
INSTANTIATE_TEST_SUITE_P(
    Values, HeaderWordTest,
    ::testing::Values(WordCase{pcSin, "'->OutputType=points", 0, 1, false},
                      WordCase{pcSin, "'->OutputType=Points", 0, 0, false},
                      WordCase{pcSin, "'-->LinkRepeat=true", 0, 0, false},
                      WordCase{pcSin, "'-->LinkRepeat=TRUE", 0, 0, true},
                      WordCase{pcSin, "'->MoveType=MOVEPOLY", 2, 0, false},
                      WordCase{pcSin, "'->MoveType=cam", 2, 0, false},
                      WordCase{pcSin, "'->MoveType=CAM", 1, 0, false},
                      WordCase{pcPiecewise, "'->MoveType=MOVEPOLY", 3, 0, false},
                      WordCase{pcPiecewise, "'->MoveType=CAMBOX", 2, 0, false},
                      WordCase{pcPiecewise, "'->MoveType=Camera", 3, 0, false}));

TEST(HeaderValueTest, CommaOrPointDecimalSeparator) {
    TCurveSet laws;
    TSector s;
    // Uses a class with a lead-in, as the plain sine has no such key. The exponent form 2.5E1
    // reads as 25.
    ASSERT_TRUE(laws[pcSinConst].ParseHeader(s, {"'->MoveDistance=12,5", "'->LeadIn%=2.5E1"}));
    EXPECT_EQ(s.MoveDistance, 12.5L);
    EXPECT_EQ(s.LeadInPercent, 25);
}

class BadNumberTest : public ::testing::TestWithParam<const char*> {};

// The exception is caught by hand because its contents matter: Value holds the text exactly as it
// stood in the line, and the message quotes it.
TEST_P(BadNumberTest, IsAConversionErrorNamingTheValue) {
    TCurveSet laws;
    TSector s;
    const std::string value = GetParam();
    try {
        laws[pcSin].ParseHeader(s, {"'->MoveDistance=" + value});
        FAIL() << "accepted " << value;
    } catch (const TConversionError& e) {
        EXPECT_EQ(e.Value, value);
        EXPECT_NE(std::string(e.what()).find("'" + value + "'"), std::string::npos);
    }
}

// Words and hexadecimal forms that the C library's own conversion would accept are refused here.
// So are trailing characters, a second separator, an exponent without digits and a value beyond
// the range of long double.
INSTANTIATE_TEST_SUITE_P(Values, BadNumberTest,
                         ::testing::Values("nan", "inf", "-INF", "0x1p3", "12abc", "1.2.3", "",
                                           "1e99999", "1,5,0", "e5", "--3", "1e"));

TEST(HeaderValueTest, IntegersAreStrictAndWithin32Bits) {
    TCurveSet laws;
    // The second and third values lie just one outside the 32-bit range; "12.0" fails although it
    // is a whole number.
    for (const char* bad : {"12.0", "2147483648", "-2147483649", "99999999999999999999", "1x", "-"}) {
        TSector s;
        EXPECT_THROW(laws[pcSin].ParseHeader(s, {std::string("'->TableLength=") + bad}), TConversionError)
            << bad;
    }
    TSector s;
    // The lowest 32-bit value and a leading plus sign are both accepted.
    ASSERT_TRUE(laws[pcSin].ParseHeader(s, {"'->TableLength=-2147483648", "'-->MoveAxis=+3"}));
    EXPECT_EQ(s.TableLength, INT32_MIN);
    EXPECT_EQ(s.MoveAxis, 3);
}

// The upper limit is inclusive: 10000000 is stored and one more throws, although it would still
// fit the integer type.
TEST(HeaderValueTest, TableLengthBeyondWhatAnyViewCanSampleIsRefused) {
    TCurveSet laws;
    TSector s;
    ASSERT_TRUE(laws[pcSin].ParseHeader(s, {"'->TableLength=10000000"}));
    EXPECT_EQ(s.TableLength, 10000000);
    EXPECT_THROW(laws[pcSin].ParseHeader(s, {"'->TableLength=10000001"}), TConversionError);
    EXPECT_THROW(laws[pcSin].ParseHeader(s, {"'->TableLength=2147483647"}), TConversionError);
}

// A number with no text throws, whereas a class name with no text makes ParseHeader return false.
TEST(HeaderValueTest, KeyWithoutEqualsSignHasAnEmptyValue) {
    TCurveSet laws;
    TSector s;
    EXPECT_THROW(laws[pcSin].ParseHeader(s, {"'->MoveDistance"}), TConversionError);
    EXPECT_FALSE(laws[pcSin].ParseHeader(s, {"'->ProfileClass"}));
}

TEST(HeaderValueTest, SegmentKindsAndMissingFields) {
    TCurveSet laws;
    TSector s;
    // An empty kind on a point that starts a segment means no polynomial, as the
    // writer leaves it empty for exactly that kind; missing trailing fields are empty.
    ASSERT_TRUE(laws[pcPiecewise].ParseHeader(
        s, {"'->Segment=0;0;0;;", "'->Segment=1;1;1;;Q", "'->Segment=2;2;2;;L", "'->Segment=3;3;3"}));
    std::vector<int> kinds;
    for (const TPointNode* p = s.Points; p; p = p->Next) kinds.push_back(p->SegmentKind);
    // The unknown letter Q is treated like a blank one and gives 3, while L gives 0.
    EXPECT_EQ(kinds, (std::vector<int>{3, 3, 0, 3}));
    EXPECT_FALSE(s.LastPoint()->ForceSet);
    // Force and letter may be missing at the end of the line, but Y may not.
    EXPECT_THROW(laws[pcPiecewise].ParseHeader(s, {"'->Segment=4;4"}), TConversionError);
}
