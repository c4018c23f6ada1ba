// One sector of a cam profile: which law it follows, the law's parameters and how
// its table and move command are written. Piecewise sectors also own their points.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace pravix {

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "cam tables are computed in 80-bit extended precision");

using TVector = std::vector<long double>;
using TMatrix = std::vector<TVector>;

// What a law's editor keeps of a sector's input typed and not yet applied: only
// the law that keeps it knows its type, and the sector only carries it.
struct TUnappliedInput {
    virtual ~TUnappliedInput() = default;
};

// Segment kinds as stored in TPointNode::SegmentKind: how the segment from a point
// to the next one is interpolated.
enum TSegmentKind : std::int32_t {
    skLinear = 0,      // "L": constant acceleration, the speed changing linearly
    skContinuous = 1,  // "C": one polynomial meeting position, speed and acceleration at both ends
    skSpline = 2,      // "S": one of a run of spline segments solved as a whole
    skNone = 3,        // no kind letter: no polynomial, nothing moves on the segment
    // Motion laws: each fixes speed and acceleration at both its points.
    skDwell = 4,                     // "D": stands at its start point's Y
    skQuintic = 5,                   // "P": quintic meeting the points' forced speeds, no acceleration
    skSimpleHarmonic = 6,            // "H"
    skCycloid = 7,                   // "Y"
    skModifiedSine = 8,              // "M"
    skModifiedTrapezoid = 9,         // "T"
    skModifiedConstantVelocity = 10, // "V"
};

// One interpolation point of a piecewise sector.
struct TPointNode {
    std::int32_t Index = 0;
    long double X = 0;
    long double Y = 0;
    long double Force = 0;
    bool ForceSet = false;
    std::int32_t SegmentKind = skLinear;  // a TSegmentKind
    TPointNode* Next = nullptr;
    TPointNode* Previous = nullptr;
};

// A sector's points: a doubly linked list of TPointNode that owns its nodes. It
// reads as the pointer to the first node (null when empty). It keeps its last node
// too, so that a file of many points is read and copied in time linear in them.
class TPointList {
public:
    TPointList() = default;
    TPointList(const TPointList& other);
    TPointList(TPointList&& other) noexcept;
    TPointList& operator=(TPointList other) noexcept;
    ~TPointList() { Clear(); }

    operator TPointNode*() const { return First_; }
    TPointNode* operator->() const { return First_; }
    TPointNode* Last() const { return Last_; }

    // A copy of the point's data, linked after the last node.
    TPointNode* Append(const TPointNode& data);
    // Frees the nodes after `last`, a node of this list; all of them when null.
    void CutAfter(TPointNode* last);
    void Clear() { CutAfter(nullptr); }

private:
    TPointNode* First_ = nullptr;
    TPointNode* Last_ = nullptr;
};

// Curve class numbers as stored in TSector::ProfileClass.
enum TProfileClassIndex : std::int32_t {
    pcSin = 0,
    pcSinSpeed = 1,
    pcSinConst = 2,
    pcOffsetSin = 3,
    pcOffsetSinSpeed = 4,
    pcPiecewise = 5,
    pcOffsetSinSpeedConst = 6,
};
constexpr int ProfileClassCount = 7;

// The class a stored class number stands for. A number out of range (a file
// written with a class this program does not know) is read as the sine law by
// every law lookup and page switch alike.
constexpr int ClassIndexOf(std::int32_t profileClass) {
    return profileClass >= 0 && profileClass < ProfileClassCount ? profileClass : pcSin;
}

// Move types as stored in TSector::MoveType: which move command follows the table.
enum TMoveType : std::int32_t {
    mtNone = 0,      // no move command: the table only, its axis in table points
    mtCam = 1,       // CAM: the table runs once against time over the link distance
    mtCambox = 2,    // CAMBOX: the table follows the position of the link axis
    mtMovePoly = 3,  // MOVEPOLY: a polynomial move per segment (piecewise, only from a file)
};

// Output types as stored in TSector::OutputType: how the table is written.
enum TOutputType : std::int32_t {
    otPoints = 0,    // fixed TABLE values ("Points")
    otFormulae = 1,  // a FOR loop that computes the table on the controller ("Formulae")
};

// CAMBOX start options as stored in TSector::LinkOptions (a file may hold any number;
// only these two start the move otherwise than at once).
enum TLinkOptions : std::int32_t {
    loNone = 0,              // the link starts at once
    loRegistrationStart = 1, // the link starts on a registration event
    loPositionStart = 2,     // the link starts when the link axis reaches StartPosition
};

// The most table points a sector read from a file may ask for. Every view and
// listing samples each point, so a mistyped count of billions would exhaust memory;
// no controller's table memory comes near this.
constexpr std::int32_t MaxFileTableLength = 10000000;

struct TSector {
    std::int32_t ProfileClass = 0;
    std::int32_t MoveType = mtNone;  // a TMoveType
    std::int32_t TableLength = 101;
    std::int32_t LinkAxis = 1;
    std::int32_t MoveAxis = 0;
    std::int32_t OutputType = otPoints;  // a TOutputType
    std::int32_t LinkOptions = loNone;   // a TLinkOptions
    bool LinkRepeat = false;
    long double LinkDistance = 500;
    long double LinkSpeed = 1000;
    long double StartPosition = 0;
    long double MoveDistance = 100;
    long double ExcitationDistance = 50;
    long double LeadInPercent = 30;
    long double LeadOutPercent = 30;
    long double IdleInPercent = 30;
    long double IdleOutPercent = 30;
    bool LeadInSpeedSet = true;
    bool LeadInAccelSet = true;
    bool LeadOutSpeedSet = true;
    bool LeadOutAccelSet = true;
    long double LeadInSpeed = 0;
    long double LeadInAccel = 0;
    long double LeadOutSpeed = 0;
    long double LeadOutAccel = 0;
    TPointList Points;
    TVector Samples[3];  // position, speed, acceleration at the table points
    // Points typed into the piecewise editor for this sector and not yet applied,
    // kept here while the editor shows another sector; the next Update of the
    // sector solves them. Never saved: a file holds what was applied.
    std::shared_ptr<const TUnappliedInput> UnappliedGrid;

    // Appends a copy of the point's data at the end of the point list and returns it.
    TPointNode* AppendPoint(const TPointNode& data);
    void ClearPoints();
    int PointCount() const;
    TPointNode* LastPoint() const;
};

// Every field to the value of a new sector, points released, samples emptied.
void SetSectorDefaults(TSector& sector);

}  // namespace pravix
