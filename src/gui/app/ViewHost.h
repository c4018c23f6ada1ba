// What the window's views and their helpers share with the window that holds them:
// which derivative the views plot, how each view is zoomed, and the few commands
// they hand back to the window because they go through its pages.
#pragma once

#include "model/Derivative.h"
#include "views/ViewNavigation.h"

namespace pravix {

class TCurvePage;

// The tabs over the sector view, in their order; both views plot the derivative
// of the chosen tab.
enum class TViewTab { Position, Speed, Acceleration, Jerk };

// The derivative a tab plots; the tabs stand in the derivatives' order.
constexpr TDerivative OrderOf(TViewTab tab) { return DerivativeAt(static_cast<int>(tab)); }
constexpr int TabIndexOf(TViewTab tab) { return static_cast<int>(tab); }
// A tab bar's index; an index off the bar is none of the tabs.
constexpr bool IsViewTab(int index) { return index >= 0 && index <= TabIndexOf(TViewTab::Jerk); }
constexpr TViewTab ViewTabAt(int index) { return static_cast<TViewTab>(index); }

struct TViewState {
    TViewTab Tab = TViewTab::Speed;
    // The zoom, shift and Alt-drag of the sector view and of the complete profile.
    TViewZoom SectorZoom;
    TViewZoom ProfileZoom;
};

class TViewHost {
public:
    // The page of the class shown, which may not be the current sector's for a moment.
    virtual TCurvePage* VisiblePage() const = 0;
    // Stores a value typed into the page but not yet left, as a step of its own.
    virtual void FinishEditing() = 0;
    // After another sector became current: its page, the views and the status bar
    // show it, and it is applied.
    virtual void ShowCurrentSector() = 0;
    // After a view moved: the status bar and the sector view follow.
    virtual void RefreshSectorView() = 0;
    // Applies the current sector and lists the profile, as the Apply button does.
    virtual void btnApplyClick() = 0;

protected:
    ~TViewHost() = default;
};

}  // namespace pravix
