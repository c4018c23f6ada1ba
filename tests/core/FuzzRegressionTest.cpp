// Inputs the fuzz targets found, each kept with the fault it showed: opening it and
// writing the section must give a file that opens to the same section again.
#include <gtest/gtest.h>

#include <string>

#include "document/Profile.h"
#include "document/SectionReader.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::CrLf;
using pravix::testing::TRecordingPrompts;

namespace {

// The section the file's profile writes, each sector prepared as for a listing.
std::string OpenAndWrite(const std::string& bytes) {
    TRecordingPrompts prompts;
    TProfile profile(prompts);
    const TSectionReadResult result = ReadSection(bytes, profile.Sectors, profile.Laws);
    if (result.TableStartFound) profile.InitialTableValue = result.TableStart;
    for (TSectorList* s = profile.Sectors.First; s; s = s->Next) profile.Laws.Of(*s).Update(*s);
    return profile.SectionText();
}

struct FoundInput {
    const char* Fault;
    std::string Bytes;
};

class FuzzRegressionTest : public ::testing::TestWithParam<FoundInput> {};

}  // namespace

TEST_P(FuzzRegressionTest, TheWrittenSectionOpensToItself) {
    const std::string written = OpenAndWrite(GetParam().Bytes);
    EXPECT_EQ(OpenAndWrite(written), written);
}

INSTANTIATE_TEST_SUITE_P(
    FoundInputs, FuzzRegressionTest,
    ::testing::Values(
        // The header keeps 15 digits: the table was computed from all the digits
        // read, so its last value was 0, and 0.0001 once the saved file ("5E-5")
        // was opened again.
        FoundInput{"MoreDigitsThanTheHeaderKeeps",
                   CrLf({"'Start Pravix Section", "tablestart=1", "'Start Pravix Sector1",
                         "'->ProfileClass=SinCurve", "'->TableLength=3",
                         "'->MoveDistance=0.000049999999999999999", "'Stop Pravix Sector1"})}),
    [](const ::testing::TestParamInfo<FoundInput>& info) { return std::string(info.param.Fault); });
