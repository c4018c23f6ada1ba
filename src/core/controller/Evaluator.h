// Runs a controller program as the controller would: variables, loops, branches,
// the table memory, and the moves it would start, recorded with their arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controller/Parser.h"
#include "controller/TableMemory.h"

namespace pravix {

// A loop whose bounds ask for more passes is refused before it starts, and a run
// stops with a message once its loops together have made this many passes: no
// program runs for ever, nor for minutes.
constexpr std::int64_t MaxLoopPasses = 100'000'000;

enum class TNumberWidth { Double64, Single32 };

struct TRunOptions {
    // Single32 rounds every constant, every result and every stored value to single
    // precision, as a controller that computes in 32 bits does.
    TNumberWidth Width = TNumberWidth::Double64;
    // Whether a statement the emulator does not run is reported and passed over
    // (the whole file) rather than refused (Pravix's own section).
    bool Tolerant = false;
    // The controller's table size; indices from it on are reported. 0: not checked.
    std::int64_t TableSize = 0;
    // The loop passes a run may make, and the table indices its moves may read.
    std::int64_t MaxPasses = MaxLoopPasses;
};

// CAM, CAMBOX, MOVEPOLY or SPEED as the run reached it, with its evaluated
// arguments; an empty MOVEPOLY argument is NaN and not Present.
struct TRecordedMove {
    int Line = 0;
    int Sector = 0;  // 0 outside any sector
    std::string Kind;
    std::vector<double> Args;
    std::vector<bool> Present;
    bool HasAxis = false;
    double Axis = 0;
};

// Something a move would meet on the controller: table indices nobody wrote, or a
// MOVEPOLY line whose polynomial does not end where the line says.
struct TMoveProblem {
    int Line = 0;
    int Sector = 0;
    std::string Text;
};

// What one sector (0: the lines outside every sector) wrote into the table.
struct TSectorWrites {
    int Sector = 0;
    std::int64_t Count = 0;
    std::int64_t FirstIndex = 0;  // lowest and highest index written
    std::int64_t LastIndex = 0;
    std::int64_t BeyondCount = 0;  // writes at or above the table size
    std::int64_t FirstBeyond = 0;
};

struct TNotEmulated {
    int Line = 0;
    std::string Text;
};

struct TControllerRun {
    TTableMemory Table;
    std::vector<TSectorWrites> Sectors;  // in the order they first wrote
    std::vector<TRecordedMove> Moves;
    std::vector<TMoveProblem> MoveProblems;
    std::vector<TNotEmulated> NotEmulated;
    const TSectorWrites* Writes(int sector) const;
};

// Runs the program; a run error (division by zero, a variable read before it is
// set, an index out of range, too many loop passes) is a TControllerError naming
// the line.
TControllerRun RunProgram(const TControllerProgram& program, const TRunOptions& options);

// The lines from the section's start marker to its stop marker (all of them when
// the stop marker is missing); empty when the text holds no section.
std::vector<TProgramLine> SectionLines(const std::vector<TProgramLine>& lines);

// Splits, selects (the section, or every line with `wholeFile`), reads and runs the
// text. Throws TControllerError, with line 0 for a text without a section.
TControllerRun RunControllerText(std::string_view text, bool wholeFile, const TRunOptions& options);

// The value as the shortest text that reads back to it in the run's width.
std::string ControllerValueText(double v, TNumberWidth width);

}  // namespace pravix
