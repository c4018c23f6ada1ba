// check and csv: the profile's characteristic values, its joints and its samples
// with the exact derivatives, for build scripts and spreadsheets.
#include <unistd.h>

#include <iostream>

#include "Commands.h"
#include "analysis/ControllerView.h"
#include "analysis/ProfileReport.h"
#include "document/FileAccess.h"
#include "text/Conversion.h"
#include "fileformat/HeaderFormat.h"

namespace pravix::cli {

namespace {

// Turns a profile into two kinds of output for the command line: check writes a report as text or
// JSON and judges it, csv writes samples. Both commands open the file, have the profile refuse
// what it cannot vouch for, then let a given master speed replace the stored one before anything
// is computed. In check one report object feeds the text or JSON, the verdict and the failure
// messages, so these agree. Sector number 0 marks the figures of the whole profile throughout. The
// names here are indexed by derivative order, so position must stay at 0.
const char* const OrderNames[DerivativeOrders] = {"position", "speed", "acceleration", "jerk"};

// Characters, not bytes: unit names such as "°" take two bytes and one column.
std::size_t Columns(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 and leaving out 0x80
    // counts each character once. "°" is C2 B0: C2 counts, B0 does not, which gives 1. Combining
    // or double-width characters would not be measured correctly this way.
    std::size_t n = 0;
    for (char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// Columns padded to their widest cell, two blanks apart; the last one unpadded.
class TTextTable {
public:
    void Add(std::vector<std::string> row) { Rows_.push_back(std::move(row)); }
    std::string Text() const {
        // Widths need every row before the first one can be laid out, so Add only stores. The
        // vector grows on demand, which lets rows have different lengths.
        std::vector<std::size_t> width;
        for (const auto& row : Rows_)
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (width.size() <= c) width.push_back(0);
                width[c] = std::max(width[c], Columns(row[c]));
            }
        std::string out;
        for (const auto& row : Rows_) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) {
                line += row[c];
                // The subtraction is unsigned but cannot wrap, because width[c] is the maximum
                // over this very column. With a widest cell of 8 and a cell of 5 columns, 8 - 5 +
                // 2 = 5 blanks follow. Blanks left over when the last cells are empty are stripped
                // afterwards.
                if (c + 1 < row.size()) line += std::string(width[c] - Columns(row[c]) + 2, ' ');
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
        return out;
    }

private:
    std::vector<std::vector<std::string>> Rows_;
};

// Sector 0 is the row for the whole profile, so real sectors must be numbered from 1.
std::string SectorName(const TSectorCharacteristics& c) {
    return c.Number == 0 ? "profile" : std::to_string(c.Number);
}

// The whole profile has no class of its own, so its cell stays empty and its ProfileClass is not
// looked at.
std::string ClassName(const TSectorCharacteristics& c) {
    return c.Number == 0 ? "" : ClassWordOf(c.ProfileClass);
}

std::string ReportText(const TProfileReport& r) {
    TTextTable values;
    values.Add({"sector", "class", "span", "start", "end", "order", "minimum", "at", "maximum", "at", "unit"});
    // A copy, so that the row for the whole profile can follow the sectors through the same loop
    // without changing the report.
    std::vector<TSectorCharacteristics> rows = r.Sectors;
    rows.push_back(r.Whole);
    for (const auto& c : rows) {
        // Starts at 1 because position is already covered by the span, start and end cells. Only
        // the speed row carries the sector's own cells; the rows below it leave them blank, which
        // reads as one group.
        for (int k = 1; k < DerivativeOrders; ++k) {
            const TExtremes& e = c.Extremes[k];
            const bool head = k == 1;
            values.Add({head ? SectorName(c) : "", head ? ClassName(c) : "", head ? FigureText(c.Span) : "",
                        head ? FigureText(c.StartPosition) : "", head ? FigureText(c.EndPosition) : "",
                        OrderNames[k], FigureText(e.Minimum), ExtremeAtText(c, e.MinimumAt, e.MinimumSector),
                        FigureText(e.Maximum), ExtremeAtText(c, e.MaximumAt, e.MaximumSector),
                        OrderUnitText(c, DerivativeAt(k))});
        }
        // Repeats the sector's extremes per second, if its scale has such figures. The condition
        // does not change within the loop, so without them no row is added. Only the figures are
        // converted; the places where they occur are the same as above.
        for (int k = 1; c.Scale.HasPerSecond() && k < DerivativeOrders; ++k) {
            const TExtremes& e = c.Extremes[k];
            values.Add({"", "", "", "", "", OrderNames[k],
                        FigureText(c.Scale.PerSecondFigure(DerivativeAt(k), e.Minimum)),
                        ExtremeAtText(c, e.MinimumAt, e.MinimumSector),
                        FigureText(c.Scale.PerSecondFigure(DerivativeAt(k), e.Maximum)),
                        ExtremeAtText(c, e.MaximumAt, e.MaximumSector), c.Scale.SecondUnit[k]});
        }
    }
    std::string out = "Characteristic values\n" + values.Text();

    TTextTable segments;
    segments.Add({"sector", "segment", "law", "Cv", "Ca", "Cj", "|speed|", "at", "|acceleration|", "at", "|jerk|",
                  "at", "unit"});
    bool anySegment = false;
    for (const auto& c : r.Sectors)
        for (const auto& s : c.Segments) {
            anySegment = true;
            std::vector<std::string> row = {std::to_string(c.Number), SegmentNameText(s), s.Law};
            // Cell order must follow the header: first the three normalised values, then pairs of
            // largest magnitude and its place. That makes 3 + 3 + 6 + 1 = 13 cells, as many as
            // there are headings.
            for (int k = 1; k < DerivativeOrders; ++k) row.push_back(SegmentCharacteristicText(s, DerivativeAt(k)));
            for (int k = 1; k < DerivativeOrders; ++k) {
                row.push_back(FigureText(s.Largest[k]));
                row.push_back(FigureText(s.LargestAt[k]));
            }
            // With a named scale each order has a unit text of its own, so the cell lists three in
            // the order of the columns. Otherwise the text for speed stands alone.
            row.push_back(c.Scale.Named ? OrderUnitText(c, TDerivative::Speed) + ", " +
                                              OrderUnitText(c, TDerivative::Acceleration) + ", " +
                                              OrderUnitText(c, TDerivative::Jerk)
                                        : OrderUnitText(c, TDerivative::Speed));
            segments.Add(row);
        }
    // A title and header with no rows below would say nothing, so the table is left out when no
    // sector has segments.
    if (anySegment) out += "\nSegments (Cv, Ca, Cj normalised to the segment; largest magnitudes per the sector's unit)\n" + segments.Text();

    // Gives the relative tolerance first and then the resulting limit for each order, so a reader
    // can compare a jump in the table directly with its limit.
    out += "\nJoints (a jump marked * exceeds " + FigureText(r.RelativeTolerance) +
           " of the profile's largest value of its order:";
    for (int k = 0; k < DerivativeOrders; ++k)
        out += std::string(k ? "," : "") + " " + OrderNames[k] + " " + FigureText(r.Tolerance[k]);
    out += ")\n";
    // Past this point r.Sectors.front() is read, so a report with joints must also have at least
    // one sector.
    if (r.Joints.empty()) return out + "none\n";
    TTextTable joints;
    joints.Add({"joint", "x", "position", "speed", "acceleration", "jerk",
                r.Sectors.front().Scale.Named ? "units" : "unit"});
    for (const auto& j : r.Joints) {
        // A negative Point means the joint lies between sectors or at the cycle's end rather than
        // at a table point, and then X is not shown.
        std::vector<std::string> row = {JointName(j) + (j.Cycle ? " (cycle)" : ""), j.Point < 0 ? "" : FigureText(j.X)};
        // The mark is part of the cell's text, so it counts towards the column's width. Marked
        // comes from the report; nothing is compared again here.
        for (int k = 0; k < DerivativeOrders; ++k) row.push_back(FigureText(j.Jump[k]) + (j.Marked[k] ? " *" : ""));
        if (r.Sectors.front().Scale.Named) {
            std::string units;
            for (int k = 0; k < DerivativeOrders; ++k)
                units += (k ? ", " : "") + JointOrderUnitText(r, j, DerivativeAt(k));
            row.push_back(units);
        } else {
            row.push_back(JointUnitText(r, j));
        }
        joints.Add(row);
    }
    out += joints.Text();
    for (const auto& c : r.Sectors)
        if (c.Unit.Degenerate)
            out += "sector " + std::to_string(c.Number) +
                   ": its horizontal length is 0 or no number, so its values are per sector "
                   "(normalised x)\n";
    return out;
}

// `whole` adds the sector in which each extreme lies. For a single sector that would only repeat
// the sector number of the enclosing object.
std::string JsonExtremes(const TExtremes& e, bool whole) {
    std::string out = "{\"minimum\": " + RoundTripText(e.Minimum) + ", \"minimumAt\": " + RoundTripText(e.MinimumAt);
    if (whole) out += ", \"minimumSector\": " + std::to_string(e.MinimumSector);
    out += ", \"maximum\": " + RoundTripText(e.Maximum) + ", \"maximumAt\": " + RoundTripText(e.MaximumAt);
    if (whole) out += ", \"maximumSector\": " + std::to_string(e.MaximumSector);
    return out + "}";
}

// `from` is the first order written: 0 includes position, 1 begins with speed for units per
// second. The comma therefore depends on k > from; testing k alone would put a comma before the
// first member when from is 1.
std::string JsonUnits(const std::string (&units)[DerivativeOrders], int from) {
    std::string out = "{";
    for (int k = from; k < DerivativeOrders; ++k)
        out += std::string(k > from ? ", " : "") + JsonString(OrderNames[k]) + ": " + JsonString(units[k]);
    return out + "}";
}

// Serves both a sector and the whole profile. Optional members are left out rather than written as
// null, so a consumer must test for axis, units, segments and perSecond before using them.
std::string JsonCharacteristics(const TSectorCharacteristics& c) {
    const bool whole = c.Number == 0;
    std::string out = "{";
    if (!whole) out += "\"sector\": " + std::to_string(c.Number) + ", \"class\": " + JsonString(ClassName(c)) + ", ";
    out += "\"unit\": " + JsonString(c.Unit.Name) + ", \"span\": " + RoundTripText(c.Span) +
           ", \"start\": " + RoundTripText(c.StartPosition) + ", \"end\": " + RoundTripText(c.EndPosition);
    if (c.Scale.Named) out += ", \"axis\": " + JsonString(c.Scale.Axis) + ", \"units\": " + JsonUnits(c.Scale.Unit, 0);
    for (int k = 0; k < DerivativeOrders; ++k)
        out += ", " + JsonString(OrderNames[k]) + ": " + JsonExtremes(c.Extremes[k], whole);
    if (!c.Segments.empty()) {
        out += ", \"segments\": [";
        for (std::size_t i = 0; i < c.Segments.size(); ++i) {
            const TSegmentCharacteristics& s = c.Segments[i];
            // C is indexed by derivative order, so 1, 2 and 3 are the values for speed,
            // acceleration and jerk.
            out += std::string(i ? ", " : "") + "{\"point\": " + std::to_string(s.Point) + ", \"letter\": " +
                   JsonString(SegmentLetter(s.Kind)) + ", \"law\": " + JsonString(s.Law) +
                   ", \"cv\": " + RoundTripText(s.C[1]) + ", \"ca\": " + RoundTripText(s.C[2]) +
                   ", \"cj\": " + RoundTripText(s.C[3]) +
                   ", \"jerkUnbounded\": " + (s.JerkUnbounded ? "true" : "false");
            for (int k = 1; k < DerivativeOrders; ++k)
                out += ", " + JsonString(OrderNames[k]) + ": {\"largest\": " + RoundTripText(s.Largest[k]) +
                       ", \"at\": " + RoundTripText(s.LargestAt[k]) + "}";
            out += "}";
        }
        out += "]";
    }
    if (c.Scale.HasPerSecond()) {
        out += ", \"perSecond\": {\"units\": " + JsonUnits(c.Scale.SecondUnit, 1);
        for (int k = 1; k < DerivativeOrders; ++k) {
            // A copy in which only the two figures are converted; the places and sector numbers go
            // out unchanged. Converting through a reference would alter the report's own data.
            TExtremes e = c.Extremes[k];
            e.Minimum = c.Scale.PerSecondFigure(DerivativeAt(k), e.Minimum);
            e.Maximum = c.Scale.PerSecondFigure(DerivativeAt(k), e.Maximum);
            out += ", " + JsonString(OrderNames[k]) + ": " + JsonExtremes(e, whole);
        }
        out += "}";
    }
    return out + "}";
}

// `members`: more members of the report's object, each after a comma.
std::string ReportJson(const TProfileReport& r, bool passed, const std::string& members) {
    // `passed` is handed in because the verdict also depends on the controller comparison, which
    // the report does not hold.
    std::string out = "{\n  \"passed\": " + std::string(passed ? "true" : "false") +
                      ",\n  \"tolerance\": {\"relative\": " + RoundTripText(r.RelativeTolerance);
    for (int k = 0; k < DerivativeOrders; ++k)
        out += ", " + JsonString(OrderNames[k]) + ": " + RoundTripText(r.Tolerance[k]);
    out += "},\n  \"sectors\": [";
    for (std::size_t i = 0; i < r.Sectors.size(); ++i)
        out += std::string(i ? "," : "") + "\n    " + JsonCharacteristics(r.Sectors[i]);
    out += "\n  ],\n  \"profile\": " + JsonCharacteristics(r.Whole) + ",\n  \"joints\": [";
    for (std::size_t i = 0; i < r.Joints.size(); ++i) {
        const TJointJump& j = r.Joints[i];
        out += std::string(i ? "," : "") + "\n    {\"from\": " + std::to_string(j.LeftSector) +
               ", \"to\": " + std::to_string(j.RightSector);
        // Point and x appear only for a joint at a table point, and cycle only when it is true, so
        // a missing cycle means false.
        if (j.Point >= 0) out += ", \"point\": " + std::to_string(j.Point) + ", \"x\": " + RoundTripText(j.X);
        if (j.Cycle) out += ", \"cycle\": true";
        out += ", \"unit\": " + JsonString(JointUnitText(r, j));
        if (r.Sectors.front().Scale.Named) {
            std::string units[DerivativeOrders];
            for (int k = 0; k < DerivativeOrders; ++k) units[k] = JointOrderUnitText(r, j, DerivativeAt(k));
            out += ", \"units\": " + JsonUnits(units, 0);
        }
        // Jumps and marks are two objects with the same keys, so the jump under "speed" belongs to
        // the mark under "speed".
        out += ", \"jumps\": {";
        for (int k = 0; k < DerivativeOrders; ++k)
            out += std::string(k ? ", " : "") + JsonString(OrderNames[k]) + ": " + RoundTripText(j.Jump[k]);
        out += "}, \"marked\": {";
        for (int k = 0; k < DerivativeOrders; ++k)
            out += std::string(k ? ", " : "") + JsonString(OrderNames[k]) + ": " + (j.Marked[k] ? "true" : "false");
        out += "}}";
    }
    // `members` goes in after the joints array has closed and before the report's object does. An
    // empty string is valid too, since each member brings its own comma.
    return out + "\n  ]" + members + "\n}\n";
}

// Zero is accepted, a negative number or unreadable text is a usage error. `option` only names the
// culprit in the message, so that both tolerance options can share this check.
long double ParseTolerance(const std::string& text, const char* option = "--tolerance") {
    long double t = 0;
    if (!TryStrToReal(text, t) || t < 0)
        throw TUsageError(std::string(option) + " must be a number not below 0, not '" + text + "'");
    return t;
}

std::string ControllerText(const std::vector<TControllerStray>& strays) {
    TTextTable table;
    table.Add({"sector", "largest difference", "at x", "note"});
    // A sector that was not compared has no meaningful figures, so its cells stay blank and the
    // note has to explain why.
    for (const auto& s : strays)
        table.Add({std::to_string(s.Number), s.Compared ? FigureText(s.Largest) : "",
                   s.Compared ? FigureText(s.LargestX) : "", s.Note});
    return "\nController's view (the file's program run in doubles, against the exact law)\n" + table.Text();
}

std::string ControllerJson(const std::vector<TControllerStray>& strays) {
    // Begins with a comma because the result is appended to the members ReportJson has already
    // written; it is not a JSON document by itself.
    std::string out = ",\n  \"controller\": [";
    for (std::size_t i = 0; i < strays.size(); ++i) {
        const auto& s = strays[i];
        out += std::string(i ? "," : "") + "\n    {\"sector\": " + std::to_string(s.Number) +
               ", \"compared\": " + (s.Compared ? "true" : "false");
        // Without a comparison these three members are missing altogether, so that no reader takes
        // a figure for a real difference of 0.
        if (s.Compared)
            out += ", \"largestDifference\": " + RoundTripText(s.Largest) + ", \"point\": " +
                   std::to_string(s.LargestPoint) + ", \"x\": " + RoundTripText(s.LargestX);
        out += ", \"note\": " + JsonString(s.Note) + "}";
    }
    return out + "\n  ]";
}

// The stored machine speed, or the one given on the command line in its place.
void TakeMasterSpeed(TParsedArgs& parsed, TProfile& profile) {
    // The count comes first because operator[] on the map would add an empty entry for an option
    // that was not given.
    if (!parsed.Values.count("--master-speed")) return;
    const std::string& text = parsed.Values["--master-speed"];
    long double cpm = 0;
    // Unlike a tolerance, 0 is refused here: a standing machine has no cycles to relate speeds to.
    // A bad number is reported before the profile's units are looked at.
    if (!TryStrToReal(text, cpm) || cpm <= 0)
        throw TUsageError("--master-speed must be a number of cycles per minute above 0, not '" + text + "'");
    if (!profile.Units.OnMaster())
        throw TCommandError("--master-speed needs the profile's units with the master's length per cycle");
    profile.Units.CyclesPerMinute = cpm;
}

}  // namespace

// Status 0 needs both verdicts to pass: no joint failure and, if its tolerance was given, no
// controller stray. StatusAfterLosses has the last word on the status returned.
int RunCheck(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {"--tolerance", "--controller-tolerance", "--master-speed"},
                            {"--jerk", "--json", AcceptLossesOption});
    const long double tolerance = parsed.Values.count("--tolerance")
                                      ? ParseTolerance(parsed.Values["--tolerance"])
                                      : DefaultJumpTolerance;
    const bool withJerk = parsed.Flags.count("--jerk") > 0;
    TStderrPrompts prompts;
    TProfile profile(prompts);
    OpenProfile(profile, parsed.Positional[0]);
    // Refusals come before any output, so a profile that fails here leaves no partial report
    // behind.
    profile.RefuseFailedChecks();
    profile.RefuseUnwritableSectors();
    // Must precede ReportProfile, which takes its units from the profile.
    TakeMasterSpeed(parsed, profile);
    const bool controllerChecked = parsed.Values.count("--controller-tolerance") > 0;
    // The 0 is a mere placeholder when the option is missing; every use below is guarded by
    // controllerChecked.
    const long double controllerTolerance =
        controllerChecked ? ParseTolerance(parsed.Values["--controller-tolerance"], "--controller-tolerance") : 0;
    const TProfileReport report = ReportProfile(profile.Laws, profile.Sectors, tolerance,
                                                profile.Units.Set() ? &profile.Units : nullptr);
    // Jerk jumps count as failures only with --jerk; the report shows them either way.
    const auto failures = report.Failures(withJerk);
    // The controller's view is of the program as the file holds it, not as Pravix
    // would write it now.
    std::string bytes;
    ReadWholeFile(parsed.Positional[0], bytes);
    const auto strays = ControllerStraysOfText(profile.Laws, profile.Sectors, bytes);
    // Stays true without --controller-tolerance: the strays are then shown for information and
    // cannot fail the check.
    bool controllerPassed = true;
    if (controllerChecked)
        for (const auto& s : strays) controllerPassed = controllerPassed && !StraysMore(s, controllerTolerance);
    if (parsed.Flags.count("--json")) {
        WriteOutput(ReportJson(report, failures.empty() && controllerPassed, ControllerJson(strays)));
    } else {
        WriteOutput(ReportText(report) + ControllerText(strays));
    }
    // The messages follow the report and go to standard error in JSON mode as well, which keeps
    // them out of the JSON text. A sector can also count as straying without having been compared;
    // its note is then the message.
    if (controllerChecked)
        for (const auto& s : strays)
            if (StraysMore(s, controllerTolerance))
                std::cerr << "pravix-cli check: sector " << s.Number << ": "
                          << (s.Compared ? "the controller's table strays " + FigureText(s.Largest) +
                                               " from the exact law at x = " + FigureText(s.LargestX) +
                                               ", more than " + FigureText(controllerTolerance)
                                         : s.Note)
                          << '\n';
    for (const auto& f : failures) {
        // The cycle is tested first, as its joint runs from the last sector back to sector 1.
        // Otherwise Point decides: left 2, right 3 and Point -1 give "sectors 2 and 3", while left
        // 2 and Point 4 give "sector 2 at point 4".
        const TJointJump& j = *f.Joint;
        const std::string where =
            j.Cycle ? "the cycle's end in sector " + std::to_string(j.LeftSector) + " and its start in sector 1"
            : j.Point < 0 ? "sectors " + std::to_string(j.LeftSector) + " and " + std::to_string(j.RightSector)
                          : "sector " + std::to_string(j.LeftSector) + " at point " + std::to_string(j.Point);
        const std::string unit = report.Sectors.front().Scale.Named ? JointOrderUnitText(report, j, f.Order)
                                                                    : JointUnitText(report, j);
        std::cerr << "pravix-cli check: " << where << ": " << OrderNames[Index(f.Order)] << " jumps by "
                  << FigureText(j.Jump[Index(f.Order)]) << " " << unit << '\n';
    }
    return StatusAfterLosses(profile, parsed, failures.empty() && controllerPassed ? 0 : 1);
}

int RunCsv(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {"--sector", "--master-speed"}, {AcceptLossesOption});
    const std::string& file = parsed.Positional[0];
    TStderrPrompts prompts;
    TProfile profile(prompts);
    OpenProfile(profile, file);
    profile.RefuseFailedChecks();
    profile.RefuseUnwritableSectors();
    TakeMasterSpeed(parsed, profile);
    // Stays 0 when no --sector is given, a number no real sector has.
    int number = 0;
    if (parsed.Values.count("--sector")) {
        number = ParseNumber(parsed.Values["--sector"], "--sector");
        SelectSector(profile, number, file);
    }
    // Streamed: the rows of a large profile never have to fit in memory whole.
    TFileSink out(STDOUT_FILENO, "standard output");
    WriteSamplesCsv(profile.Laws, profile.Sectors, number, out, profile.Units.Set() ? &profile.Units : nullptr);
    // Flushed before the status is worked out, so that the rows are handed over before the command
    // reports how it went.
    out.Flush();
    return StatusAfterLosses(profile, parsed);
}

}  // namespace pravix::cli
