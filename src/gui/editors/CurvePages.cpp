#include "editors/CurvePages.h"

namespace pravix {

namespace {

// Stand-in until the class pages exist.
class TBlankPage : public TCurvePage {
public:
    using TCurvePage::TCurvePage;
    void ShowSector() override {
        if (SummaryPanel) SummaryPanel->setText(Law.ChooserCaption());
        Law.Shown = true;
    }
    void FillAxisLists() override {}
};

}  // namespace

TCurvePage* CreateCurvePage(int, TCurveClass& law, TPrompts& prompts, QWidget* parent) {
    return new TBlankPage(law, prompts, parent);
}

}  // namespace pravix
