// The File menu's exports: every table point with its exact derivatives as CSV,
// and either view as a PNG or SVG picture. Each file is written whole or not at all.
#pragma once

#include "app/WindowHooks.h"

namespace pravix {

class TProfileDocument;
class TProfileViews;

// Both ask through the window's hook and report a failure through the document's
// prompts; false when cancelled or failed. The picture offers the complete profile
// first when `profileShown`, else the sector view.
bool ExportSamples(TProfileDocument& document,
                   const decltype(TWindowHooks::ChooseSamplesFile)& choose);
bool ExportPicture(TProfileDocument& document, TProfileViews& views, bool profileShown,
                   const decltype(TWindowHooks::ChoosePicture)& choose);

}  // namespace pravix
