// section, save, listing, new, import and samples: the profile as the window would list,
// save and evaluate it.
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "Commands.h"
#include "analysis/SectorDerivatives.h"
#include "document/FileAccess.h"
#include "document/PointImport.h"
#include "fileformat/HeaderFormat.h"
#include "views/ProfilePictures.h"

namespace pravix::cli {

namespace {

// The section is written as the file format wants it, but a user must know when a
// line had to be cut: the controller would run it mutilated.
void WarnAboutCutLines(const TProfile& profile) {
    const std::string warning = profile.CutLinesWarning();
    if (!warning.empty()) std::fprintf(stderr, "pravix-cli: warning: %s\n", warning.c_str());
}

// The listing's lines, each ended by LF, straight into the output.
class TStreamedListing : public TListing {
public:
    explicit TStreamedListing(TByteSink& out) : Out_(out) {}
    void Add(std::string line) override { AddText(line); }
    void AddText(std::string_view line) override {
        Out_.Write(line);
        Out_.Write("\n");
    }

private:
    TByteSink& Out_;
};

}  // namespace

int RunSection(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {}, {AcceptLossesOption});
    TStderrPrompts prompts;
    TProfile profile(prompts);
    OpenProfile(profile, parsed.Positional[0]);
    profile.RefuseFailedChecks();
    // Streamed: the section of a large profile never has to fit in memory whole.
    TFileSink out(STDOUT_FILENO, "standard output");
    TListing work;
    profile.WriteSection(out, work);
    out.Flush();
    WarnAboutCutLines(profile);
    return StatusAfterLosses(profile, parsed);
}

int RunSave(const TArgs& args) {
    auto parsed = ParseArgs(args, 2, {}, {AcceptLossesOption});
    TStderrPrompts prompts;
    TProfile profile(prompts);
    OpenProfile(profile, parsed.Positional[0]);
    // Saving what was read would delete the lost sectors for good when the target
    // is the source, and would pass off a part as the whole anywhere else.
    if (const int status = StatusAfterLosses(profile, parsed); status != 0) {
        std::fprintf(stderr, "pravix-cli save: %s was read with losses; nothing was saved (%s saves what was read)\n",
                     parsed.Positional[0].c_str(), AcceptLossesOption);
        return status;
    }
    profile.SaveToFile(parsed.Positional[1]);
    WarnAboutCutLines(profile);
    return 0;
}

int RunListing(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {"--sector"}, {"--complete"});
    const std::string& file = parsed.Positional[0];
    const int number = parsed.Values.count("--sector")
                           ? ParseNumber(parsed.Values["--sector"], "--sector")
                           : 1;
    TStderrPrompts prompts;
    TProfile profile(prompts);
    OpenProfile(profile, file);
    SelectSector(profile, number, file);
    profile.CompleteList = parsed.Flags.count("--complete") > 0;
    // Streamed: each sector's lines go out once its text is made.
    TFileSink out(STDOUT_FILENO, "standard output");
    TStreamedListing listing(out);
    profile.Apply(listing);
    out.Flush();
    return 0;
}

int RunNew(const TArgs& args) {
    ParseArgs(args, 0, {}, {});
    TStderrPrompts prompts;
    TProfile profile(prompts);
    profile.New();
    WriteOutput(profile.SectionText());
    return 0;
}

int RunImport(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {"--kind"}, {});
    int kind = skSpline;
    if (parsed.Values.count("--kind")) {
        kind = ImportKindOf(parsed.Values["--kind"]);
        if (kind < 0) throw TUsageError(std::string("--kind must be a segment letter (") + SegmentLettersText + ")");
    }
    const std::string& file = parsed.Positional[0];
    std::string text;
    ReadWholeFile(file, text);
    TPointImport import = ReadPointsCsv(text, kind);
    if (!import.Ok()) throw TCommandError(file + ": " + import.Error);
    TStderrPrompts prompts;
    TProfile profile(prompts);
    profile.New();
    MakePiecewiseSector(*profile.Sectors.Current, std::move(import.Points));
    profile.PrepareAllSectors(&prompts);
    WriteOutput(profile.SectionText());
    return 0;
}

int RunSamples(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {"--sector", "--order"}, {});
    if (!parsed.Values.count("--sector")) throw TUsageError("samples needs --sector N");
    if (!parsed.Values.count("--order")) throw TUsageError("samples needs --order K");
    const std::string& file = parsed.Positional[0];
    const int number = ParseNumber(parsed.Values["--sector"], "--sector");
    const TDerivative order = ParseOrder(parsed.Values["--order"]);
    TStderrPrompts prompts;
    TProfile profile(prompts);
    OpenProfile(profile, file);
    profile.RefuseFailedChecks();
    profile.RefuseUnwritableSectors();
    TSectorList& sector = SelectSector(profile, number, file);
    TCurveClass& law = profile.Laws.Of(sector);
    // The piecewise law samples what its Update solved, as before a listing.
    law.Update(sector);
    const int n = sector.TableLength;
    // The laws do not evaluate the jerk; the window's jerk tab draws these.
    const TVector jerk = order == TDerivative::Jerk ? JerkShape(profile.Laws, sector) : TVector{};
    std::string out;
    char text[64];
    for (int i = 0; i < n; ++i) {
        const long double x = n > 1 ? static_cast<long double>(i) / (n - 1) : 0.0L;
        long double y = order == TDerivative::Jerk ? (i < static_cast<int>(jerk.size()) ? jerk[i] : 0.0L)
                                                   : law.Evaluate(sector, order, x);
        if (y == 0) y = 0;  // no "-0"
        std::snprintf(text, sizeof text, "%.18Lg\n", y);
        out += text;
    }
    WriteOutput(out);
    return 0;
}

}  // namespace pravix::cli
