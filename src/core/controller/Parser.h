// The statements of controller BASIC that Pravix writes, read into a tree: one
// function per grammar rule, every variable resolved to a slot once, every error
// naming its line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controller/Lexer.h"

namespace pravix {

// Deeper nesting is refused with a message: it bounds the stack the reading and the
// run take, far beyond anything written by hand or by Pravix.
constexpr int MaxExpressionDepth = 200;
constexpr int MaxBlockDepth = 100;

enum class TExprKind { Number, Variable, Negate, Not, Binary, Call, Missing };

struct TExpr {
    TExprKind Kind = TExprKind::Number;
    double Value = 0;          // Number
    int Slot = -1;             // Variable
    std::string Name;          // Variable, Call, Binary (the operator: "+", "AND", "<=")
    std::vector<std::unique_ptr<TExpr>> Args;  // operands and arguments
};
using TExprPtr = std::unique_ptr<TExpr>;

enum class TStatementKind {
    Assign,     // Slot = Args[0]
    Table,      // TABLE(Args...)
    If,         // IF Args[0] THEN Then ELSE Else
    For,        // FOR Slot = Args[0] TO Args[1] [STEP Args[2]] Body NEXT
    Move,       // Name (CAM, CAMBOX, MOVEPOLY)(Args...) [AXIS(Axis)]
    Speed,      // SPEED [AXIS(Axis)] = Args[0]
    SectorMark, // the start or stop comment of a sector: Name "Start" or "Stop"
    NotEmulated // a statement of the language the emulator does not run
};

struct TStatement {
    TStatementKind Kind = TStatementKind::NotEmulated;
    int Line = 0;
    int Slot = -1;
    std::string Name;
    int Sector = 0;  // SectorMark
    std::vector<TExprPtr> Args;
    TExprPtr Axis;
    std::vector<TStatement> Then, Else, Body;
    std::string Text;  // NotEmulated: the line as written
};

struct TControllerProgram {
    std::vector<TStatement> Statements;
    std::vector<std::string> Slots;  // variable names by slot, upper-cased
};

// Reads the lines into a program. With `tolerant`, a line whose first word is no
// statement the emulator runs becomes a NotEmulated statement; without it such a
// line is a TControllerError, as is every syntax error and unmatched block.
TControllerProgram ParseProgram(const std::vector<TProgramLine>& lines, bool tolerant);

}  // namespace pravix
