// The File menu's exports: every table point with its exact derivatives as CSV,
// and either view as a PNG or SVG picture. Each file is written whole or not at all.
#pragma once

namespace pravix {

class TCAM;

// Both ask through the window's hooks and report a failure through its prompts;
// false when cancelled or failed.
bool ExportSamples(TCAM& window);
bool ExportPicture(TCAM& window);

}  // namespace pravix
