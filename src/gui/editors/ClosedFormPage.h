// The page shared by the six closed-form laws: Move, Table, Cam and Cambox tabs.
// What differs between the laws (caption, the distance and percentage fields of the
// Move tab, a few wiring details) comes from a layout table, so the family is built
// once.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <deque>
#include <vector>

#include "editors/CurvePage.h"

namespace pravix {

// More table points than this are refused outright, not kept like other rejected
// values: every repaint samples the sector at each point and Apply writes each one
// into the listing, so a mistyped huge count would hang the window or exhaust memory.
constexpr std::int32_t MaxEditTableLength = 100000;

// What an edit checks after its value has been stored.
enum class TEditCheck {
    None,
    NotZero,  // the move distance
    TablePoints,
    LinkDistance,
    AxisSpeed,
    TotalPositive,  // base or excitation distance: their sum
    LeadIn,
    LeadOut,
    IdleIn,
    IdleOut,
};

// One field of the Move tab, top to bottom.
struct TMoveField {
    const char* Name;  // control name, e.g. "edtLeadIn"
    const char* Label;
    long double TSector::*Field;  // nullptr: the read-only total distance
    TEditCheck Check;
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

class TClosedFormPage : public TCurvePage {
    Q_OBJECT
public:
    TClosedFormPage(const TClosedFormLayout& layout, TCurveClass& law, TPrompts& prompts,
                    QWidget* parent = nullptr);

    void ShowSector() override;
    void FillAxisLists() override;
    void FinishEditing() override;

    const QString& Caption() const { return CaptionText; }

    QTabWidget* SinProfile = nullptr;
    QWidget* tsMove = nullptr;
    QWidget* tsTable = nullptr;
    QWidget* tsCam = nullptr;
    QWidget* tsCambox = nullptr;

    QLineEdit* edtDistance = nullptr;  // editable, or the read-only total of the speed laws
    QRadioButton* btnNoMove = nullptr;
    QRadioButton* btnCam = nullptr;
    QRadioButton* btnCambox = nullptr;
    QComboBox* cbMoveAxis = nullptr;

    QRadioButton* btnFixed = nullptr;
    QRadioButton* btnFormula = nullptr;
    QLineEdit* edtTablePoints = nullptr;

    QLineEdit* edtCamLinkDistance = nullptr;
    QLineEdit* edtCamAxisSpeed = nullptr;

    QLineEdit* edtCamboxLinkDistance = nullptr;
    QComboBox* cbLinkAxis = nullptr;
    QCheckBox* btnStartOptions = nullptr;
    QRadioButton* btnRegistration = nullptr;
    QRadioButton* btnPosition = nullptr;
    QLineEdit* edtStartPosition = nullptr;
    QCheckBox* btnRepeat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TEditKind { Real, Integer };
    struct TEditBinding {
        QLineEdit* Edit;
        TEditKind Kind;
        long double TSector::*Field;  // Real edits
        TEditCheck Check;
        QLineEdit* Twin;      // shows the same field on another tab
        QString HandledText;  // the text last stored from or shown in the edit
    };
    struct TAxisState {
        std::int32_t MoveType, MoveAxis, LinkAxis;
        QComboBox* List;
        bool operator==(const TAxisState&) const = default;
    };

    QWidget* BuildMoveTab(const TClosedFormLayout& layout);
    QWidget* BuildTableTab();
    QWidget* BuildCamTab();
    QWidget* BuildCamboxTab();
    QLineEdit* AddEdit(QWidget* parent, const char* name, TEditKind kind,
                       long double TSector::*field, TEditCheck check, bool onLeave = true);
    TEditBinding* BindingOf(QObject* edit);

    // The sector the controls show; nothing is written while the window points the
    // law at a sector this page has not shown.
    TSector* EditedSector() const;
    void RunEdit(TEditBinding& binding, bool checkUnchanged);
    std::string FailedCheck(TEditCheck check, const TSector& sector) const;
    void Complain(const std::string& message, QWidget* offender);
    void RunAxisCheck(QComboBox* list, bool onLeave);
    void SetMoveState(int moveType);
    void SetTitle(const QString& suffix);
    void ShowStartOptions(const TSector& sector);
    void ShowTotal(const TSector& sector);

    void MoveTypeSelected(int moveType);
    void StartOptionsClicked(bool checked);
    void StartRadioSelected(int linkOptions);

    QString CaptionText;
    TSector* ShownSector = nullptr;
    std::deque<TEditBinding> Bindings;  // deque: bindings are referred to by address
    QLabel* TotalLabel = nullptr;
    QLineEdit* TotalLabelRuns = nullptr;  // the edit a click on TotalLabel runs
    bool CheckAxisOnLeave = false;
    bool Handling = false;  // a handler is running: focus changes it makes are not "leaving"
    bool AxisWarned = false;
    TAxisState LastAxisWarning{};
};

}  // namespace pravix
