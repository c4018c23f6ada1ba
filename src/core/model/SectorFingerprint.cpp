/*
 * Feeds a sector's fields, points and samples into one running hash in a fixed order, on which the
 * result depends. UnappliedGrid does not enter, so typed but unapplied points leave the print
 * unchanged.
 */
#include "model/SectorFingerprint.h"

namespace pravix {

std::uint64_t SectorFingerprint(const TSector& s) {
    TFingerprint f;
    // Going through 32 unsigned bits keeps a negative number from filling the upper half: -1
    // enters as 0xFFFFFFFF.
    for (std::int32_t v : {s.ProfileClass, s.MoveType, s.TableLength, s.LinkAxis, s.MoveAxis,
                           s.OutputType, s.LinkOptions})
        f.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)));
    f.Add(static_cast<std::uint64_t>(s.LinkRepeat) | static_cast<std::uint64_t>(s.LeadInSpeedSet) << 1 |
          static_cast<std::uint64_t>(s.LeadInAccelSet) << 2 |
          static_cast<std::uint64_t>(s.LeadOutSpeedSet) << 3 |
          static_cast<std::uint64_t>(s.LeadOutAccelSet) << 4);
    for (long double v : {s.LinkDistance, s.LinkSpeed, s.StartPosition, s.MoveDistance,
                          s.ExcitationDistance, s.LeadInPercent, s.LeadOutPercent, s.IdleInPercent,
                          s.IdleOutPercent, s.LeadInSpeed, s.LeadInAccel, s.LeadOutSpeed,
                          s.LeadOutAccel})
        f.Add(v);
    std::uint64_t points = 0;
    for (const TPointNode* p = s.Points; p; p = p->Next, ++points) {
        // Index takes the low half and SegmentKind the high: index 2 with kind 1 gives
        // 0x100000002.
        f.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(p->Index)) |
              static_cast<std::uint64_t>(static_cast<std::uint32_t>(p->SegmentKind)) << 32);
        f.Add(p->X);
        f.Add(p->Y);
        f.Add(p->Force);
        f.Add(static_cast<std::uint64_t>(p->ForceSet));
    }
    // The count closes the points, whose number is not known before the walk.
    f.Add(points);
    for (const TVector& samples : s.Samples) {
        f.Add(static_cast<std::uint64_t>(samples.size()));
        for (long double v : samples) f.Add(v);
    }
    return f.Value();
}

}  // namespace pravix
