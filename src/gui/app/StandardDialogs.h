// Connects the window to the real dialogs: file choosers, font, class chooser,
// options and about. Tests leave this out and script the window's hooks instead.
#pragma once

namespace pravix {

class TCAM;

void InstallStandardDialogs(TCAM& cam);

}  // namespace pravix
