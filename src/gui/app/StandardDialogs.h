// Connects the window to the real dialogs: file choosers, font, class chooser,
// options, about, the splash screen and the start-up hint. Tests of the window
// alone leave this out and script the window's hooks instead.
#pragma once

class QWidget;

namespace pravix {

class TPrompts;
struct TWindowHooks;

// The dialogs open over `window`, and the options and picture dialogs report
// through `prompts`.
void InstallStandardDialogs(TWindowHooks& hooks, QWidget& window, TPrompts& prompts);

// For a window that is its own hooks and has its prompts.
template <class TWindow>
void InstallStandardDialogs(TWindow& window) {
    InstallStandardDialogs(window, window, window.Prompts);
}

}  // namespace pravix
