// run: the written program as the controller runs it, and how far the table it
// leaves strays from the exact profile.
#include <cmath>
#include <cstdio>

#include "Commands.h"
#include "analysis/ControllerView.h"
#include "analysis/ProfileReport.h"
#include "document/FileAccess.h"
#include "fileformat/HeaderFormat.h"

namespace pravix::cli {

namespace {

// Ten significant digits without trailing zeros, so a third reads 0.3333333333 and a half reads
// 0.5. Held and exact values that part only after the tenth digit print alike; the difference
// printed beside them is what tells them apart.
std::string HeldText(long double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.10Lg", v);
    return text;
}

// Spells a move in one of two shapes: SPEED as an assignment, "SPEED AXIS(a) = v", and every other
// kind as a call with the axis last, "KIND(a,b) AXIS(c)". Numbers go through ControllerValueText
// at the width of the run. A SPEED without an argument ends after the equals sign.
std::string MoveText(const TRecordedMove& m, TNumberWidth width) {
    std::string out = m.Kind;
    if (m.Kind == "SPEED") {
        if (m.HasAxis) out += " AXIS(" + ControllerValueText(m.Axis, width) + ")";
        return out + " = " + (m.Args.empty() ? "" : ControllerValueText(m.Args[0], width));
    }
    out += "(";
    // An argument that is not present leaves its place empty but keeps its comma, so three
    // arguments lacking the middle one give "(a,,c)" and the later ones keep their positions.
    // Present is read by the same index as Args and must be at least as long.
    for (std::size_t i = 0; i < m.Args.size(); ++i)
        out += (i ? "," : "") + (m.Present[i] ? ControllerValueText(m.Args[i], width) : std::string());
    out += ")";
    if (m.HasAxis) out += " AXIS(" + ControllerValueText(m.Axis, width) + ")";
    return out;
}

std::string Where(int line, int sector) {
    return "line " + std::to_string(line) + (sector ? " (sector " + std::to_string(sector) + ")" : "");
}

// Finds the sector by walking the list and counting from 1, so number 0 or one past the end
// matches nothing and gives an empty text. The same comes back without a profile, which callers
// rely on when the file could not be opened for comparison.
std::string ClassOf(const TProfile* profile, int number) {
    if (!profile) return "";
    int n = 0;
    for (const TSectorList* node = profile->Sectors.First; node; node = node->Next)
        if (++n == number) return ClassWordOf(profile->Laws.Of(*node).ClassIndex());
    return "";
}

// Joins two lists by sector number: what the run wrote and how that compares with the exact law.
// Compared sectors get their figures under their own entry; the others follow in a list of their
// own. Without an opened profile the strays are empty, and only the findings of the run remain.
std::string ReportText(const TControllerRun& run, const std::vector<TControllerStray>& strays,
                       const TProfile* profile, const TRunOptions& options) {
    std::string out;
    for (const TSectorWrites& w : run.Sectors) {
        out += (w.Sector ? "sector " + std::to_string(w.Sector) : std::string("outside the sectors"));
        const std::string word = ClassOf(profile, w.Sector);
        if (!word.empty()) out += " (" + word + ")";
        out += ": table " + std::to_string(w.FirstIndex) + " to " + std::to_string(w.LastIndex) + ", " +
               std::to_string(w.Count) + " values written\n";
        for (const auto& s : strays) {
            if (s.Number != w.Sector || !s.Compared) continue;
            out += "  largest difference from the exact law " + FigureText(s.Largest) + " at point " +
                   std::to_string(s.LargestPoint) + " (x = " + FigureText(s.LargestX) + "): held " +
                   HeldText(s.Emulated) + ", exact " + HeldText(s.Exact) + "\n";
            // A step is kept under the point it arrives at, hence the subtraction: Point 41 reads
            // "from point 40 to 41".
            for (const auto& st : s.Steps)
                out += "  step " + std::string(st.Step > 0 ? "+" : "") + FigureText(st.Step) + " from point " +
                       std::to_string(st.Point - 1) + " to " + std::to_string(st.Point) + " (x = " +
                       FigureText(st.X) + ")\n";
            if (!s.Note.empty()) out += "  " + s.Note + "\n";
        }
        if (w.BeyondCount)
            out += "  " + std::to_string(w.BeyondCount) + " values beyond the table size " +
                   std::to_string(options.TableSize) + ", the first at index " + std::to_string(w.FirstBeyond) + "\n";
    }
    // Done apart from the loop above so that a sector which wrote no values, and so has no entry
    // there, still gets its reason told.
    for (const auto& s : strays)
        if (!s.Compared) out += "sector " + std::to_string(s.Number) + ": " + s.Note + "\n";
    if (run.Sectors.empty()) out += "no table values written\n";
    // The second sector is the one that rewrote, the first the one whose values were replaced; the
    // sentence names them in that order.
    for (const auto& o : run.Table.Overlaps())
        out += "overlap: sector " + std::to_string(o.SecondSector) + " rewrites indices " +
               std::to_string(o.FirstIndex) + " to " + std::to_string(o.LastIndex) + " of sector " +
               std::to_string(o.FirstSector) + " with other values (largest difference " +
               FigureText(o.LargestDifference) + ")\n";
    if (!run.Moves.empty()) out += "moves:\n";
    for (const auto& m : run.Moves) out += "  " + Where(m.Line, m.Sector) + ": " + MoveText(m, options.Width) + "\n";
    for (const auto& p : run.MoveProblems) out += "problem: " + Where(p.Line, p.Sector) + ": " + p.Text + "\n";
    for (const auto& n : run.NotEmulated) out += "not emulated: line " + std::to_string(n.Line) + ": " + n.Text + "\n";
    return out;
}

// JSON has no notation for infinity or NaN, so such a value becomes null.
std::string Number(long double v) { return std::isfinite(v) ? RoundTripText(v) : "null"; }

// Carries the findings of ReportText for programs. The outer keys are present even when their
// arrays are empty, but largestDifference, at, steps and note appear in a sector only if it was
// compared. Class is an empty string where ClassOf finds none.
std::string ReportJson(const TControllerRun& run, const std::vector<TControllerStray>& strays,
                       const TProfile* profile, const TRunOptions& options) {
    std::string out = "{\n  \"float\": " + std::string(options.Width == TNumberWidth::Single32 ? "32" : "64") +
                      ",\n  \"sectors\": [";
    // Keeps the comma off the first element. The flag is shared by several arrays and must be set
    // again before each, or the next one would open with a comma.
    bool first = true;
    for (const TSectorWrites& w : run.Sectors) {
        out += std::string(first ? "" : ",") + "\n    {\"sector\": " + std::to_string(w.Sector) +
               ", \"class\": " + JsonString(ClassOf(profile, w.Sector)) + ", \"first\": " +
               std::to_string(w.FirstIndex) + ", \"last\": " + std::to_string(w.LastIndex) +
               ", \"count\": " + std::to_string(w.Count) + ", \"beyondTableSize\": " + std::to_string(w.BeyondCount);
        first = false;
        for (const auto& s : strays) {
            if (s.Number != w.Sector || !s.Compared) continue;
            out += ", \"largestDifference\": " + Number(s.Largest) + ", \"at\": {\"point\": " +
                   std::to_string(s.LargestPoint) + ", \"x\": " + Number(s.LargestX) + ", \"held\": " +
                   Number(s.Emulated) + ", \"exact\": " + Number(s.Exact) + "}, \"steps\": [";
            for (std::size_t i = 0; i < s.Steps.size(); ++i)
                out += std::string(i ? ", " : "") + "{\"point\": " + std::to_string(s.Steps[i].Point) +
                       ", \"x\": " + Number(s.Steps[i].X) + ", \"step\": " + Number(s.Steps[i].Step) + "}";
            out += "], \"note\": " + JsonString(s.Note);
        }
        out += "}";
    }
    out += "\n  ],\n  \"uncompared\": [";
    first = true;
    for (const auto& s : strays)
        if (!s.Compared) {
            out += std::string(first ? "" : ", ") + "{\"sector\": " + std::to_string(s.Number) +
                   ", \"note\": " + JsonString(s.Note) + "}";
            first = false;
        }
    out += "],\n  \"overlaps\": [";
    first = true;
    for (const auto& o : run.Table.Overlaps()) {
        out += std::string(first ? "" : ", ") + "{\"sectors\": [" + std::to_string(o.FirstSector) + ", " +
               std::to_string(o.SecondSector) + "], \"first\": " + std::to_string(o.FirstIndex) +
               ", \"last\": " + std::to_string(o.LastIndex) + ", \"largestDifference\": " +
               Number(o.LargestDifference) + "}";
        first = false;
    }
    out += "],\n  \"moves\": [";
    for (std::size_t i = 0; i < run.Moves.size(); ++i) {
        const TRecordedMove& m = run.Moves[i];
        out += std::string(i ? "," : "") + "\n    {\"line\": " + std::to_string(m.Line) + ", \"sector\": " +
               std::to_string(m.Sector) + ", \"kind\": " + JsonString(m.Kind) + ", \"args\": [";
        // A missing argument is written as null rather than left out, so the index in args still
        // tells which argument it is.
        for (std::size_t k = 0; k < m.Args.size(); ++k)
            out += std::string(k ? ", " : "") + (m.Present[k] ? Number(m.Args[k]) : "null");
        out += "], \"axis\": " + (m.HasAxis ? Number(m.Axis) : std::string("null")) + "}";
    }
    out += "\n  ],\n  \"problems\": [";
    for (std::size_t i = 0; i < run.MoveProblems.size(); ++i) {
        const auto& p = run.MoveProblems[i];
        out += std::string(i ? ", " : "") + "{\"line\": " + std::to_string(p.Line) + ", \"sector\": " +
               std::to_string(p.Sector) + ", \"text\": " + JsonString(p.Text) + "}";
    }
    out += "],\n  \"notEmulated\": [";
    for (std::size_t i = 0; i < run.NotEmulated.size(); ++i)
        out += std::string(i ? ", " : "") + "{\"line\": " + std::to_string(run.NotEmulated[i].Line) +
               ", \"text\": " + JsonString(run.NotEmulated[i].Text) + "}";
    return out + "]\n}\n";
}

// One line per written index, the index and its value; indices never written are left out instead
// of shown as zero.
std::string DumpText(const TControllerRun& run, TNumberWidth width) {
    std::string out;
    run.Table.ForEachWritten([&](std::int64_t i, double v) {
        out += std::to_string(i) + " " + ControllerValueText(v, width) + "\n";
    });
    return out;
}

}  // namespace

// Runs the text first and opens the file as a profile only afterwards, for the comparison.
// Differences, overlaps and move problems are told in the report and leave the exit status at 0;
// wrong arguments and a run that stops with an error are thrown for RunCommand to turn into a
// status.
int RunRun(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {"--float", "--table-size"}, {"--all", "--dump", "--json"});
    const std::string& file = parsed.Positional[0];
    TRunOptions options;
    options.Tolerant = parsed.Flags.count("--all") > 0;
    if (parsed.Values.count("--float")) {
        const std::string& w = parsed.Values["--float"];
        if (w != "32" && w != "64") throw TUsageError("--float must be 32 or 64, not '" + w + "'");
        options.Width = w == "32" ? TNumberWidth::Single32 : TNumberWidth::Double64;
    }
    if (parsed.Values.count("--table-size")) {
        const int size = ParseNumber(parsed.Values["--table-size"], "--table-size");
        // ParseNumber lets zero and negative numbers through, so the lower bound is checked here.
        if (size < 1) throw TUsageError("--table-size must be at least 1");
        options.TableSize = size;
    }
    std::string bytes;
    ReadWholeFile(file, bytes);
    // The program run may be the wreck of a save, as for every other command.
    WarnOfRecoveryCopies(file, RecoveryFilesOf(file));
    TControllerRun run;
    try {
        run = RunControllerText(bytes, options.Tolerant, options);
    } catch (const TControllerError& e) {
        if (e.Line == 0) throw TCommandError(file + ": " + e.Bare + " (--all runs every line of the file)");
        throw TCommandError(file + ": " + e.what());
    }
    // Comes before the profile is opened, since raw values need no comparison. It also means that
    // --dump wins when --json is given too.
    if (parsed.Flags.count("--dump")) {
        WriteOutput(DumpText(run, options.Width));
        return 0;
    }
    // Only a file Pravix can open has exact values to hold the table against; what
    // it would tell about its own header is of no use to a run.
    TSilentPrompts prompts;
    TProfile profile(prompts);
    bool opened = false;
    try {
        // Every result but NoValidSectors counts as opened, so a file read with losses is still
        // compared.
        opened = profile.Open(file) != TOpenResult::NoValidSectors;
    } catch (const std::exception&) {
        // The run has already succeeded by now, so a file that will not open costs only the
        // comparison and the class words, not the report.
        opened = false;
    }
    std::vector<TControllerStray> strays;
    if (opened) strays = ControllerStrays(profile.Laws, profile.Sectors, run);
    const TProfile* p = opened ? &profile : nullptr;
    WriteOutput(parsed.Flags.count("--json") ? ReportJson(run, strays, p, options) : ReportText(run, strays, p, options));
    return 0;
}

}  // namespace pravix::cli
