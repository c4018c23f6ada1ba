// Both views of a profile of every class, recorded call by call and compared with
// records made before the drawing was sped up: where every sample has a pixel
// column of its own, the drawing must not change by one call's coordinates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/PiecewiseTestSupport.h"
#include "views/CompleteProfile.h"
#include "document/Profile.h"
#include "support/Golden.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedLaw.h"

using namespace pravix;
using pravix::testing::TRecordingCanvas;

namespace {

std::string RecordsFile(const std::string& name) {
    return std::string(PRAVIX_FIXTURES) + "/golden/" + name + ".records";
}

std::string Dump(const TRecordingCanvas& c) {
    std::ostringstream out;
    for (const auto& f : c.Fills)
        out << "F " << f.Rect.Left << ' ' << f.Rect.Top << ' ' << f.Rect.Right << ' '
            << f.Rect.Bottom << ' ' << f.Brush << '\n';
    for (const auto& l : c.Lines)
        out << "L " << l.X1 << ' ' << l.Y1 << ' ' << l.X2 << ' ' << l.Y2 << ' ' << l.Pen << '\n';
    for (const auto& t : c.Texts)
        out << "T " << t.X << ' ' << t.Y << ' ' << t.Font.Orientation << ' ' << t.Text << '\n';
    return out.str();
}

// FNV-1a of the dump: the records file stays small, one line per picture.
std::uint64_t Digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}

class PictureRecordTest : public ::testing::Test {
protected:
    TSilentPrompts prompts;
    TProfile profile{prompts};
    std::map<std::string, std::string> pictures;  // name -> "digest lines"

    void SetUp() override {
        ASSERT_EQ(profile.Open(std::string(PRAVIX_FIXTURES) + "/all-classes.BAS"),
                  TOpenResult::Loaded);
        // Short tables: every slice and the sector view have more columns than samples.
        int i = 0;
        for (TSectorList* s = profile.Sectors.First; s; s = s->Next, ++i) {
            s->TableLength = 31 + 7 * i;
            s->MoveType = 0;  // spans of the table lengths: no slice narrower than its samples
        }
        profile.PrepareAllSectors();
    }
    void Keep(const std::string& name, const TRecordingCanvas& canvas) {
        const std::string dump = Dump(canvas);
        std::size_t lines = 0;
        for (char ch : dump) lines += ch == '\n';
        pictures[name] = std::to_string(Digest(dump)) + " " + std::to_string(lines);
    }
    // One line a picture, in the order of their names, so a difference names its
    // picture.
    void Compare(const std::string& file) {
        std::string text;
        for (const auto& [name, record] : pictures) text += name + ' ' + record + '\n';
        EXPECT_TRUE(pravix::testing::MatchesGolden(RecordsFile(file), text));
    }
};

TEST_F(PictureRecordTest, BothViewsOfEveryClassDrawAsRecorded) {
    const struct {
        long double Zoom;
        TPoint Scroll;
    } views[] = {{1, {0, 0}}, {1.7L, {-90, 7}}, {2.2L, {-25, 14}}};
    for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
        for (int v = 0; v < 3; ++v) {
            const auto& view = views[v];
            const std::string suffix = "-o" + std::to_string(Index(order)) + "-v" + std::to_string(v);
            for (int number = 1; number <= profile.Sectors.SectorCount; ++number) {
                profile.Sectors.MoveTo(number);
                TRecordingCanvas sector;
                DrawSectorView(profile.Laws, sector, {0, 0, 345, 293}, *profile.Sectors.Current,
                               order, view.Scroll, view.Zoom);
                Keep("sector" + std::to_string(number) + suffix, sector);
            }
            TRecordingCanvas whole;
            DrawCompleteProfile(profile.Laws, whole, {0, 0, 2400, 150}, profile.Sectors, order,
                                view.Scroll, view.Zoom);
            Keep("profile" + suffix, whole);
        }
    }
    Compare("views");
}

// The piecewise law colours the sector its page shows by segment; values no pixel
// can hold are clamped the same way as before.
TEST_F(PictureRecordTest, ColouredAndWildCurvesDrawAsRecorded) {
    using pravix::testing::TShownSector;
    TShownSector shown({{"0", "0", ""}, {"30", "40", ""}, {"60", "10", ""}, {"100", "100", ""}},
                       {"L", "S", "C"}, true, 121);
    shown.Update();
    shown.Law.Shown = true;
    for (TDerivative order : {TDerivative::Position, TDerivative::Speed, TDerivative::Acceleration}) {
        TRecordingCanvas c;
        TGraphArgs a;
        a.Rect = {0, 0, 345, 293};
        a.Margin = 40;
        a.Labels = true;
        a.Order = order;
        a.Range = shown.Law.AnalyseRange(shown.Sector, order);
        DrawGraph(shown.Law, c, a, shown.Sector);
        std::set<TColor> pens;
        for (const auto& l : c.Lines) pens.insert(l.Pen);
        EXPECT_GE(pens.size(), 4u) << "axis, guides and at least two segment colours";
        Keep("coloured-o" + std::to_string(Index(order)), c);
    }
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double wilds[] = {inf, -inf, std::numeric_limits<long double>::quiet_NaN(), 1e4000L};
    for (int w = 0; w < 4; ++w) {
        pravix::testing::TScriptedLaw law;
        const long double wild = wilds[w];
        law.Values = [wild](int, long double x) { return x > 0.4L && x < 0.6L ? wild : 100 * x; };
        TSector sector;
        TGraphArgs a;
        a.Rect = {0, 0, 345, 293};
        a.Margin = 40;
        a.Labels = true;
        a.Range = law.AnalyseRange(sector, TDerivative::Position);
        TRecordingCanvas c;
        DrawGraph(law, c, a, sector);
        Keep("wild" + std::to_string(w), c);
    }
    Compare("coloured-and-wild");
}

}  // namespace
