#include "editors/CurvePages.h"

#include <QKeyEvent>
#include <QTabWidget>

#include "editors/ClosedFormPages.h"
#include "editors/PiecewiseCurvePage.h"
#include "model/Sector.h"
#include "piecewise/PiecewiseCurve.h"

namespace pravix {

namespace {

// A tab widget's own Ctrl+Tab steps to every enabled tab, the hidden ones too; the
// pages hide the Cam and Cambox tabs of a move type that is not chosen, and
// those must stay out of sight.
class TVisibleTabStepper : public QObject {
public:
    explicit TVisibleTabStepper(QTabWidget& tabs) : QObject(&tabs), Tabs(tabs) {
        tabs.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::ControlModifier) ||
            (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
            return false;
        const int step =
            key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        const int count = Tabs.count();
        for (int i = 1, index = Tabs.currentIndex(); i < count; ++i) {
            index = (index + step + count) % count;
            if (Tabs.isTabVisible(index) && Tabs.isTabEnabled(index)) {
                Tabs.setCurrentIndex(index);
                break;
            }
        }
        return true;
    }

private:
    QTabWidget& Tabs;
};

TCurvePage* CreatePage(int classIndex, TCurveClass& law, TPrompts& prompts, QWidget* parent) {
    // A class number out of range gets the sine page, as it gets the sine law.
    switch (ClassIndexOf(classIndex)) {
        default:
        case pcSin: return new TSinCurvePage(law, prompts, parent);
        case pcSinSpeed: return new TSinSpeedCurvePage(law, prompts, parent);
        case pcSinConst: return new TSinConstCurvePage(law, prompts, parent);
        case pcOffsetSin: return new TOffsetSinCurvePage(law, prompts, parent);
        case pcOffsetSinSpeed: return new TOffsetSinSpeedCurvePage(law, prompts, parent);
        case pcOffsetSinSpeedConst: return new TOffsetSinSpeedConstPage(law, prompts, parent);
        case pcPiecewise: {
            auto& piecewise = dynamic_cast<TPiecewiseCurve&>(law);
            // The X-order message of Apply belongs to the page's user.
            if (piecewise.Prompts == nullptr) piecewise.Prompts = &prompts;
            return new TPiecewiseCurvePage(law, piecewise.Grid, prompts, parent);
        }
    }
}

}  // namespace

TCurvePage* CreateCurvePage(int classIndex, TCurveClass& law, TPrompts& prompts, QWidget* parent) {
    TCurvePage* page = CreatePage(classIndex, law, prompts, parent);
    for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) new TVisibleTabStepper(*tabs);
    return page;
}

}  // namespace pravix
