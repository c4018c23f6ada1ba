// pravix-cli run, and check's view of the controller: the written program as the
// controller runs it, held against the exact profile.
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/CliCommandTest.h"

using pravix::testing::Fixture;
using pravix::testing::ReadBytes;
using pravix::testing::WriteBytes;
using TRun = pravix::testing::TCliRun;

namespace {

// The sine-plus-constant sector of distance 100 with 30 % leads, written with the
// four significant digits older versions wrote.
const std::string FourDigits = Fixture("controller/four-digit-formula.BAS");

// Adds nothing to its base. Run, Python and Dir, which the tests below use, are inherited.
class RunCommandTest : public pravix::testing::TCliCommandTest {};

// Plain substring search. A part that ends in \n also pins the end of its output line, and one
// that starts with \n pins the beginning, so "\n50 50.02\n" cannot match inside a row for point
// 150.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(RunCommandTest, FourDigitFormulaValuesStrayAndStepWherePhasesMeet) {
    const TRun r = Run("run " + FourDigits);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Has(r.Out, "sector 1 (SinConstCurve): table 0 to 100, 101 values written\n")) << r.Out;
    // The constant-speed phase is written as 142.9 * x - 21.43. At x = 0.69 that gives 77.171,
    // while the exact 100 / 1.4 * (2 * 0.69 - 0.3) is 77.1428571, so the difference is 0.0281429.
    // The rounded slope makes the error grow with x, which puts the largest one at the last point
    // of the phase.
    EXPECT_TRUE(Has(r.Out, "largest difference from the exact law 0.0281429 at point 69 (x = 0.69)")) << r.Out;
    EXPECT_TRUE(Has(r.Out, "step +0.0110285 from point 29 to 30 (x = 0.3)\n")) << r.Out;
    EXPECT_TRUE(Has(r.Out, "step -0.0285714 from point 69 to 70 (x = 0.7)\n")) << r.Out;

    const TRun json = Run("run " + FourDigits + " --json");
    ASSERT_EQ(json.Status, 0) << json.Err;
    WriteBytes(Dir.File("run.json"), json.Out);
    // The verdict comes back as Python's exit status. Malformed JSON or a missing key raises an
    // exception, which also exits non-zero. The 1e-6 leaves room for the expected value being
    // rounded to seven decimals. A step is listed under the point it arrives at, hence 30 and 70.
    const std::string script =
        "import json,sys; r = json.load(open(sys.argv[1])); s = r[\"sectors\"][0]; "
        "sys.exit(0 if abs(s[\"largestDifference\"] - 0.0281429) < 1e-6 and s[\"at\"][\"point\"] == 69 "
        "and [t[\"point\"] for t in s[\"steps\"]] == [30, 70] and r[\"float\"] == 64 else 1)";
    EXPECT_EQ(Python(script, Dir.File("run.json")), 0) << json.Out;
}

TEST_F(RunCommandTest, CheckFailsOnTheStrayUntilTheFileIsSavedAgain) {
    const TRun four = Run("check " + FourDigits + " --controller-tolerance 0.001");
    EXPECT_EQ(four.Status, 1);
    EXPECT_TRUE(Has(four.Err, "sector 1: the controller's table strays 0.0281429")) << four.Err;
    EXPECT_TRUE(Has(four.Out, "Controller's view")) << four.Out;
    EXPECT_EQ(Run("check " + FourDigits).Status, 0);  // shown, but no tolerance asked for

    // Saving has to write new digits, not copy the old ones: the same check then passes, with a
    // difference below 1e-9 instead of 0.028.
    const std::string saved = Dir.File("saved.BAS");
    ASSERT_EQ(Run("save " + FourDigits + " " + saved).Status, 0);
    const TRun fifteen = Run("check " + saved + " --controller-tolerance 0.001 --json");
    EXPECT_EQ(fifteen.Status, 0) << fifteen.Err;
    WriteBytes(Dir.File("check.json"), fifteen.Out);
    // "compared" is tested too, so that a small difference counts only for a sector that was
    // really compared.
    const std::string script =
        "import json,sys; r = json.load(open(sys.argv[1])); c = r[\"controller\"][0]; "
        "sys.exit(0 if r[\"passed\"] and c[\"compared\"] and c[\"largestDifference\"] < 1e-9 else 1)";
    EXPECT_EQ(Python(script, Dir.File("check.json")), 0) << fifteen.Out;
    // Status 2 is for an argument that cannot be read, apart from the 1 of a check that ran and
    // failed.
    EXPECT_EQ(Run("check " + saved + " --controller-tolerance x").Status, 2);
}

TEST_F(RunCommandTest, DumpHoldsTheTableInEitherWidth) {
    const TRun d = Run("run " + FourDigits + " --dump");
    const TRun s = Run("run " + FourDigits + " --dump --float 32");
    ASSERT_EQ(d.Status, 0) << d.Err;
    ASSERT_EQ(s.Status, 0) << s.Err;
    std::istringstream a(d.Out), b(s.Out);
    long index = 0, i32 = 0, count = 0, differing = 0;
    double v = 0, v32 = 0;
    // Stops at the end of the text or at the first token that is not a number, so the count of 101
    // below also shows that the whole table was read.
    while (a >> index >> v) {
        ASSERT_TRUE(b >> i32 >> v32);
        EXPECT_EQ(index, count);
        // The 1 keeps the bound above zero where the value is 0; near 100 it allows about 0.001.
        EXPECT_NEAR(v, v32, 1e-5 * (1 + std::abs(v)));
        differing += v != v32;
        ++count;
    }
    EXPECT_EQ(count, 101);
    // Without this, a --float 32 that changed nothing would pass the comparison above.
    EXPECT_GT(differing, 0);
    EXPECT_TRUE(Has(d.Out, "\n50 50.02\n")) << d.Out;  // 142.9 * 0.5 - 21.43, not 50
}

TEST_F(RunCommandTest, ReportsTheTableSizeAndWhatItDoesNotEmulate) {
    const std::string example = std::string(PRAVIX_EXAMPLES) + "/two-sectors.BAS";
    const TRun sized = Run("run " + example + " --table-size 1025");
    ASSERT_EQ(sized.Status, 0) << sized.Err;
    // Index 1025 is already outside, as a table of 1025 values ends at 1024. The run reports this
    // and still ends with status 0.
    EXPECT_TRUE(Has(sized.Out, "6 values beyond the table size 1025, the first at index 1025")) << sized.Out;
    EXPECT_TRUE(Has(sized.Out, "CAM(1000,1020,1,500) AXIS(0)")) << sized.Out;

    const std::string file = Dir.File("mine.BAS");
    WriteBytes(file, "BASE(0)\r\nWAIT IDLE\r\n" + ReadBytes(example) + "PRINT \"done\"\r\n");
    const TRun all = Run("run " + file + " --all");
    ASSERT_EQ(all.Status, 0) << all.Err;
    EXPECT_TRUE(Has(all.Out, "not emulated: line 1: BASE(0)\n")) << all.Out;
    EXPECT_TRUE(Has(all.Out, "not emulated: line 2: WAIT IDLE\n")) << all.Out;
    EXPECT_TRUE(Has(all.Out, "PRINT \"done\"\n")) << all.Out;
    EXPECT_EQ(Run("run " + file).Status, 0);  // the section alone
    // The empty entry stands for run with no file name at all.
    for (const char* wrong : {"--float 16", "--table-size 0", "--table-size x", ""})
        EXPECT_EQ(Run(std::string("run ") + (*wrong ? file + " " + wrong : std::string())).Status, 2) << wrong;
}

// Hostile files end with a message naming the line, and quickly.
TEST_F(RunCommandTest, HostileProgramsFailClearlyWithinASecond) {
    const std::string head = "'Start Pravix Section\n";
    std::string binary(4096, '\0');
    // 7919 is odd, so the bytes go through all 256 values, zero included, and are the same on
    // every run.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7919) % 256);
    struct TCase {
        std::string Text;
        const char* Message;
    } cases[] = {
        {head + "x = " + std::string(5000, '(') + "1" + std::string(5000, ')') + "\n", "line 2: the expression is nested"},
        {head + "FOR i = 0 TO 2E9\nNEXT i\n", "line 2: the loop would run"},
        {head + "x = 1\n" + std::string(10 << 20, '1') + "\n", "line 3: the line is longer than"},
        {head + "FRAMEWORK 7\n", "line 2: the emulator does not run the statement FRAMEWORK"},
        {head + "x = 1 / 0\n", "line 2: division by zero"},
        {head + "TABLE(tablestart, 1)\n", "line 2: unknown variable TABLESTART"},
        {head + "FOR i = 1 TO 3\n", "line 2: FOR without NEXT"},
        {head + binary, "binary"},
        {"x = 1\n", "holds no Pravix section"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = Dir.File("hostile" + std::to_string(++n) + ".BAS");
        WriteBytes(file, c.Text);
        // Only the run is timed; writing the file, over 10 MB in one case, is done before.
        const auto begin = std::chrono::steady_clock::now();
        const TRun r = Run("run " + file);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << c.Message;
        EXPECT_EQ(r.Status, 1) << c.Message;
        EXPECT_TRUE(Has(r.Err, c.Message)) << r.Err;
        // A failed run must leave no partial report on standard output.
        EXPECT_EQ(r.Out, "");
    }
}

}  // namespace
