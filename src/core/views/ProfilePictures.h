// The two views as the window draws them: the three orders the laws plot, the jerk
// from each law's exact third derivative, and on the complete profile a red mark at
// every joint whose jump in the plotted order the report marks.
#pragma once

#include <vector>

#include "analysis/ProfileReport.h"
#include "views/CompleteProfile.h"
#include "views/SampledCurve.h"

namespace pravix {

constexpr TColor JointMarkColour = clRed;
constexpr int JointMarkRadius = 5;  // the mark is a square 2 r + 1 pixels wide

// A cache keeps the sweeps of sectors that did not change from one paint to the next.
void DrawSectorPicture(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                       const TSectorList& current, TDerivative order, TPoint scroll, long double zoom,
                       TCurveCache* cache = nullptr, const TAxisUnits* units = nullptr);

// Written on the complete profile when, in units, some sectors run against time
// and others against the master.
extern const char* const MixedAxesText;

// Without a report no joints are marked.
void DrawProfilePicture(const TCurveSet& laws, TCanvas& canvas, const TRect& client,
                        const TSectors& sectors, TDerivative order, TPoint scroll, long double zoom,
                        const TProfileReport* report, TCurveCache* cache = nullptr,
                        const TUnitRule* units = nullptr);

// The centres of the marks DrawProfilePicture draws: on the curve where the sector
// or segment after the joint starts.
std::vector<TPoint> JointMarkCentres(const TCurveSet& laws, const TProfilePlan& plan,
                                     const TProfileReport& report);

// The joint whose mark lies under p (or within two pixels of it) in the picture
// DrawProfilePicture draws with the same arguments; null where there is none.
const TJointJump* JointMarkAt(const TCurveSet& laws, const TRect& client, const TSectors& sectors,
                              TDerivative order, TPoint scroll, long double zoom,
                              const TProfileReport& report, TPoint p, const TUnitRule* units = nullptr,
                              TCurveCache* cache = nullptr);
// "Joint 1|2: position jump 0, speed jump 2.5 (too large), ..." for the mark's tip.
std::string JointTip(const TJointJump& joint);

}  // namespace pravix
