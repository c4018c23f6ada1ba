// The piecewise polynomial curve through typed points: the law of piecewise
// sectors. It turns a point grid into a sector's point list, solves the Linear,
// Continuous and Spline segments, samples the curve into the sector and writes
// its table and MOVEPOLY lines.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "curves/CurveClass.h"
#include "model/SectorFault.h"
#include "model/SectorList.h"
#include "piecewise/PointGrid.h"
#include "piecewise/PolySolver.h"
#include "platform/Prompts.h"

namespace pravix {

// One point as Update works with it; Y relative to the first point's Y.
struct TInterpolationPoint {
    long double X = 0;
    long double Y = 0;
    long double Force = 0;  // 0 when the cell is empty or unreadable
    bool ForceSet = false;  // the Force cell is not empty
};

class TPiecewiseCurve : public TCurveClass {
public:
    TPiecewiseCurve() { InitKeyTable(); }
    int ClassIndex() const override { return pcPiecewise; }
    const char* ChooserCaption() const override { return "piecewise curve"; }

    // Where the X-order message goes; null keeps Update silent.
    TPrompts* Prompts = nullptr;

    // The editor's working copy. It is the source of a sector's curve only while
    // it was built from that sector (Grid.Source, set by GridFromSector) and that
    // sector is the law's current Sector; every other sector is solved from a grid
    // built from its own points, so its output never depends on what is on screen.
    TPointGrid Grid;

    // Results of the last solve, whichever sector it was for.
    TVector PointPositions;  // n + 1: element n unused by positions
    TVector PointSpeeds;     // n + 1: element n the lead-out speed
    TVector PointAccels;     // n + 1: element n the lead-out acceleration
    TVector Coefficients;    // of the segment or run solved last
    TMatrix CoefficientTable;  // n - 1 rows of 9: term count, then coefficients
    std::int32_t SolvedStart = -1;
    std::int32_t SampleCursor = 0;

    bool IsGridSource(const TSector& sector) const;

    // Rebuilds the sector's point list, samples and the results above from the
    // grid that is its source (see Grid, else the sector's UnappliedGrid, else its
    // own points); the X-order message goes to Prompts.
    void Update(TSector& sector) override;
    // The same from a grid built from the sector's own points, without messages.
    void SolveOwnPoints(TSector& sector);
    void PrepareToDraw(TSector& sector, TPrompts* prompts) override;
    // Whether a piecewise sector of the list holds points typed but not applied
    // (its UnappliedGrid); the sector on screen has its grid kept there by the
    // editor before a command asks.
    static bool HasUnappliedPoints(const TSectorList* first);
    // Update of every such sector.
    void ApplyUnappliedPoints(TSectorList* first);

    // Writes the sector from its own curve: a sector whose applied state is not at
    // hand is solved from its own points first. Grid edits not yet applied by
    // Update are never written. The faults of that solve are noted (SectorFault.h):
    // points out of X order leave the samples of an older curve behind.
    void GenerateSector(TSector& sector, TListing& listing, int number, long double start) override;

    // A press at pixel x on a sector view boxWidth pixels wide selects the point
    // row of the segment under it in Grid.
    void SelectAt(int boxWidth, int x, int y) override;
    // The next stored sample of the order; x = 0 restarts the sweep.
    long double Evaluate(const TSector& sector, int order, long double x) override;
    // The last stored position sample, with the cursor left where a sweep leaves it.
    long double EndValue(const TSector& sector) override;
    long double XSpan(const TSector& sector) override;
    void WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    void WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    void WriteMove(const TSector& sector, TListing& listing) override;
    void WriteMovePoly(const TSector& sector, TListing& listing);
    // Red for the segment that ends at Grid's current point, yellow for the one
    // that starts there.
    TColor PlotColor(TColor colour, long double x) override;
    // The points of Grid, while it is the sector's source.
    std::vector<TPointMarker> PointMarkers(const TSector& sector, const TGraphScale& scale,
                                           int order) override;

    // Position, speed and acceleration of the curve being solved at x. Between
    // two resets of SolvedStart, x must not decrease.
    void EvaluateAt(long double x, long double& position, long double& speed, long double& accel);
    void LinearSegment(int s, long double x, long double& position, long double& speed,
                       long double& accel);
    void ContinuousSegment(int s, long double x, long double& position, long double& speed,
                           long double& accel);
    void SplineRun(int s, long double x, long double& position, long double& speed,
                   long double& accel);

private:
    // What the MOVEPOLY lines and the samples of one solve came from, so that a
    // later write can tell whether they still belong to the sector.
    struct TSectorPrint {
        std::vector<TPointNode> Points;  // links cleared
        std::int32_t TableLength = 0;
        bool Flags[4] = {};
        long double Values[4] = {};
        bool operator==(const TSectorPrint& other) const;
    };
    struct TSolved {
        const TSector* For = nullptr;
        TSectorPrint Print;
        TPointGrid Grid;  // as the solve left it, written-back cells included
        TMatrix Table;
        TSectorFault Fault = TSectorFault::None;  // noted again whenever it is written
    };

    // Steps 1 to 6 of Update on `grid`; false when the X order stopped it.
    bool RunUpdate(TSector& sector, TPointGrid& grid, TPrompts* prompts);
    // RunUpdate and what it left, with the faults it met.
    TSolved Solve(TSector& sector, TPointGrid& grid, TPrompts* prompts);
    TSolved Snapshot(const TSector& sector, const TPointGrid& grid, bool solved) const;
    static TSectorPrint PrintOf(const TSector& sector);
    const TSolved* SolvedFor(const TSector& sector) const;
    int CountNotAbove(int lo, int hi, long double x) const;
    int Kind(int s) const;
    void SetRow(int s, int terms, const TVector& c, int base);

    // The working state of the solve in progress.
    std::vector<TInterpolationPoint> Work_;
    std::vector<int> Kinds_;
    bool LeadInSpeedSet_ = false, LeadInAccelSet_ = false;
    bool LeadOutSpeedSet_ = false, LeadOutAccelSet_ = false;
    int RunStart_ = -1, RunEnd_ = -1, RunTerms_ = 0;

    // The solutions of the Continuous segments and Spline runs met so far in the
    // Update in progress, by first segment: its write-back pass meets again what its
    // sampling pass solved, from the same points. Empty outside Update, so that
    // EvaluateAt on its own still solves what it meets.
    struct TSolvedRun {
        int End = 0;    // one past the last segment
        int Terms = 0;
        TVector Coefficients;
    };
    std::unordered_map<int, TSolvedRun> SolvedRuns_;
    bool RememberRuns_ = false;
    // The run from segment `start` to `end` (one past its last) solved earlier in
    // this Update, or null.
    const TSolvedRun* SolvedRun(int start, int end) const;
    // Keeps Coefficients as the solution of that run, during an Update.
    void RememberRun(int start, int end, int terms);

    TSolved FromGrid_;  // the last applied state of the sector on screen
    TSolved FromOwn_;   // the last sector solved from its own points
};

}  // namespace pravix
