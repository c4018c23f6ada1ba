// The page shared by the six closed-form laws: Move, Table, Cam and Cambox tabs.
// What differs between the laws (caption, the distance and percentage fields of the
// Move tab, a few wiring details) comes from a layout table, so the family is built
// once; the move type, table and Cam and Cambox controls are the shared move tabs.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <vector>

#include "editors/CurvePage.h"
#include "editors/MoveTabs.h"

namespace pravix {

// One field of the Move tab, top to bottom.
struct TMoveField {
    const char* Name;  // control name, e.g. "edtLeadIn"
    const char* Label;
    long double TSector::*Field;  // nullptr: the read-only total distance
    TSectorCheck Check;
};

struct TClosedFormLayout {
    const char* Caption;  // summary title and caption of every message
    const char* PageControlName;
    std::vector<TMoveField> MoveFields;
    bool CheckAxisOnLeave = false;             // the lists check when left, not only on change
    bool OpenOnTable = false;                  // first shown with the "Table" tab in front
    const char* CheckOnEveryChange = nullptr;  // this edit checks each change instead of on leaving
    bool TotalLabelRunsBase = false;           // a click on the total's label runs the base edit
};

class TClosedFormPage : public TCurvePage, public TMoveControls {
    Q_OBJECT
public:
    TClosedFormPage(const TClosedFormLayout& layout, TCurveClass& law, TPrompts& prompts,
                    QWidget* parent = nullptr);

    void ShowSector() override;
    void FillAxisLists() override;
    void FinishEditing() override;

    const QString& Caption() const { return Tabs->Caption(); }

    TMoveTabs* Tabs = nullptr;  // the controls of every tab but the class's own fields
    QTabWidget* SinProfile = nullptr;
    QWidget* tsMove = nullptr;
    QWidget* tsTable = nullptr;
    QLineEdit* edtDistance = nullptr;  // editable, or the read-only total of the speed laws

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildMoveTab(const TClosedFormLayout& layout);
    QWidget* BuildTableTab();
    void ShowTotal(const TSector& sector);

    QLabel* TotalLabel = nullptr;
    QLineEdit* TotalLabelRuns = nullptr;  // the edit a click on TotalLabel runs
};

}  // namespace pravix
