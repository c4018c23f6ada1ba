// The segment kinds that run a motion law between two points: which law each one
// is, its name, and the speeds it takes at its points.
#pragma once

#include <string>

#include "laws/MotionLaw.h"

namespace pravix {

// D, P, H, Y, M, T and V: each fixes speed and acceleration at both its points.
bool IsLawSegment(int kind);
// Whether the segment is a polynomial MOVEPOLY can carry (every kind but the
// trigonometric laws).
bool IsPolynomialSegment(int kind);
// The rest-to-rest law of H, Y, M, T and V; null for every other kind.
const TMotionLaw* RestToRestLawOf(int kind);
// The name the segment grid and the reports give the kind ("modified sine"), empty
// for a kind without a letter.
std::string SegmentKindName(int kind);

}  // namespace pravix
