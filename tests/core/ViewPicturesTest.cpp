// The sector view of every closed-form class and the complete profile, drawn from
// one profile of all seven classes and compared call by call with the recordings
// kept next to it. Drawing code that changes for speed or structure, or that adds
// to the piecewise sector's own view, must leave these pictures exactly as they are.
// (The recording was made again once crowded slices came to be drawn a pixel column
// at a time; SectorPictureTest holds that drawing to the full polyline's rows.)
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "views/CompleteProfile.h"
#include "document/Profile.h"
#include "piecewise/PiecewiseCurve.h"
#include "support/Chunking.h"
#include "support/Golden.h"
#include "support/RecordingCanvas.h"

using namespace pravix;

namespace {

namespace fs = std::filesystem;
const fs::path Folder = fs::path(PRAVIX_FIXTURES) / "pictures";

// Every call with the state it used, one per line.
class TDumpCanvas : public TCanvas {
public:
    std::ostringstream Out;
    void SetPenColor(TColor c) override { Out << "pen " << std::hex << c << std::dec << "\n"; }
    void SetPenWidth(int w) override { Out << "width " << w << "\n"; }
    void SetBrushColor(TColor c) override { Out << "brush " << std::hex << c << std::dec << "\n"; }
    void SetFont(const TFont& f) override {
        Out << "font " << f.Name << " " << f.Size << (f.Bold ? " bold " : " ") << std::hex
            << f.Color << std::dec << " " << f.Orientation << "\n";
    }
    void FillRect(const TRect& r) override {
        Out << "fill " << r.Left << " " << r.Top << " " << r.Right << " " << r.Bottom << "\n";
    }
    void MoveTo(int x, int y) override { Out << "move " << x << " " << y << "\n"; }
    void LineTo(int x, int y) override { Out << "line " << x << " " << y << "\n"; }
    void TextOut(int x, int y, const std::string& t) override {
        Out << "text " << x << " " << y << " " << t << "\n";
    }
    int TextWidth(const std::string& t) override { return 6 * static_cast<int>(t.size()); }
    int TextHeight(const std::string&) override { return 13; }
};

struct TView {
    TPoint Scroll;
    long double Zoom;
};
const TView Views[] = {{{0, 0}, 1.0L}, {{-37, 12}, 1.7L}};
const TRect SectorClient{0, 0, 353, 297};
const TRect ProfileClient{0, 0, 641, 120};

// Opens the profile, shows `number` as the window would (its law's page built
// from it, a middle point selected) and lists the whole section.
void Show(TProfile& profile, int number) {
    profile.Sectors.MoveTo(number);
    TSectorList* current = profile.Sectors.Current;
    profile.Laws.PointAt(current);
    auto& piecewise = static_cast<TPiecewiseCurve&>(profile.Laws[pcPiecewise]);
    if (current->ProfileClass == pcPiecewise) {
        piecewise.Grid = GridFromSector(*current);
        piecewise.Grid.CurrentRow = 3;
    }
    profile.Laws.Of(*current).Shown = true;
    TListing listing;
    profile.Apply(listing);
}

std::string Record(TProfile& profile) {
    std::ostringstream all;
    for (int number = 1; number <= profile.Sectors.SectorCount; ++number) {
        Show(profile, number);
        const TSectorList& current = *profile.Sectors.Current;
        for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
            for (const TView& v : Views) {
                const std::string title = "sector " + std::to_string(number) + " order " +
                                          std::to_string(Index(order)) + " zoom " +
                                          std::to_string(static_cast<double>(v.Zoom));
                // The piecewise sector's own view shows its points and is not kept.
                if (current.ProfileClass != pcPiecewise) {
                    TDumpCanvas c;
                    DrawSectorView(profile.Laws, c, SectorClient, current, order, v.Scroll, v.Zoom);
                    all << "== view of " << title << "\n" << c.Out.str();
                }
                // Every sector has been shown by now only in the last round; the
                // earlier rounds keep the black slices of classes not yet shown.
                TDumpCanvas p;
                DrawCompleteProfile(profile.Laws, p, ProfileClient, profile.Sectors, order,
                                    v.Scroll, v.Zoom);
                all << "== profile with " << title << "\n" << p.Out.str();
            }
        }
    }
    return all.str();
}

// A pen set to the colour it already has draws nothing differently: such calls are
// left out of both sides, so drawing code may set its pen once per run of a colour.
std::string WithoutRepeatedPens(const std::string& record) {
    std::istringstream in(record);
    std::string out, line, pen;
    while (std::getline(in, line)) {
        if (line.rfind("==", 0) == 0) pen.clear();  // a new picture, a new canvas
        if (line.rfind("pen ", 0) == 0) {
            if (line == pen) continue;
            pen = line;
        }
        out += line + "\n";
    }
    return out;
}

// `writes`: false for a run that must draw what the plain run keeps.
void ExpectAsRecorded(bool writes) {
    TSilentPrompts prompts;
    TProfile profile(prompts);
    profile.CompleteList = true;
    ASSERT_EQ(profile.Open((Folder / "seven-classes.BAS").string()), TOpenResult::Loaded);
    ASSERT_EQ(profile.Sectors.SectorCount, ProfileClassCount);
    // Each picture starts with a line "== ...", so a difference names its picture.
    EXPECT_TRUE(pravix::testing::MatchesGolden(Folder / "seven-classes.views.txt",
                                               WithoutRepeatedPens(Record(profile)),
                                               {.Heading = "==", .Writes = writes}));
}

}  // namespace

TEST(ViewPicturesTest, ClosedFormViewsAndCompleteProfileAreAsRecorded) { ExpectAsRecorded(true); }

// Each sweep split over threads draws the same pictures call for call.
TEST(ViewPicturesTest, SweepsSplitOverThreadsDrawTheSamePictures) {
    const pravix::testing::TScopedChunking split;
    ExpectAsRecorded(false);
}
