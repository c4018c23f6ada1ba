// The header key lines of every curve class: which keys a class writes and reads,
// in which order, and how each value is written and converted back.
#pragma once

#include <string>
#include <vector>

#include "text/Listing.h"
#include "model/Sector.h"

namespace pravix {

extern const char* const SectionStartMarker;  // "'Start Pravix Section"
extern const char* const SectionStopMarker;   // "'Stop Pravix Section"
extern const char* const SectorStartMarker;   // "'Start Pravix Sector"
extern const char* const SectorStopMarker;    // "'Stop Pravix Sector"

// "SinCurve", ... for classes 0 to 6.
const char* ClassWordOf(int classIndex);
// The key prefixes of a class, in key-table order.
const std::vector<std::string>& HeaderKeys(int classIndex);

// The sector start marker and every header line of the class, in order.
void WriteHeaderLines(int classIndex, const TSector& sector, TListing& listing, int number);

// Stores the value of the key (a prefix from HeaderKeys) into the sector. Returns
// false only for a "'->ProfileClass" word that is not the class's own; throws
// TConversionError for a malformed number.
bool ReadHeaderValue(int classIndex, TSector& sector, const std::string& key,
                     const std::string& value);

// The segment kind's letter ("L", "C", "S", "D", ...), "" for a kind without one.
const char* SegmentLetter(int kind);
// Every kind that has a letter, in the order the segment grid offers them.
const std::vector<int>& SegmentKinds();
// The kind of a letter, read with its case; anything else is skNone.
int SegmentKindOf(const std::string& letter);
// Every kind letter, for messages: "L, C, S, D, P, H, Y, M, T or V".
extern const char* const SegmentLettersText;

}  // namespace pravix
