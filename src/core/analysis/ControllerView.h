// The controller's view of a profile: what the written program makes the
// controller's table hold, sector by sector, against the exact law.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/SectorDerivatives.h"
#include "controller/Evaluator.h"
#include "model/SectorList.h"

namespace pravix {

// A step is a jump of the stray between two neighbouring table points, as where a
// formula's phases meet with coefficients that do not quite fit. Smaller jumps are
// the stray's slow drift, not steps: ten units of the table's last digit, and ten
// times the typical jump between neighbours.
constexpr long double StepFloor = 0.001L;
constexpr long double StepOverTypical = 10;
constexpr std::size_t MostStepsShown = 8;

struct TControllerStep {
    int Point = 0;  // the step lies between table points Point - 1 and Point
    long double X = 0;  // normalised x of Point
    long double Step = 0;
};

struct TControllerStray {
    int Number = 0;  // 1-based sector
    // Whether the run wrote this sector's table, so that it could be compared.
    bool Compared = false;
    // False for a sector whose program writes no table (a MOVEPOLY move).
    bool WritesTable = true;
    std::string Note;  // why it was not compared, or what else does not fit
    long double Largest = 0;  // largest |emulated - exact|
    int LargestPoint = 0;
    long double LargestX = 0;
    long double Emulated = 0, Exact = 0;  // at LargestPoint
    std::vector<TControllerStep> Steps;   // by point
};

// Compares each sector's table as the run left it (from the lowest index the
// sector wrote on) with the sector's exact chained positions.
std::vector<TControllerStray> ControllerStrays(const TCurveSet& laws, const TSectors& sectors,
                                               const TControllerRun& run);

// Whether the sector's table strays from the law by more than the tolerance, or its
// program could not be run or compared at all.
bool StraysMore(const TControllerStray& stray, long double tolerance);

// Runs the section of the program text in doubles and compares it; a program the
// emulator cannot run gives one entry per sector noting the error.
std::vector<TControllerStray> ControllerStraysOfText(const TCurveSet& laws, const TSectors& sectors,
                                                     std::string_view programText);

}  // namespace pravix
