// The piecewise polynomial curve through typed points: the law of piecewise
// sectors. It applies a point grid's solution (SolvePiecewise) to a sector, its
// point list and its samples, keeps the solutions by sector and writes the
// sector's table and MOVEPOLY lines from them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "curves/CurveClass.h"
#include "model/SectorFault.h"
#include "model/SectorList.h"
#include "piecewise/PiecewiseSolution.h"
#include "piecewise/PointGrid.h"
#include "platform/Prompts.h"

namespace pravix {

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

    bool IsGridSource(const TSector& sector) const;

    // Rebuilds the sector's point list and samples from the solution of the grid
    // that is its source (see Grid, else the sector's UnappliedGrid, else its own
    // points); the X-order message goes to Prompts, and Grid, when it is the source,
    // shows the solution's speeds and forced positions.
    void Update(TSector& sector) override;
    void PrepareToDraw(TSector& sector, TPrompts* prompts) override;
    // Whether a piecewise sector of the list holds points typed but not applied
    // (its UnappliedGrid); the sector on screen has its grid kept there by the
    // editor before a command asks.
    static bool HasUnappliedPoints(const TSectorList* first);
    // Update of every such sector.
    void ApplyUnappliedPoints(TSectorList* first);

    // Writes the sector from its own curve: a sector whose applied state is not at
    // hand is solved from its own points first. Grid edits not yet applied by
    // Update are never written. The solution's fault comes back with the text, and
    // the writer refuses the sector: points out of X order leave the samples of an
    // older curve behind.
    TSectorFault GenerateSector(TSector& sector, TListing& listing, int number, long double start) override;

    // A press at pixel x on a sector view boxWidth pixels wide selects the point
    // row of the segment under it in Grid.
    void SelectAt(int boxWidth, int x, int y) override;
    // The sample of the order at the table point nearest x: the curve as last
    // applied, read at its table points from any thread.
    long double Evaluate(const TSector& sector, TDerivative order, long double x) override;
    // The graph of a piecewise sector has never marked its end value.
    long double EndMark(const TSector&, TDerivative) override { return 0; }
    // Evaluate is a pure read of the sector's samples, so any thread may sweep them.
    // Writing may solve the sector afresh into the kept solutions and reads the
    // editor's grid, so texts are made on the shared law alone.
    bool EvaluatesConcurrently() const override { return true; }
    bool WritesOnAnyLawObject() const override { return false; }
    bool HasExactDerivatives() const override { return false; }
    long double XSpan(const TSector& sector) override;
    TSectorFault WriteTablePoints(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteFormula(const TSector& sector, TListing& listing, long double start) override;
    TSectorFault WriteMove(const TSector& sector, TListing& listing) override;
    TSectorFault WriteMovePoly(const TSector& sector, TListing& listing);
    // Why the sector's segments keep it from being written (fault Segment), from
    // the solution it was last written or shown by, else from its own points.
    std::string SegmentRefusal(const TSector& sector) const;
    // Red for the segment of Grid that ends at its current point, yellow for the one
    // that starts there.
    TColor PlotColor(TColor colour, long double x) override;
    // The points of Grid, while it is the sector's source.
    std::vector<TPointMarker> PointMarkers(const TSector& sector, const TGraphScale& scale,
                                           TDerivative order) override;

private:
    // Solutions by the print of the sector they were applied to and whether they
    // stand for the editor's grid: a sector's program text comes from the one its
    // points and samples were last made by. Equal sectors share one. A pass over a
    // whole profile finds each of its sectors kept, the oldest going first beyond
    // that; the samples stay with the sector alone.
    using TSolutionKey = std::pair<std::uint64_t, bool>;
    static constexpr std::size_t MaxSolutions = MaxSectors + 1;
    std::map<TSolutionKey, TPiecewiseSolution> Solutions_;
    std::deque<TSolutionKey> SolutionOrder_;

    const TPiecewiseSolution* SolutionFor(const TSector& sector) const;
    // Solves `grid` and makes the sector's point list follow it; a solved curve
    // also becomes the sector's samples and, with `toEditor`, shows in Grid. The
    // X-order message goes to `prompts`. The solution is kept as the editor grid's
    // or as the sector's own (`asGrid`).
    const TPiecewiseSolution& Apply(TSector& sector, const TPointGrid& grid, TPrompts* prompts,
                                    bool toEditor, bool asGrid);
};

}  // namespace pravix
