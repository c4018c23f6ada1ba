// Connects the window to the real dialogs: file choosers, font, class chooser,
// options, about, splash and hint. Tests leave this out and script the hooks.
#pragma once

namespace pravix {

class TCAM;

void InstallStandardDialogs(TCAM& cam);

}  // namespace pravix
