// Connects the window to the real dialogs: file choosers, font, class chooser,
// options, about, the splash screen and the start-up hint. Tests of the window
// alone leave this out and script the window's hooks instead.
#pragma once

namespace pravix {

class TCAM;

void InstallStandardDialogs(TCAM& cam);

}  // namespace pravix
