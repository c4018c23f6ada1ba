/*
 * Runs the check, csv and plot commands of pravix-cli as a user would and judges them by exit
 * status, standard output and standard error. Inputs are fixtures, shipped examples or small files
 * written into the test's own folder. JSON and CSV output is saved there and read by a short
 * Python script that exits 0 only if its conditions hold, so an outside parser also vouches for
 * the format. The expected figures are worked out from the curves' distances and lengths.
 */
#include <string>

#include "support/CliCommandTest.h"

using pravix::testing::Fixture;
using pravix::testing::ReadBytes;
using TRun = pravix::testing::TCliRun;

namespace {

// The examples are reached relative to the fixtures folder, so the two folders must keep their
// places to each other.
std::string Example(const std::string& name) { return std::string(PRAVIX_FIXTURES) + "/../../examples/" + name; }

class AnalysisCommandsTest : public pravix::testing::TCliCommandTest {};

TEST_F(AnalysisCommandsTest, CheckRefusesASpeedStepAndNamesItsJoint) {
    const TRun r = Run("check " + Fixture("speed-step.BAS"));
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("sectors 1 and 2: speed jumps by 0.5 per table point"), std::string::npos) << r.Err;
    // Only the speed steps at this joint; a position complaint would mean the check blames
    // quantities that join up.
    EXPECT_EQ(r.Err.find("position"), std::string::npos);
    // The report is still printed in full when the check fails; the reason goes to standard error.
    EXPECT_NE(r.Out.find("Characteristic values"), std::string::npos);
    EXPECT_NE(r.Out.find("0.5 *"), std::string::npos) << r.Out;
    // A tolerance wider than the step lets it pass.
    EXPECT_EQ(Run("check " + Fixture("speed-step.BAS") + " --tolerance 0.5").Status, 0);
}

TEST_F(AnalysisCommandsTest, CheckPassesASmoothProfileAndRefusesBadArguments) {
    EXPECT_EQ(Run("check " + Fixture("smooth.BAS") + " --jerk").Status, 0);
    // Faults of the command line itself give status 2 and the usage text: no file, two files, and
    // a tolerance that is missing, negative or no number.
    for (const char* args : {"check", "check a b", "check x --tolerance", "check x --tolerance -1",
                             "check x --tolerance abc", "check x --bogus"}) {
        const TRun r = Run(args);
        EXPECT_EQ(r.Status, 2) << args;
        EXPECT_NE(r.Err.find("usage: pravix-cli check FILE"), std::string::npos) << args;
    }
    // A well-formed command on a file that is not there is a failure of the work, so status 1 and
    // not 2.
    EXPECT_EQ(Run("check " + Dir.File("missing.BAS")).Status, 1);
    EXPECT_EQ(Run("csv " + Dir.File("missing.BAS")).Status, 1);
}

TEST_F(AnalysisCommandsTest, CheckJsonIsWellFormedAndSaysTheSame) {
    const TRun r = Run("check " + Fixture("speed-step.BAS") + " --json");
    EXPECT_EQ(r.Status, 1);
    const std::string file = Dir.File("out.json");
    pravix::testing::WriteBytes(file, r.Out);
    // The script must parse the output before it can test it, so malformed JSON fails here as
    // well. It then asks for the same verdict as the text report: joint 1 to 2 marked for speed
    // and not for position.
    EXPECT_EQ(Python("import json,sys; r = json.load(open(sys.argv[1])); "
                     "j = r[\"joints\"][0]; "
                     "sys.exit(0 if not r[\"passed\"] and j[\"from\"] == 1 and j[\"to\"] == 2 "
                     "and j[\"marked\"][\"speed\"] and not j[\"marked\"][\"position\"] "
                     "and r[\"sectors\"][0][\"speed\"][\"maximum\"] == 2 else 1)",
                     file),
              0)
        << r.Out;
}

TEST_F(AnalysisCommandsTest, JointsInsideASectorAreNumberedAsTheGridLabelsThePoints) {
    // The grid calls the point at X 10 "Point 1" (its segment line is index 1); its
    // joint carries that number in the table, in the JSON and in the failure.
    const std::string file = Dir.File("three-points.BAS");
    // Three points at X 0, 10 and 20 with Y going up to 10 and back to 0; the 21 table points lie
    // 1 apart, so the middle point falls on one of them.
    pravix::testing::WriteBytes(file,
                                "'Start Pravix Section\r\ntablestart=0\r\n'Start Pravix Sector1\r\n"
                                "'->ProfileClass=PiecewiseCurve\r\n'->OutputType=Points\r\n"
                                "'->Segment=0;0;0;;L\r\n'->Segment=1;10;10;;L\r\n'->Segment=2;20;0;;\r\n"
                                "'->TableLength=21\r\n'->MoveType=None\r\n'Stop Pravix Sector1\r\n"
                                "tablestart=tablestart+21\r\n'Stop Pravix Section\r\n");
    const TRun text = Run("check '" + file + "'");
    EXPECT_EQ(text.Status, 1);
    EXPECT_NE(text.Out.find("\n1 point 1  10 "), std::string::npos) << text.Out;
    EXPECT_NE(text.Err.find("sector 1 at point 1: acceleration jumps"), std::string::npos) << text.Err;
    const TRun json = Run("check '" + file + "' --json");
    // A joint inside a sector has the same sector as "from" and "to", and only "point" tells which
    // joint it is; between sectors the two differ, as 1 and 2 do in the speed-step fixture.
    EXPECT_NE(json.Out.find("{\"from\": 1, \"to\": 1, \"point\": 1, \"x\": 10,"), std::string::npos) << json.Out;
}

TEST_F(AnalysisCommandsTest, CsvOpensInPythonsReader) {
    const TRun all = Run("csv " + Example("several-classes.BAS"));
    ASSERT_EQ(all.Status, 0) << all.Err;
    const std::string file = Dir.File("samples.csv");
    pravix::testing::WriteBytes(file, all.Out);
    // 101 + 151 + 121 + 101 + 81 table points, eight numbers-or-words each, and
    // every sector starting where the one before it ended.
    EXPECT_EQ(Python("import csv,sys; rows = list(csv.DictReader(open(sys.argv[1], newline=\"\"))); "
                     "ok = len(rows) == 555 and all(len(r) == 8 for r in rows); "
                     "ends = [float(r[\"position\"]) for a, r in zip(rows, rows[1:]) if a[\"sector\"] != r[\"sector\"]]; "
                     "sys.exit(0 if ok and ends[0] == 100 and rows[0][\"class\"] == \"SinCurve\" else 1)",
                     file),
              0);
    const TRun one = Run("csv " + Example("several-classes.BAS") + " --sector 5");
    // rfind with position 0 can match only at the very start, so this pins the header and shows
    // that the first data row is already sector 5, at position 180.
    EXPECT_EQ(one.Out.rfind("sector,class,index,x,position,speed,acceleration,jerk\n5,SinSpeedCurve,0,0,180", 0), 0u)
        << one.Out.substr(0, 200);
    EXPECT_NE(one.Out.find(",0.75,0,"), std::string::npos);
    // The file has five sectors; a number past the last is a fault of the request against this
    // file, hence status 1.
    EXPECT_EQ(Run("csv " + Example("several-classes.BAS") + " --sector 6").Status, 1);
}

#ifdef PRAVIX_WITH_PLOT  // a build without the window has no plot command
TEST_F(AnalysisCommandsTest, PlotWritesSvg) {
    // The ending is in capitals on purpose: the picture's kind must not depend on the case of the
    // name.
    const std::string out = Dir.File("view.SVG");
    const TRun r = Run("plot " + Example("several-classes.BAS") + " --profile --order 1 --size 400x100 --out '" + out + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string svg = ReadBytes(out);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // The pixel size asked for comes back as the view box, and the closing tag shows that the
    // picture was written to its end.
    EXPECT_NE(svg.find("viewBox=\"0 0 400 100\""), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST_F(AnalysisCommandsTest, PlotNamesTheProfilesUnitsOnItsAxes) {
    const std::string out = Dir.File("units.svg");
    const TRun r = Run("plot " + Example("units/cycle-degrees.BAS") + " --sector 1 --order 1 --out '" + out + "'");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string svg = ReadBytes(out);
    // The angle brackets tie a figure to a whole text element, so 1.6667 would not pass for 1.667.
    // The two figures are one peak speed: 5/3 mm per degree, and at 360 degrees a second 600 mm/s.
    for (const char* text : {"Master [\u00b0]", "Speed [mm/\u00b0]", "Speed [mm/s]", ">1.667<", ">600<"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
}
#endif

}  // namespace

namespace {

std::string UnitsExample() { return std::string(PRAVIX_FIXTURES) + "/../../examples/units/cycle-degrees.BAS"; }

TEST_F(AnalysisCommandsTest, CheckJsonAndCsvGiveTheSameFiguresInUnitsAndTakeAMasterSpeed) {
    // The first pass takes the master speed from the file, the second overrides it with 30 cycles
    // a minute: 180 degrees a second times 5/3 gives 300 mm/s.
    for (const char* speed : {"", " --master-speed 30"}) {
        const TRun json = Run("check --json " + UnitsExample() + speed);
        const TRun csv = Run("csv " + UnitsExample() + speed);
        ASSERT_EQ(json.Status, 0) << json.Err;
        ASSERT_EQ(csv.Status, 0) << csv.Err;
        pravix::testing::WriteBytes(Dir.File("r.json"), json.Out);
        pravix::testing::WriteBytes(Dir.File("r.csv"), csv.Out);
        // 60 cycles a minute of 360 degrees: 600 mm/s at 5/3 mm per degree; 30: half.
        const std::string perSecond = *speed ? "300" : "600";
        // The script gets only the JSON's path and makes the other by cutting four letters:
        // "r.json" becomes "r." and then "r.csv", so both files must share folder and stem. The
        // speed per degree must be 5/3 in both passes, since the master speed changes only the
        // figures per second. The last joint must be the one closing the cycle from sector 4.
        EXPECT_EQ(Python("import csv,json,sys; r = json.load(open(sys.argv[1])); s = r[\"sectors\"][0]; "
                         "rows = list(csv.DictReader(open(sys.argv[1][:-4] + \"csv\", encoding=\"utf-8\"))); "
                         "v = max(float(x[\"speed [mm/\\u00b0]\"]) for x in rows if x[\"sector\"] == \"1\"); "
                         "w = max(float(x[\"speed [mm/s]\"]) for x in rows if x[\"sector\"] == \"1\"); "
                         "ok = s[\"units\"][\"speed\"] == \"mm/\\u00b0\" and abs(s[\"speed\"][\"maximum\"] - 5/3) < 1e-12 "
                         "and abs(v / s[\"speed\"][\"maximum\"] - 1) < 1e-9 "
                         "and abs(s[\"perSecond\"][\"speed\"][\"maximum\"] - " + perSecond + ") < 1e-9 "
                         "and abs(w / s[\"perSecond\"][\"speed\"][\"maximum\"] - 1) < 1e-9 "
                         "and r[\"joints\"][-1][\"cycle\"] and r[\"joints\"][-1][\"from\"] == 4; "
                         "sys.exit(0 if ok else 1)",
                         Dir.File("r.json")),
                  0)
            << json.Out.substr(0, 1200) << csv.Out.substr(0, 400);
    }
    // Zero, a negative speed and a word are refused as bad arguments, before the profile matters.
    for (const char* bad : {"0", "-5", "fast"}) {
        const TRun r = Run("check " + UnitsExample() + " --master-speed " + bad);
        EXPECT_EQ(r.Status, 2) << bad;
    }
    // Without the cycle's length there is no master to give a speed to.
    EXPECT_EQ(Run("check " + Fixture("smooth.BAS") + " --master-speed 60").Status, 1);
}

TEST_F(AnalysisCommandsTest, CheckFailsACycleThatDoesNotCloseAndNamesTheClosingJoint) {
    std::string bytes = ReadBytes(UnitsExample());
    const std::string from = "'->MoveDistance=-100";
    // The return move comes 10 mm short, so the cycle ends at 10 while it starts at 0: the closing
    // jump is -10. If the example no longer holds this line, replace throws and the test fails.
    bytes.replace(bytes.find(from), from.size(), "'->MoveDistance=-90");
    pravix::testing::WriteBytes(Dir.File("open.BAS"), bytes);
    const TRun r = Run("check " + Dir.File("open.BAS"));
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("the cycle's end in sector 4 and its start in sector 1: position jumps by -10 mm"),
              std::string::npos)
        << r.Err;
    // The unchanged example passes, so the failure above comes from the shortened move alone.
    EXPECT_EQ(Run("check " + UnitsExample()).Status, 0);
}

}  // namespace

// The example cycle's segments, each with its law and values, in the table and in
// the JSON; the JSON's figures read back as the table shows them.
TEST_F(AnalysisCommandsTest, CheckShowsEachSegmentsLawAndLargestValues) {
    // The columns hang together: with a rise of 100 over a length of 120, the factor 1.7596 gives
    // the speed 1.7596 * 100 / 120 = 1.46634, and 5.52796 * 100 / 120^2 gives the acceleration
    // 0.0383886.
    const TRun text = Run("check " + Example("dwell-rise-dwell-return.BAS"));
    EXPECT_NE(text.Out.find("\n1       M 1-2    modified sine       1.7596  5.52796  69.4664  1.46634  120  0.0383886"
                            "       75   0.00402004  60   per table point\n"),
              std::string::npos)
        << text.Out;
    const TRun json = Run("check --json " + Example("dwell-rise-dwell-return.BAS"));
    const std::string file = Dir.File("out.json");
    pravix::testing::WriteBytes(file, json.Out);
    // The factors are compared with their closed forms, 4 pi / (pi + 4) for the modified sine's
    // speed and 8 pi / (pi + 2) for the acceleration of T. The largest speed of T is 2 * 100 /
    // 120, reached at X 300; a dwell has the factor 0.
    EXPECT_EQ(Python("import json,sys,math; s = json.load(open(sys.argv[1]))[\"sectors\"][0][\"segments\"]; "
                     "m, t = s[1], s[3]; "
                     "ok = [g[\"letter\"] for g in s] == [\"D\", \"M\", \"D\", \"T\"] and m[\"law\"] == \"modified sine\" "
                     "and abs(m[\"cv\"] - 4 * math.pi / (math.pi + 4)) < 1e-6 "
                     "and abs(t[\"ca\"] - 8 * math.pi / (math.pi + 2)) < 1e-6 "
                     "and abs(t[\"speed\"][\"largest\"] - 2 * 100 / 120) < 1e-12 and t[\"speed\"][\"at\"] == 300 "
                     "and s[0][\"cv\"] == 0; sys.exit(0 if ok else 1)",
                     file),
              0)
        << json.Out;
}
