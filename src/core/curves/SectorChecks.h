// The rules a sector's fields are checked against when the user has typed them,
// and the messages that say which rule failed. A failed check refuses nothing: the
// value stays stored, the message only tells the user (the one exception is a
// table length past MaxEditTableLength, which is not stored at all).
#pragma once

#include <cstdint>
#include <string>

#include "model/Sector.h"

namespace pravix {

// Every repaint samples the sector at each table point and Apply writes each one
// into the listing, so a mistyped huge count would hang the window or exhaust
// memory; more points than this are refused outright.
constexpr std::int32_t MaxEditTableLength = 100000;

// Axes a move can run on and link to: the lists offer "0" to "15".
constexpr int AxisCount = 16;

// What a field checks after its value has been stored.
enum class TSectorCheck {
    None,
    NotZero,  // the move distance
    TablePoints,
    LinkDistance,
    AxisSpeed,
    TotalPositive,  // base or excitation distance: their sum
    LeadIn,
    LeadOut,
    IdleIn,
    IdleOut,
};

// The message of the first rule of `check` that `sector` breaks, or empty.
std::string FailedCheck(TSectorCheck check, const TSector& sector);

// The message refusing a typed table length that is past MaxEditTableLength, or empty.
std::string RefusedTableLength(std::int32_t tableLength);

// A CAMBOX move cannot link to the axis it moves: the message, or empty.
std::string LinkAxisClash(const TSector& sector);

// The message of the first check that the sector's page would make of its fields
// (its class's distances and percentages, the table points, the move's link
// distance, speed and axes) and that the sector fails, or empty. A sector read
// from a file meets these checks before anything is written from it: a value no
// page lets through (a negative point count, a lead in past 100 %) would give
// the controller a table that overwrites others, or one of zeros.
std::string FirstFailedSectorCheck(const TSector& sector);
// Whether the sector is of a closed-form class and every distance of that class
// is 0. Such a law would write a flat table under a rising law's name, so the
// sector is refused wherever it is listed or saved and wherever a class chooser
// would make it one; a dwell belongs to the piecewise curve.
bool IsClosedFormDwell(const TSector& sector);
// The same for the sector as it would be with `profileClass`.
bool IsClosedFormDwell(const TSector& sector, std::int32_t profileClass);
// "Sector N: its distance is 0; ... curve.", as Apply and the class chooser refuse it.
std::string DwellRefusal(int sectorNumber);

}  // namespace pravix
