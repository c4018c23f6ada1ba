#include "editors/CurvePages.h"

#include "editors/ClosedFormPages.h"
#include "model/Sector.h"

namespace pravix {

namespace {

// Stand-in until the piecewise page exists.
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

TCurvePage* CreateCurvePage(int classIndex, TCurveClass& law, TPrompts& prompts, QWidget* parent) {
    switch (classIndex) {
        case pcSin: return new TSinCurvePage(law, prompts, parent);
        case pcSinSpeed: return new TSinSpeedCurvePage(law, prompts, parent);
        case pcSinConst: return new TSinConstCurvePage(law, prompts, parent);
        case pcOffsetSin: return new TOffsetSinCurvePage(law, prompts, parent);
        case pcOffsetSinSpeed: return new TOffsetSinSpeedCurvePage(law, prompts, parent);
        case pcOffsetSinSpeedConst: return new TOffsetSinSpeedConstPage(law, prompts, parent);
        default: return new TBlankPage(law, prompts, parent);
    }
}

}  // namespace pravix
