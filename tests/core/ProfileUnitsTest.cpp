// The profile's units: the line they are stored in, the rule that turns a sector's
// values into figures per master unit and per second, and the joint that closes a
// cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "analysis/ProfileReport.h"
#include "document/Profile.h"
#include "document/ProfileState.h"
#include "document/SectionReader.h"
#include "fileformat/UnitsLine.h"
#include "views/ProfilePictures.h"
#include "views/SectorGraph.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::ReadBytes;
using pravix::testing::TRecordingCanvas;
using pravix::testing::TRecordingPrompts;
using pravix::testing::TTempDir;
using pravix::testing::WriteBytes;

namespace {

// The two bytes are the UTF-8 form of the degree sign. Written as escapes, they stay the same
// whatever encoding the source file is read in.
const std::string Degree = "\xc2\xb0";

// The base case most tests start from and then alter by copy. 60 cycles a minute is one a second,
// so the master runs 360 degrees a second, the factor behind the per-second figures expected
// further down. OffsetPerCycle is left at its default, and the line written for these units has no
// field for it.
TProfileUnits DegreeCycle() {
    TProfileUnits u;
    u.Master = Degree;
    u.PerCycle = 360;
    u.Slave = "mm";
    u.CyclesPerMinute = 60;
    u.Cyclic = true;
    return u;
}

// The units line goes between the tablestart line and the first sector. It must bring its own CR
// LF, since nothing is added after it; an empty string gives a section without units.
std::string Section(const std::string& unitsLine, const std::string& sectors) {
    return "'Start Pravix Section\r\ntablestart=1000\r\n" + unitsLine + sectors + "'Stop Pravix Section\r\n";
}

// The table length counts points, so a sector of 121 points spans 120 steps. The distance is cut
// to a whole number on its way into the text, so callers have to pass whole values such as 100 or
// -90.
std::string Sine(int n, int tableLength, long double distance) {
    const std::string k = std::to_string(n);
    return "'Start Pravix Sector" + k + "\r\n'->ProfileClass=SinCurve\r\n'->TableLength=" +
           std::to_string(tableLength) + "\r\n'->MoveDistance=" + std::to_string(static_cast<int>(distance)) +
           "\r\n'->MoveType=None\r\n'Stop Pravix Sector" + k + "\r\n";
}

// A piecewise curve with two points, both at height 0, is a standstill. The second point lies on
// the last table point: a length of 61 gives the line "1;60;0".
std::string Dwell(int n, int tableLength) {
    const std::string k = std::to_string(n);
    return "'Start Pravix Sector" + k + "\r\n'->ProfileClass=PiecewiseCurve\r\n'->Segment=0;0;0;;L\r\n'->Segment=1;" +
           std::to_string(tableLength - 1) + ";0;;\r\n'->TableLength=" + std::to_string(tableLength) +
           "\r\n'->MoveType=None\r\n'Stop Pravix Sector" + k + "\r\n";
}

// Rise 100 mm over 120 table points, dwell 60, return `back` over 120, dwell 60.
std::string Cycle(const std::string& unitsLine, long double back = -100) {
    // The four spans add up to 120 + 60 + 120 + 60 = 360 table points. With 360 degrees per cycle
    // one table point is therefore exactly one degree, which lets tests compare figures with and
    // without units directly.
    return Section(unitsLine, Sine(1, 121, 100) + Dwell(2, 61) + Sine(3, 121, back) + Dwell(4, 61));
}

// Members are built in the order they are declared, and Profile is built from Prompts, so Prompts
// has to stay above it.
class ProfileUnitsTest : public ::testing::Test {
protected:
    // Each call overwrites the same file and opens it into the same Profile. A test that opens
    // twice therefore also checks that the units of the first file do not linger in the second.
    TProfile& Open(const std::string& bytes) {
        WriteBytes(Dir.File("p.BAS"), bytes);
        Profile.Open(Dir.File("p.BAS"));
        return Profile;
    }
    // Hands the report the profile's own units. Tests that want the figures per table point call
    // ReportProfile without the last two arguments and compare the two.
    TProfileReport Report() { return ReportProfile(Profile.Laws, Profile.Sectors, DefaultJumpTolerance, &Profile.Units); }
    TTempDir Dir;
    TRecordingPrompts Prompts;
    TProfile Profile{Prompts};
};

// Each case is written, compared with the exact text, and read back into fresh units. A field left
// out of the line must therefore come back as the default a new TProfileUnits holds.
TEST(UnitsLine, WritesOnlyWhatIsSetAndReadsItBack) {
    struct TCase {
        TProfileUnits Units;
        std::string Line;
    };
    // The cases cover each way a field can be absent. An offset adds a sixth field; a cycle length
    // or a speed that is not set leaves its field empty but keeps the semicolon, as in "mm;;mm;";
    // a profile that is not cyclic ends right after the speed field.
    TProfileUnits indexing = DegreeCycle();
    indexing.OffsetPerCycle = 12.5;
    TProfileUnits namesOnly;
    namesOnly.Master = "mm";
    namesOnly.Slave = "mm";
    TProfileUnits open = DegreeCycle();
    open.Cyclic = false;
    open.CyclesPerMinute = 0;
    for (const TCase& c : {TCase{DegreeCycle(), "'->Units=" + Degree + ";360;mm;60;cyclic"},
                           TCase{indexing, "'->Units=" + Degree + ";360;mm;60;cyclic;12.5"},
                           TCase{namesOnly, "'->Units=mm;;mm;"}, TCase{open, "'->Units=" + Degree + ";360;mm;"}}) {
        EXPECT_EQ(UnitsLineText(c.Units), c.Line);
        TProfileUnits read;
        // ReadUnitsValue takes only what follows the key, so the key is cut off the written line
        // first.
        ASSERT_TRUE(ReadUnitsValue(c.Line.substr(std::string(UnitsLineKey).size()), read)) << c.Line;
        EXPECT_EQ(read, c.Units) << c.Line;
    }
}

// A semicolon separates the fields and CR or LF ends the line, so a name containing one would come
// back as something else. Tab, the delete character and a name of 13 bytes are refused as well.
TEST(UnitsLine, RefusesNamesThatWouldNotReadBackAndMalformedValues) {
    for (const std::string& name : {std::string("a;b"), std::string("a\rb"), std::string("a\nb"),
                                   std::string("t\tb"), std::string("\x7f"), std::string(13, 'm')}) {
        TProfileUnits u;
        u.Master = name;
        EXPECT_NE(ProfileUnitsFault(u), "") << name;
        // Master is emptied so that a fault found next can come only from Slave; both names must
        // follow the same rule.
        u.Master.clear();
        u.Slave = name;
        EXPECT_NE(ProfileUnitsFault(u), "") << name;
    }
    // The degree sign consists of bytes above 0x7f, so the check must refuse control characters
    // without refusing every byte outside ASCII.
    EXPECT_EQ(UnitNameFault(Degree + "/rev"), "");
    // Every name and number at its longest still fits the length a reader counts.
    TProfileUnits longest = DegreeCycle();
    // The limit counts bytes, not characters, so a name with a degree sign has room for one
    // character less.
    longest.Master = longest.Slave = std::string(MaxUnitNameBytes, 'm');
    // The numbers are picked for the length of their text: fifteen digits, a decimal point, a
    // three-digit exponent and, for the offset, two minus signs. Both names are at their limit
    // too, so the line comes out near its longest.
    longest.OffsetPerCycle = -1.23456789012345e-100L;
    longest.PerCycle = longest.CyclesPerMinute = 1.23456789012345e100L;
    EXPECT_EQ(ProfileUnitsFault(longest), "");
    EXPECT_LE(UnitsLineText(longest).size(), MaxUnitsLineLength);
    // These units are filled in before the loop so that a refused value can be seen to change
    // nothing, even when its first fields were readable.
    TProfileUnits kept = DegreeCycle();
    // In order: a cycle length that is no number, a missing speed field (the third semicolon is
    // required even if nothing follows it), a negative cycle length, a word other than "cyclic",
    // an offset that is no number, and a seventh field.
    for (const char* value : {"deg;x;mm;60", "deg;360;mm", "deg;-1;mm;", "deg;360;mm;60;loop", "deg;360;mm;60;;z",
                              "a;1;b;2;cyclic;3;4"}) {
        EXPECT_FALSE(ReadUnitsValue(value, kept)) << value;
        EXPECT_EQ(kept, DegreeCycle()) << "left as it was: " << value;
    }
}

TEST_F(ProfileUnitsTest, AFileWithUnitsReadsAndSavesThemAndOneWithoutStaysWithout) {
    Open(Cycle(UnitsLineText(DegreeCycle()) + "\r\n"));
    EXPECT_EQ(Profile.Units, DegreeCycle());
    EXPECT_EQ(Profile.Sectors.SectorCount, 4);
    const std::string section = Profile.SectionText();
    // The match must start right behind the first line of the section. This fixes the order on
    // saving: tablestart, then the units, then the first sector. If the text were missing, find
    // would return npos and the comparison would fail too.
    EXPECT_EQ(section.find("tablestart=1000\r\n'->Units=" + Degree + ";360;mm;60;cyclic\r\n'Start Pravix Sector1"),
              std::string("'Start Pravix Section\r\n").size());

    // A units line inside a sector is a comment of that sector, not the profile's.
    Open(Section("", Sine(1, 11, 10) + Sine(2, 11, 10)).insert(std::string("'Start Pravix Section\r\ntablestart=1000\r\n'Start Pravix Sector1\r\n").size(),
                                                                 "'->Units=mm;1;mm;\r\n"));
    EXPECT_FALSE(Profile.Units.Set());
    // The misplaced line is not written back anywhere in the section, neither as units nor as a
    // line of sector 1.
    EXPECT_EQ(Profile.SectionText().find("Units"), std::string::npos);

    Profile.New();
    EXPECT_FALSE(Profile.Units.Set());
}

// The cycle length "abc" makes the whole value unreadable. The units then stay unset instead of
// being half filled, and the reader goes on to all four sectors.
TEST_F(ProfileUnitsTest, AnUnreadableUnitsLineIsToldAndTheSectorsStillOpen) {
    Open(Cycle("'->Units=deg;abc;mm;\r\n"));
    EXPECT_FALSE(Profile.Units.Set());
    EXPECT_EQ(Profile.Sectors.SectorCount, 4);
    // An ASSERT, because the next line reads the first message and there must be one. The message
    // has to quote the refused value so that the user can find it in the file.
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_NE(Prompts.Messages[0].Text.find("deg;abc;mm;"), std::string::npos);
}

TEST_F(ProfileUnitsTest, TheUnitsLineIsFoundWhereverTheReadBlocksSplitIt) {
    const std::string bytes = Cycle(UnitsLineText(DegreeCycle()) + "\r\n");
    // With blocks of one byte, every line is split at every possible place, also between CR and LF
    // and inside the two bytes of the degree sign. The larger blocks put several short lines, or
    // parts of two, into one call.
    for (std::size_t block : {1u, 2u, 7u, 64u}) {
        TSectors sectors(Prompts);
        TSectionReader reader(sectors, Profile.Laws);
        // substr stops at the end of the text, so the last block may be shorter than the others.
        for (std::size_t i = 0; i < bytes.size(); i += block) reader.Feed(std::string_view(bytes).substr(i, block));
        // Finish follows the last Feed and comes before Result, so that text still held from the
        // last block is dealt with.
        reader.Finish();
        EXPECT_TRUE(reader.Result().UnitsFound) << block;
        EXPECT_EQ(reader.Result().UnitsText, Degree + ";360;mm;60;cyclic") << block;
        EXPECT_EQ(reader.Result().SectorsRead, 4) << block;
    }
}

TEST_F(ProfileUnitsTest, TheUnitsAreOneUndoableChangeThatMarksTheProfileModified) {
    Open(Cycle(""));
    // Makes the opened profile the state that IsModified compares with. The snapshot taken next
    // holds the same state, so restoring it must also clear the modified mark.
    Profile.MarkSaved();
    const TProfileState before = TProfileState::Of(Profile);
    Profile.Units = DegreeCycle();
    EXPECT_TRUE(Profile.IsModified());
    const TProfileState after = TProfileState::Of(Profile);
    EXPECT_FALSE(before.SameDocument(after));
    EXPECT_EQ(ChangeName(before, after), "Profile settings");
    // Undo goes through the snapshot, which has to carry the units along with the rest of the
    // document. If it left them out, the units would still be set here.
    before.RestoreTo(Profile);
    EXPECT_FALSE(Profile.Units.Set());
    EXPECT_FALSE(Profile.IsModified());
}

TEST_F(ProfileUnitsTest, FiguresArePerDegreeAndPerSecondAndTheCycleCloses) {
    Open(Cycle(UnitsLineText(DegreeCycle()) + "\r\n"));
    const TProfileReport r = Report();
    ASSERT_EQ(r.Sectors.size(), 4u);
    const TSectorCharacteristics& rise = r.Sectors[0];
    // A sine rise of h over b has its top speed 2 h / b: 100 mm over 120 degrees.
    EXPECT_NEAR(static_cast<double>(rise.Extremes[1].Maximum), 200.0 / 120, 1e-15);
    // The speed of a sine rise peaks halfway, at 120 / 2 = 60 degrees. The place is given in
    // master units, counted here from the start of the first sector.
    EXPECT_EQ(rise.Extremes[1].MaximumAt, 60);
    EXPECT_EQ(rise.Span, 120);
    EXPECT_EQ(r.Whole.Span, 360);
    EXPECT_EQ(rise.Scale.Unit[1], "mm/" + Degree);
    // Only the master unit is squared for acceleration: mm per degree squared.
    EXPECT_EQ(rise.Scale.Unit[2], "mm/" + Degree + "\u00b2");
    EXPECT_EQ(rise.Scale.SecondUnit[1], "mm/s");
    // 60 cycles a minute of 360 degrees: 360 degrees a second.
    EXPECT_NEAR(static_cast<double>(rise.Scale.PerSecondFigure(TDerivative::Speed, rise.Extremes[1].Maximum)), 600, 1e-12);
    // Speed takes the master's rate once and acceleration takes it twice, hence 360 * 360 and a
    // wider tolerance than for the speed.
    EXPECT_NEAR(static_cast<double>(rise.Scale.PerSecondFigure(TDerivative::Acceleration, rise.Extremes[2].Maximum)),
                static_cast<double>(rise.Extremes[2].Maximum) * 360 * 360, 1e-9);

    ASSERT_EQ(r.Joints.size(), 4u);
    // Four sectors have three inner joints. A cyclic profile adds one more at the end of the list,
    // from the last sector back to the first.
    const TJointJump& closing = r.Joints.back();
    EXPECT_TRUE(closing.Cycle);
    EXPECT_EQ(JointName(closing), "4|1");
    // The rise of 100 and the return of -100 cancel and the offset is 0, so the closing joint has
    // no step in position and nothing fails.
    EXPECT_TRUE(r.Failures(false).empty());

    // The same profile without units keeps its old figures and has no closing joint.
    const TProfileReport plain = ReportProfile(Profile.Laws, Profile.Sectors);
    EXPECT_EQ(plain.Joints.size(), 3u);
    EXPECT_EQ(plain.Sectors[0].Extremes[1].Maximum, rise.Extremes[1].Maximum) << "one table point is one degree here";
    EXPECT_FALSE(plain.Sectors[0].Scale.Named);
}

TEST_F(ProfileUnitsTest, TheTableOfTheCycleStretchesOverTheCyclesLength) {
    // 360 table points over 720 mm of conveyor: every value per mm is the value per
    // table point times (360 / 720)^k.
    TProfileUnits conveyor = DegreeCycle();
    // The table keeps its 360 points while the cycle becomes 720 mm long, so one table point
    // stands for 2 mm. A speed of 0 cycles a minute means that no speed is known, and so there are
    // no figures per second.
    conveyor.Master = "mm";
    conveyor.PerCycle = 720;
    conveyor.CyclesPerMinute = 0;
    Open(Cycle(UnitsLineText(conveyor) + "\r\n"));
    const TProfileReport r = Report();
    const TProfileReport plain = ReportProfile(Profile.Laws, Profile.Sectors);
    // Starts at order 1 because the position itself does not depend on the master unit. The factor
    // is 0.5 for speed, 0.25 for acceleration, and halves again for each further order.
    for (int k = 1; k < DerivativeOrders; ++k)
        EXPECT_NEAR(static_cast<double>(r.Sectors[0].Extremes[k].Maximum / plain.Sectors[0].Extremes[k].Maximum),
                    std::pow(0.5, k), 1e-15)
            << k;
    // Places and spans stretch the other way from the derivatives: the peak at table point 60 lies
    // at 120 mm, and the span of 120 points is 240 mm.
    EXPECT_EQ(r.Sectors[0].Extremes[1].MaximumAt, 120);
    EXPECT_EQ(r.Sectors[0].Span, 240);
    EXPECT_FALSE(r.Sectors[0].Scale.HasPerSecond());
}

TEST_F(ProfileUnitsTest, ACycleThatDoesNotCloseFailsItsClosingJoint) {
    struct TCase {
        long double Back;
        long double Offset;
        bool Closes;
    };
    // The cycle ends at 100 + Back and the next one starts at Offset. A return of -90 ends at 10,
    // so it closes only with an offset of 10; a return of -100 ends at 0, and an offset of 5 then
    // leaves a step of 5.
    for (const TCase& c : {TCase{-90, 0, false}, TCase{-90, 10, true}, TCase{-100, 0, true}, TCase{-100, 5, false}}) {
        TProfileUnits u = DegreeCycle();
        u.OffsetPerCycle = c.Offset;
        Open(Cycle(UnitsLineText(u) + "\r\n", c.Back));
        const TProfileReport r = Report();
        ASSERT_TRUE(r.Joints.back().Cycle);
        EXPECT_EQ(r.Failures(false).empty(), c.Closes) << c.Back << " " << c.Offset;
        // Where the next cycle starts (0 moved on by the offset) less where this one ended.
        EXPECT_NEAR(static_cast<double>(r.Joints.back().Jump[0]), static_cast<double>(c.Offset - (100 + c.Back)), 1e-12);
    }
}

TEST_F(ProfileUnitsTest, TheAxisTextsNameTheReportsFigures) {
    Open(Cycle(UnitsLineText(DegreeCycle()) + "\r\n"));
    const TProfileReport r = Report();
    // The rule is worked out from the units and the sectors together, so it is built only after
    // the file has been opened.
    const TUnitRule rule(Profile.Units, Profile.Sectors);
    Profile.PrepareAllSectors();
    // Counts along with the list so that each sector in it is compared with the report's entry at
    // the same index.
    int number = 0;
    for (const TSectorList* s = Profile.Sectors.First; s; s = s->Next, ++number) {
        for (TDerivative order : {TDerivative::Speed, TDerivative::Acceleration}) {
            const auto axis = AxisUnitsOf(Profile.Laws, rule, *s, order);
            ASSERT_TRUE(axis);
            // The axis samples are reduced to their range over the sector's own span. The picture
            // and the report reach the same maximum by separate ways, which is what this test
            // compares.
            const TSectorRange range = RangeOfSamples(axis->Samples, Profile.Laws.Of(*s).XSpan(*s));
            const long double figure = r.Sectors[number].Extremes[Index(order)].Maximum;
            const long double shown = range.Maximum;
            // The tolerance is relative but never below 1e-9, because a dwell has a figure of 0
            // and a purely relative limit would leave no room at all.
            EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(figure),
                        1e-9 * std::fmax(1, std::fabs(static_cast<double>(figure))))
                << "sector " << number + 1 << " order " << order;
            // SecondFactor turns a value on the left scale into one on the per-second scale. It
            // must agree with PerSecondFigure, which the report uses for the same step.
            EXPECT_NEAR(static_cast<double>(shown * axis->SecondFactor),
                        static_cast<double>(r.Sectors[number].Scale.PerSecondFigure(order, figure)),
                        1e-9 * std::fmax(1, std::fabs(static_cast<double>(figure) * 360)));
        }
        const auto speed = AxisUnitsOf(Profile.Laws, rule, *s, TDerivative::Speed);
        EXPECT_EQ(speed->Vertical, "Speed [mm/" + Degree + "]");
        EXPECT_EQ(speed->SecondVertical, "Speed [mm/s]");
        EXPECT_EQ(speed->Horizontal, "Master [" + Degree + "]");
        EXPECT_EQ(speed->HorizontalEnd, r.Sectors[number].Span);
    }
}

// Without units each sector's axes count in its own unit, the one the page and
// check give: per table point for the cam table, per s for a CAM move.
TEST_F(ProfileUnitsTest, WithoutUnitsTheAxesShowThePagesFiguresInTheSectorsOwnUnit) {
    // A link distance of 10 at a link speed of 20 takes 0.5 s. That is the length of the time axis
    // expected for this sector, whatever its number of table points.
    const std::string cam = "'Start Pravix Sector2\r\n'->ProfileClass=SinCurve\r\n'->TableLength=101\r\n"
                            "'->MoveDistance=50\r\n'->MoveType=CAM\r\n'-->MoveAxis=1\r\n'-->LinkDistance=10\r\n"
                            "'-->LinkSpeed=20\r\n'Stop Pravix Sector2\r\n";
    Open(Section("", Sine(1, 101, 100) + cam));
    const TProfileReport r = Report();
    Profile.PrepareAllSectors();
    const TUnitRule rule(Profile.Units, Profile.Sectors);
    struct TCase {
        std::string Vertical;
        std::string Horizontal;
        long double End;
        long double TopSpeed;  // a sine's 2 h / T per its own unit
    };
    // Top speeds by 2 h / T: 2 * 100 / 100 = 2 per table point for the first sector, and 2 * 50 /
    // 0.5 = 200 per second for the CAM move.
    const TCase cases[] = {{"Speed [Encoder edges/table point]", "Table point", 100, 2},
                           {"Speed [Encoder edges/s] on axis 1", "Time", 0.5L, 200}};
    int number = 0;
    for (const TSectorList* s = Profile.Sectors.First; s; s = s->Next, ++number) {
        const TCase& c = cases[number];
        const auto axis = AxisUnitsOf(Profile.Laws, rule, *s, TDerivative::Speed);
        ASSERT_TRUE(axis);
        EXPECT_EQ(axis->Vertical, c.Vertical);
        EXPECT_EQ(axis->Horizontal, c.Horizontal);
        EXPECT_NEAR(static_cast<double>(axis->HorizontalEnd), static_cast<double>(c.End), 1e-15);
        // Without units there is no master speed to convert with, so no second scale is offered.
        EXPECT_TRUE(axis->SecondVertical.empty());
        const long double shown = RangeOfSamples(axis->Samples, Profile.Laws.Of(*s).XSpan(*s)).Maximum;
        const long double figure = r.Sectors[number].Extremes[1].Maximum;
        EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(figure), 1e-9 * static_cast<double>(figure));
        EXPECT_NEAR(static_cast<double>(figure), static_cast<double>(c.TopSpeed), 1e-9 * static_cast<double>(c.TopSpeed));

        TRecordingCanvas canvas;
        DrawSectorPicture(Profile.Laws, canvas, {0, 0, 345, 293}, *s, TDerivative::Speed, {0, 0}, 1, nullptr, &*axis);
        EXPECT_NE(canvas.FindText(c.Vertical, 900), nullptr);
        EXPECT_NE(canvas.FindText(number == 0 ? "2" : "200", 900), nullptr) << "the top speed beside the axis";
    }
    TRecordingCanvas whole;
    DrawProfilePicture(Profile.Laws, whole, {0, 0, 649, 125}, Profile.Sectors, TDerivative::Speed, {0, 0}, 1, nullptr,
                       nullptr, &rule);
    // One sector counts in table points and the other in seconds, so no single axis title would
    // fit the complete profile.
    EXPECT_NE(whole.FindText(MixedAxesText, 0), nullptr);
}

// The mark of an acceleration jump is found under the pointer where the picture drew it,
// with units or without: the hover and the paint plan their slices alike.
TEST_F(ProfileUnitsTest, AJointsMarkIsFoundWhereItIsDrawn) {
    // This curve climbs 30 over 60 table points right after the sine rise, which gives the picture
    // one inner joint to mark.
    const std::string ramp = "'Start Pravix Sector2\r\n'->ProfileClass=PiecewiseCurve\r\n'->Segment=0;0;0;;L\r\n"
                             "'->Segment=1;60;30;;\r\n'->TableLength=61\r\n'->MoveType=None\r\n'Stop Pravix Sector2\r\n";
    // Run once without units and once with them. The two sectors span 120 + 60 = 180 table points,
    // so over a cycle of 360 degrees each point stands for 2 degrees and the slices are planned
    // from other lengths.
    for (const std::string& unitsLine : {std::string(), UnitsLineText(DegreeCycle()) + "\r\n"}) {
        SCOPED_TRACE(unitsLine);
        Open(Section(unitsLine, Sine(1, 121, 100) + ramp));
        Profile.PrepareAllSectors();
        const TProfileReport r = Report();
        const TUnitRule rule(Profile.Units, Profile.Sectors);
        const TRect client{0, 0, 649, 125};
        TRecordingCanvas canvas;
        DrawProfilePicture(Profile.Laws, canvas, client, Profile.Sectors, TDerivative::Acceleration, {0, 0}, 1, &r, nullptr, &rule);
        // The marks are recognised by their colour alone. The first line in that colour is taken
        // as the top edge of a square, so the centre computed below depends on the order in which
        // the square's edges are drawn.
        const auto marks = canvas.LinesIn(JointMarkColour);
        ASSERT_FALSE(marks.empty()) << "the acceleration jump is marked";
        // The square's top edge runs from (x - r, y - r) to (x + r, y - r).
        const TPoint centre{marks.front().X1 + JointMarkRadius, marks.front().Y1 + JointMarkRadius};
        // The search gets the same client area, order, offset, zoom, report and rule as the
        // picture above. A difference in one of them could move the slices away from what is on
        // the screen.
        EXPECT_NE(JointMarkAt(Profile.Laws, client, Profile.Sectors, TDerivative::Acceleration, {0, 0}, 1, r, centre, &rule),
                  nullptr);
    }
}

TEST_F(ProfileUnitsTest, TheSectorViewWritesBothScales) {
    Open(Cycle(UnitsLineText(DegreeCycle()) + "\r\n"));
    Profile.PrepareAllSectors();
    const TSectorList& rise = *Profile.Sectors.First;
    // Draws the rise and returns only the texts, since the test is about which labels appear and
    // not where.
    auto texts = [&](const TAxisUnits* units) {
        TRecordingCanvas canvas;
        DrawSectorPicture(Profile.Laws, canvas, {0, 0, 345, 293}, rise, TDerivative::Speed, {0, 0}, 1, nullptr, units);
        std::vector<std::string> out;
        for (const auto& t : canvas.Texts) out.push_back(t.Text);
        return out;
    };
    const auto units = AxisUnitsOf(Profile.Laws, TUnitRule(Profile.Units, Profile.Sectors), rise, TDerivative::Speed);
    const std::vector<std::string> named = texts(&*units);
    // The numbers belong to the rise: it ends at 120 degrees, its top speed is 200 / 120 = 1.667
    // mm per degree, and at 360 degrees a second that is 600 mm/s.
    for (const std::string& expected : {"Master [" + Degree + "]", std::string("120"), "Speed [mm/" + Degree + "]",
                                        std::string("1.667"), std::string("600"), std::string("Speed [mm/s]")})
        EXPECT_NE(std::find(named.begin(), named.end(), expected), named.end()) << expected;
}

// A return twice as fast as the rise (100 mm over 60 degrees against 120): per
// degree, as per table point, the return's peak is twice the rise's, and the
// complete profile shows that.
TEST_F(ProfileUnitsTest, TheCompleteProfileShowsEverySliceInTheSameUnits) {
    // The spans 120 + 120 + 60 + 60 again make 360, so one table point is one degree. The peaks
    // are 200 / 120 = 1.667 for the rise and 200 / 60 = 3.333 for the return.
    Open(Section(UnitsLineText(DegreeCycle()) + "\r\n", Sine(1, 121, 100) + Dwell(2, 121) + Sine(3, 61, -100) + Dwell(4, 61)));
    Profile.PrepareAllSectors();
    const TUnitRule rule(Profile.Units, Profile.Sectors);
    // Measures how tall the two curves are drawn, in pixels. The dwells share the green pen with
    // the return, but their speed is 0, where the return's curve starts and ends, so they do not
    // add to its height.
    auto heights = [&](const TUnitRule* units) {
        TRecordingCanvas canvas;
        DrawProfilePicture(Profile.Laws, canvas, {0, 0, 649, 125}, Profile.Sectors, TDerivative::Speed, {0, 0}, 1, nullptr, nullptr,
                           units);
        // The current sector (the rise) is drawn white, the others green.
        auto extent = [&](TColor pen) {
            // Both limits start far outside the picture, so the first line found replaces them.
            int low = 1 << 30, high = -(1 << 30);
            for (const auto& l : canvas.LinesIn(pen)) {
                low = std::min({low, l.Y1, l.Y2});
                high = std::max({high, l.Y1, l.Y2});
            }
            return high - low;
        };
        return std::pair{extent(clWhite), extent(clGreen)};
    };
    const auto [riseNamed, returnNamed] = heights(&rule);
    // Two pixels are allowed because line ends are rounded to whole pixels and the rise's error
    // counts double.
    EXPECT_NEAR(returnNamed, 2 * riseNamed, 2);
    const TUnitRule none;
    const auto [risePlain, returnPlain] = heights(&none);
    EXPECT_NEAR(returnPlain, 2 * risePlain, 2) << "without units each slice per table point";
}

// A CAM sector runs against time: its figures stay per second, the whole profile
// names no one unit for its orders, and the complete profile says so.
TEST_F(ProfileUnitsTest, ASectorAgainstTimeKeepsItsOwnScaleAndTheProfileSaysSo) {
    const std::string cam = "'Start Pravix Sector2\r\n'->ProfileClass=SinCurve\r\n'->TableLength=101\r\n"
                            "'->MoveDistance=50\r\n'->MoveType=CAM\r\n'-->MoveAxis=1\r\n'-->LinkDistance=10\r\n"
                            "'-->LinkSpeed=20\r\n'Stop Pravix Sector2\r\n";
    // The first sector has 361 points and so spans 360 table points, one for each degree of the
    // cycle.
    Open(Section(UnitsLineText(DegreeCycle()) + "\r\n", Sine(1, 361, 100) + cam));
    const TProfileReport r = Report();
    ASSERT_EQ(r.Sectors.size(), 2u);
    EXPECT_EQ(r.Sectors[0].Scale.Unit[1], "mm/" + Degree);
    EXPECT_EQ(r.Sectors[1].Scale.Unit[1], "mm/s");
    EXPECT_FALSE(r.Sectors[1].Scale.HasPerSecond()) << "already per second";
    // 50 mm in 0.5 s: a sine's top speed 2 h / T.
    EXPECT_NEAR(static_cast<double>(r.Sectors[1].Extremes[1].Maximum), 200, 1e-12);
    // Degrees and seconds cannot share a unit, so the whole profile gets this text in place of a
    // unit name.
    EXPECT_EQ(r.Whole.Scale.Unit[1], "mixed axes");

    Profile.PrepareAllSectors();
    const TUnitRule rule(Profile.Units, Profile.Sectors);
    TRecordingCanvas named, plain;
    DrawProfilePicture(Profile.Laws, named, {0, 0, 649, 125}, Profile.Sectors, TDerivative::Speed, {0, 0}, 1, nullptr, nullptr, &rule);
    EXPECT_NE(named.FindText(MixedAxesText, 0), nullptr);
    const TUnitRule none;
    DrawProfilePicture(Profile.Laws, plain, {0, 0, 649, 125}, Profile.Sectors, TDerivative::Speed, {0, 0}, 1, nullptr,
                       nullptr, &none);
    EXPECT_NE(plain.FindText(MixedAxesText, 0), nullptr) << "per table point and per s without units too";
}

}  // namespace
