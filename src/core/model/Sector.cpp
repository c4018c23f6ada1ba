#include "model/Sector.h"

namespace pravix {

TSector::TSector(const TSector& other) { *this = other; }

TSector& TSector::operator=(const TSector& other) {
    if (this == &other) return *this;
    ClearPoints();
    ProfileClass = other.ProfileClass;
    MoveType = other.MoveType;
    TableLength = other.TableLength;
    LinkAxis = other.LinkAxis;
    MoveAxis = other.MoveAxis;
    OutputType = other.OutputType;
    LinkOptions = other.LinkOptions;
    LinkRepeat = other.LinkRepeat;
    LinkDistance = other.LinkDistance;
    LinkSpeed = other.LinkSpeed;
    StartPosition = other.StartPosition;
    MoveDistance = other.MoveDistance;
    ExcitationDistance = other.ExcitationDistance;
    LeadInPercent = other.LeadInPercent;
    LeadOutPercent = other.LeadOutPercent;
    IdleInPercent = other.IdleInPercent;
    IdleOutPercent = other.IdleOutPercent;
    LeadInSpeedSet = other.LeadInSpeedSet;
    LeadInAccelSet = other.LeadInAccelSet;
    LeadOutSpeedSet = other.LeadOutSpeedSet;
    LeadOutAccelSet = other.LeadOutAccelSet;
    LeadInSpeed = other.LeadInSpeed;
    LeadInAccel = other.LeadInAccel;
    LeadOutSpeed = other.LeadOutSpeed;
    LeadOutAccel = other.LeadOutAccel;
    for (const TPointNode* p = other.Points; p; p = p->Next) AppendPoint(*p);
    for (int k = 0; k < 3; ++k) Samples[k] = other.Samples[k];
    UnappliedGrid = other.UnappliedGrid;
    return *this;
}

TSector::~TSector() { ClearPoints(); }

TPointNode* TSector::AppendPoint(const TPointNode& data) {
    auto* node = new TPointNode(data);
    node->Next = nullptr;
    node->Previous = LastPoint();
    if (node->Previous)
        node->Previous->Next = node;
    else
        Points = node;
    return node;
}

void TSector::ClearPoints() {
    TPointNode* p = Points;
    while (p) {
        TPointNode* next = p->Next;
        delete p;
        p = next;
    }
    Points = nullptr;
}

int TSector::PointCount() const {
    int n = 0;
    for (const TPointNode* p = Points; p; p = p->Next) ++n;
    return n;
}

TPointNode* TSector::LastPoint() const {
    TPointNode* p = Points;
    while (p && p->Next) p = p->Next;
    return p;
}

void SetSectorDefaults(TSector& sector) {
    sector = TSector();
}

}  // namespace pravix
