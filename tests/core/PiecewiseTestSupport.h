// Builds piecewise sectors and grids for the piecewise tests.
#pragma once

#include <string>
#include <vector>

#include "piecewise/PiecewiseCurve.h"
#include "piecewise/PolySolver.h"
#include "support/RecordingPrompts.h"

namespace pravix::testing {

struct TGridPoint {
    std::string X, Y, Force;
};

inline TPointGrid MakeGrid(const std::vector<TGridPoint>& points,
                           const std::vector<std::string>& letters) {
    TPointGrid g;
    g.Rows.resize(1);
    for (const auto& p : points) {
        g.AppendPointRow();
        g.Rows.back()[gcX] = p.X;
        g.Rows.back()[gcY] = p.Y;
        g.Rows.back()[gcForce] = p.Force;
    }
    g.Segments = letters;
    return g;
}

// A piecewise sector shown in the law's grid, with the lead boxes as given.
struct TShownSector {
    TSector Sector;
    TPiecewiseCurve Law;
    TRecordingPrompts Prompts;
    // The solution of the grid as Update found it.
    TPiecewiseSolution Solution;

    TShownSector(const std::vector<TGridPoint>& points, const std::vector<std::string>& letters,
                 bool leadBoxes = true, int tableLength = 101) {
        Sector.ProfileClass = pcPiecewise;
        Sector.TableLength = tableLength;
        Sector.LeadInSpeedSet = Sector.LeadInAccelSet = leadBoxes;
        Sector.LeadOutSpeedSet = Sector.LeadOutAccelSet = leadBoxes;
        Law.Prompts = &Prompts;
        Show(points, letters);
    }
    void Show(const std::vector<TGridPoint>& points, const std::vector<std::string>& letters) {
        Law.Sector = &Sector;
        Law.Grid = MakeGrid(points, letters);
        Law.Grid.Source = &Sector;
    }
    void Update() {
        Solution = SolvePiecewise(Law.Grid, Sector);
        Law.Update(Sector);
    }
    // Position, speed and acceleration of the solved curve at x.
    void At(long double x, long double& p, long double& v, long double& a) const {
        const TExactDerivatives d = Solution.At(x);
        p = d.D[0];
        v = d.D[1];
        a = d.D[2];
    }
};

inline std::vector<std::string> Lines(const TListing& l) { return l.Lines(); }

}  // namespace pravix::testing
