// The emulator of the controller's BASIC: the language as Pravix writes it, the
// faults it reports by line, and hostile text it refuses quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "controller/Evaluator.h"

using namespace pravix;

namespace {

TControllerRun RunAll(const std::string& text, TRunOptions options = {}) {
    options.Tolerant = true;
    return RunControllerText(text, true, options);
}

double Held(const TControllerRun& run, std::int64_t index) {
    EXPECT_TRUE(run.Table.IsWritten(index)) << index;
    return run.Table.IsWritten(index) ? run.Table.Value(index) : std::nan("");
}

TEST(Controller, OperatorsFollowTheControllersPrecedence) {
    struct TCase {
        const char* Expression;
        double Value;
    } cases[] = {
        {"2 + 3 * 4", 14},       {"(2 + 3) * 4", 20},      {"10 - 4 - 3", 3},      {"8 / 4 / 2", 1},
        {"-2 ^ 2", -4},          {"2 ^ -1", 0.5},          {"2 ^ 3 ^ 2", 64},      {"-distance * 2", -14},
        {"1 < 2 AND 3 > 4", 0},  {"1 < 2 OR 3 > 4", -1},   {"NOT 0", -1},          {"NOT 1 = 1", 0},
        {"7 MOD 3", 1},          {"2 <> 2", 0},            {"3 >= 3", -1},         {"1 + 2 = 3", -1},
        {"SIN(PI / 2)", 1},      {"cos(0)", 1},            {"ABS(-3) + SQR(16)", 7}, {"1.5E+2", 150},
        {"2.5e-1 * 4", 1},       {"INT(-1.5)", -2},        {"TRUE", -1},
    };
    for (const auto& c : cases) {
        const TControllerRun run = RunAll(std::string("distance = 7\nv = ") + c.Expression + "\nTABLE(0, v)\n");
        EXPECT_DOUBLE_EQ(Held(run, 0), c.Value) << c.Expression;
    }
}

TEST(Controller, BranchesAndLoopsInBothForms) {
    const TControllerRun run = RunAll(
        "n = 0\n"
        "FOR i = 0 TO 4\n"
        " IF i < 2 THEN\n"
        "  TABLE(i, 10)\n"
        " ELSE\n"
        "  IF i = 4 THEN TABLE(i, 40) ELSE TABLE(i, 20 + i)\n"
        " ENDIF\n"
        "NEXT i\n"
        "FOR k = 3 TO 1 STEP -1\n"
        " n = n + k\n"
        "NEXT\n"
        "TABLE(10, n, k)\n"
        "IF n > 100 THEN TABLE(11, 1)\n"
        "TABLE(2000000000, -1)\n");
    EXPECT_EQ(Held(run, 0), 10);
    EXPECT_EQ(Held(run, 1), 10);
    EXPECT_EQ(Held(run, 2), 22);
    EXPECT_EQ(Held(run, 3), 23);
    EXPECT_EQ(Held(run, 4), 40);
    EXPECT_EQ(Held(run, 10), 6);
    EXPECT_EQ(Held(run, 11), 0);  // the loop variable after the loop: one step past the bound
    EXPECT_FALSE(run.Table.IsWritten(12));
    EXPECT_FALSE(run.Table.IsWritten(13));
    EXPECT_EQ(Held(run, 2000000000), -1);  // far up, in a page of its own
}

TEST(Controller, SinglePrecisionRoundsWhatItComputesAndStores) {
    const std::string program = "x = 0.1\nTABLE(0, x, x * 3, 16777217)\n";
    TRunOptions single;
    single.Width = TNumberWidth::Single32;
    const TControllerRun d = RunAll(program), s = RunAll(program, single);
    EXPECT_EQ(Held(d, 0), 0.1);
    EXPECT_EQ(Held(s, 0), static_cast<double>(0.1f));
    EXPECT_EQ(Held(s, 1), static_cast<double>(static_cast<float>(static_cast<double>(0.1f) * 3)));
    EXPECT_EQ(Held(s, 2), 16777216.0);
    EXPECT_EQ(ControllerValueText(Held(s, 0), TNumberWidth::Single32), "0.1");
    EXPECT_EQ(ControllerValueText(1000, TNumberWidth::Double64), "1000");
}

// A controller that computes in single precision overflows where doubles do not:
// such a value is refused as a double's overflow is, never stored as infinity.
TEST(Controller, SinglePrecisionRefusesWhatLeavesItsRange) {
    TRunOptions single;
    single.Width = TNumberWidth::Single32;
    for (const char* program : {"x = 1E38 * 10\n", "TABLE(0, 1E39)\n", "x = -1E39\n", "x = 2 ^ 200\n"}) {
        EXPECT_NO_THROW(RunAll(program)) << program;
        try {
            RunAll(program, single);
            ADD_FAILURE() << program << " ran";
        } catch (const TControllerError& e) {
            EXPECT_EQ(e.Line, 1) << program;
            EXPECT_NE(std::string(e.what()).find("single precision"), std::string::npos) << program << ": " << e.what();
        }
    }
    EXPECT_EQ(Held(RunAll("TABLE(0, 3E38)\n", single), 0), static_cast<double>(3E38f));
}

// Each fault stops the run with a message that names the line it lies on.
TEST(Controller, FaultsNameTheirLine) {
    struct TCase {
        std::string Program;
        int Line;
        const char* Message;
    } cases[] = {
        {"a = 1\nb = a / (a - 1)\n", 2, "division by zero"},
        {"a = 1\n\nTABLE(0, a + q)\n", 3, "unknown variable Q"},
        {"FOR i = 0 TO 3\n x = i\n", 1, "FOR without NEXT"},
        {"x = 1\nNEXT i\n", 2, "NEXT without FOR"},
        {"IF 1 THEN\n x = 1\n", 1, "IF without ENDIF"},
        {"FOR i = 0 TO 3\nNEXT j\n", 2, "closes the loop over I"},
        {"TABLE(-1, 0)\n", 1, "out of range"},
        {"TABLE(1E12, 0)\n", 1, "out of range"},
        {"FOR i = 0 TO 2E9 STEP 4096\n TABLE(i, 1)\nNEXT i\n", 2, "would hold more than"},
        {"FOR i = 0 TO 1E9\nNEXT i\n", 1, "more than 100000000"},
        {"FOR i = 0 TO 1 STEP 0\nNEXT i\n", 1, "STEP is 0"},
        {"x = (1 + 2\n", 1, "')' expected"},
        {"x = 1 +\n", 1, "value should follow"},
        {"x = SQR(-1)\n", 1, "has no value"},
        {"x = 10 ^ 400\n", 1, "no finite number"},
        {"TABLE(0, TABLE(5))\n", 1, "read before it is written"},
        {"TABLE(0, 1)\nCAM(-1.9E20, 0, 1, 100)\n", 2, "the moves read more than"},
    };
    for (const auto& c : cases) {
        try {
            RunAll(c.Program);
            ADD_FAILURE() << c.Program << " ran";
        } catch (const TControllerError& e) {
            EXPECT_EQ(e.Line, c.Line) << c.Program;
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.Program << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.Line) + ": ", 0), 0u) << e.what();
        }
    }
}

// Loops that each stay below the bound but together run too long stop where the
// passes run out (here with a smaller budget than the run's default).
TEST(Controller, LoopsTogetherStopWhereThePassesRunOut) {
    TRunOptions options;
    options.MaxPasses = 1000000;
    try {
        RunAll("FOR i = 1 TO 20000\n FOR j = 1 TO 20000\n NEXT j\nNEXT i\n", options);
        ADD_FAILURE() << "ran";
    } catch (const TControllerError& e) {
        EXPECT_EQ(e.Line, 2);
        EXPECT_NE(std::string(e.what()).find("more than 1000000 times"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(RunAll("FOR i = 1 TO 1000\n FOR j = 1 TO 999\n NEXT j\nNEXT i\n", options));
}

// What no one would write by hand is refused with a message within a second, and
// the stack and memory stay small on the way.
TEST(Controller, HostileTextIsRefusedQuickly) {
    const std::string deep = "x = " + std::string(2000, '(') + "1" + std::string(2000, ')') + "\n";
    std::string chain = "x = 1";
    for (int i = 0; i < 5000; ++i) chain += "+1";
    std::string nested;
    for (int i = 0; i < 200000; ++i) nested += "IF 1 THEN\n";
    struct TCase {
        std::string Text;
        const char* Message;
    } cases[] = {
        {deep, "nested deeper than"},
        {chain + "\n", "chains more than"},
        {"x = 1\n" + std::string(10 << 20, 'x') + "\n", "longer than"},
        {"x = 1\nTABLE(0,\x01\x02\x7f)\n", "binary"},
        {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "binary"},
        {nested, "nested deeper than"},
        {"x = " + std::string(300, '-') + "1\n", "nested deeper than"},
    };
    for (const auto& c : cases) {
        const auto begin = std::chrono::steady_clock::now();
        try {
            RunAll(c.Text);
            ADD_FAILURE() << c.Message << ": ran";
        } catch (const TControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << c.Message;
    }
}

TEST(Controller, UnknownStatementsAreReportedInTheWholeFileAndRefusedInTheSection) {
    const std::string text =
        "BASE(0)\n"
        "'Start Pravix Section\n"
        "tablestart=0\n"
        "TABLE(tablestart, 1)\n"
        "'Stop Pravix Section\n"
        "PRINT \"done\"; VR(3)\n"
        "x = FOO(2)\n"
        "TABLE(1, 2)\n";
    const TControllerRun all = RunAll(text);
    ASSERT_EQ(all.NotEmulated.size(), 3u);
    EXPECT_EQ(all.NotEmulated[0].Line, 1);
    EXPECT_EQ(all.NotEmulated[1].Line, 6);
    EXPECT_EQ(all.NotEmulated[2].Line, 7);
    EXPECT_EQ(Held(all, 1), 2);

    const TControllerRun section = RunControllerText(text, false, {});
    EXPECT_TRUE(section.NotEmulated.empty());
    EXPECT_EQ(Held(section, 0), 1);
    EXPECT_FALSE(section.Table.IsWritten(1));
    EXPECT_THROW(RunControllerText("x = 1\n", false, {}), TControllerError);
    try {
        RunControllerText("'Start Pravix Section\nWAIT IDLE\n", false, {});
        ADD_FAILURE();
    } catch (const TControllerError& e) {
        EXPECT_EQ(e.Line, 2);
    }
}

// Sectors that disagree where their tables meet, tables beyond the controller's
// size, and moves over indices nobody wrote.
TEST(Controller, ReportsWhatTheMovesWouldMeet) {
    TRunOptions options;
    options.TableSize = 12;
    const TControllerRun run = RunAll(
        "'Start Pravix Sector1\n"
        "TABLE(0, 0, 1, 2, 3, 4, 5)\n"
        "'Stop Pravix Sector1\n"
        "'Start Pravix Sector2\n"
        "TABLE(5, 5, 6, 7)\n"
        "TABLE(7, 7.5, 8, 9, 10, 11, 12, 13, 14)\n"
        "CAM(0, 15, 1, 100) AXIS(2)\n"
        "SPEED AXIS(2) = 50\n"
        "CAMBOX(0, 14, 1, 100, 1, 0, 0) AXIS(1)\n"
        "'Stop Pravix Sector2\n",
        options);
    ASSERT_EQ(run.Sectors.size(), 2u);
    EXPECT_EQ(run.Sectors[0].FirstIndex, 0);
    EXPECT_EQ(run.Sectors[0].LastIndex, 5);
    EXPECT_EQ(run.Sectors[1].FirstIndex, 5);
    EXPECT_EQ(run.Sectors[1].LastIndex, 14);
    EXPECT_EQ(run.Sectors[1].BeyondCount, 3);
    EXPECT_EQ(run.Sectors[1].FirstBeyond, 12);
    EXPECT_TRUE(run.Table.Overlaps().empty());  // 5 meets 5; sector 2 rewriting itself is no overlap

    ASSERT_EQ(run.Moves.size(), 3u);
    EXPECT_EQ(run.Moves[0].Kind, "CAM");
    EXPECT_EQ(run.Moves[0].Args, (std::vector<double>{0, 15, 1, 100}));
    EXPECT_EQ(run.Moves[0].Axis, 2);
    EXPECT_EQ(run.Moves[1].Kind, "SPEED");
    EXPECT_EQ(run.Moves[1].Args, std::vector<double>{50});
    ASSERT_EQ(run.MoveProblems.size(), 1u);
    EXPECT_EQ(run.MoveProblems[0].Line, 7);
    EXPECT_NE(run.MoveProblems[0].Text.find("the first 15"), std::string::npos) << run.MoveProblems[0].Text;

    const TControllerRun clash = RunAll(
        "'Start Pravix Sector1\nTABLE(0, 0, 1, 2)\n'Stop Pravix Sector1\n"
        "'Start Pravix Sector2\nTABLE(1, 1.5, 2.25, 3)\n'Stop Pravix Sector2\n");
    ASSERT_EQ(clash.Table.Overlaps().size(), 1u);
    const TTableOverlap& o = clash.Table.Overlaps()[0];
    EXPECT_EQ(o.FirstSector, 1);
    EXPECT_EQ(o.SecondSector, 2);
    EXPECT_EQ(o.FirstIndex, 1);
    EXPECT_EQ(o.LastIndex, 2);
    EXPECT_DOUBLE_EQ(o.LargestDifference, 0.5);
}

// A MOVEPOLY line is a polynomial in the distance run whose value is relative to
// the sector's first point: each line must rise as far as its end Y lies above
// the line before it.
TEST(Controller, MovePolyLinesMustReachTheirEndY) {
    auto problems = [](const std::string& lines) {
        std::vector<int> out;
        for (const auto& p : RunAll("moveax = 0\n" + lines).MoveProblems) out.push_back(p.Line);
        return out;
    };
    // From (0, -5.5) over (7, -4.5) to (14, -1.5), two parabolas.
    const std::string second = "MOVEPOLY(7,-1.5,3,1,0.2857142857,0.02040816327) AXIS(moveax)\n";
    EXPECT_EQ(problems("MOVEPOLY(7,-4.5,3,0,0,0.02040816327) AXIS(moveax)\n" + second), std::vector<int>{});
    EXPECT_EQ(problems("MOVEPOLY(7,-4.5,3,0,0,0.04081632653) AXIS(moveax)\n" + second), std::vector<int>{2});
    EXPECT_EQ(problems("MOVEPOLY(7,-4.5,3,0,0,0.02040816327) AXIS(moveax)\n"
                       "MOVEPOLY(7,-1.5,4,1,0.2857142857,0.02040816327,0.000583090379) AXIS(moveax)\n"),
              std::vector<int>{3});
    // Alone, a line starts at Y 0: a Linear row written with its acceleration
    // reaches 200, not 100.
    EXPECT_EQ(problems("MOVEPOLY(120,100,3,0,0,0.01388888889) AXIS(moveax)\n"), std::vector<int>{2});
    EXPECT_EQ(problems("MOVEPOLY(120,100,3,0,0,0.006944444444) AXIS(moveax)\n"), std::vector<int>{});
    EXPECT_EQ(problems("MOVEPOLY(10,,3,0,0,1) AXIS(moveax)\nMOVEPOLY(10,5,4,0,1) AXIS(moveax)\n"),
              (std::vector<int>{2, 3}));
    // A count far beyond any size is a wrong count, not a number to convert.
    EXPECT_EQ(problems("MOVEPOLY(20,100,2e106,0,0,1) AXIS(moveax)\n"), std::vector<int>{2});
    EXPECT_EQ(problems("MOVEPOLY(20,100,2.5,0,0,1) AXIS(moveax)\n"), std::vector<int>{2});
}

}  // namespace
