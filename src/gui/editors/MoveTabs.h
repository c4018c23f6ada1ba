// What every curve page shares: the move type with its axis list, the table length
// and (where the class offers it) the choice of fixed values or a formula, the Cam
// and Cambox tabs, and the one way a page's edit fields store what the user typed
// into the sector and check it. A page lays its own tabs out around these rows.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>
#include <QString>
#include <deque>
#include <string>

#include "curves/SectorChecks.h"
#include "editors/CurvePage.h"

class QFormLayout;
class QTabWidget;

namespace pravix {

struct TMoveTabsOptions {
    const char* Caption;            // summary title and caption of every message
    bool CheckAxisOnLeave = false;  // the axis lists check when left, not only on change
    // Leaving a field as it was shown still checks the value the sector holds.
    bool CheckUnchanged = false;
};

// How an edit's text becomes a sector field.
enum class TEditKind {
    Real,         // a decimal number; other text is refused with "Invalid character"
    TableLength,  // a whole number up to MaxEditTableLength
    GridText,     // read leniently as a grid cell; the text itself is kept as well
};

// The shared controls by their names on the form. The pages inherit the names too,
// as pointers to the same controls.
struct TMoveControls {
    QRadioButton* btnNoMove = nullptr;
    QRadioButton* btnCam = nullptr;
    QRadioButton* btnCambox = nullptr;
    QRadioButton* btnMovePoly = nullptr;  // hidden; only a file gives move type 3
    QComboBox* cbMoveAxis = nullptr;

    QRadioButton* btnFixed = nullptr;
    QRadioButton* btnFormula = nullptr;
    QLineEdit* edtTablePoints = nullptr;

    QWidget* tsCam = nullptr;
    QLineEdit* edtCamLinkDistance = nullptr;
    QLineEdit* edtCamAxisSpeed = nullptr;

    QWidget* tsCambox = nullptr;
    QLineEdit* edtCamboxLinkDistance = nullptr;
    QComboBox* cbLinkAxis = nullptr;
    QCheckBox* btnStartOptions = nullptr;
    QRadioButton* btnRegistration = nullptr;
    QRadioButton* btnPosition = nullptr;
    QLineEdit* edtStartPosition = nullptr;
    QCheckBox* btnRepeat = nullptr;
};

class TMoveTabs : public QObject, public TMoveControls {
    Q_OBJECT
public:
    TMoveTabs(const TMoveTabsOptions& options, TCurvePage& page);

    // Rows added to a form on a tab the page builds, in the order the page calls them.
    void AddMoveTypeRows(QFormLayout* form, bool withMovePoly);
    void AddMoveAxisRow(QFormLayout* form);
    void AddOutputRows(QFormLayout* form);
    void AddTablePointsRow(QFormLayout* form);
    // The Cam and Cambox tabs, appended to the page's tab widget; the move type
    // shows and hides them.
    void AddCamTabs(QTabWidget* tabs);

    // An edit that stores into `field` when the user leaves it (or, with
    // onLeave false, on every change the user makes) and then runs `check`.
    // GridText edits also keep the text in `keptText`, which they show.
    QLineEdit* AddEdit(QWidget* parent, const char* name, TEditKind kind,
                       long double TSector::*field, TSectorCheck check, bool onLeave = true,
                       std::string* keptText = nullptr);

    // Copies the sector into every control without running a handler, writes the
    // title and sets Law.Shown.
    void ShowSector();
    void FillAxisLists();
    // Runs the focused edit as if the user had left it.
    void FinishEditing();
    // Runs an edit's handler; checkUnchanged checks even a field left as shown.
    void RunEdit(QLineEdit* edit, bool checkUnchanged);

    // The sector the controls show; nothing is written while the window points the
    // law at a sector this page has not shown.
    TSector* EditedSector() const;
    // A handler is running: focus changes it makes are not the user leaving a field.
    bool Handling() const { return IsHandling; }
    const QString& Caption() const { return CaptionText; }

signals:
    // An edit's value was stored (or left as shown) and passed its check.
    void Passed(TSectorCheck check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TEditBinding {
        QLineEdit* Edit;
        TEditKind Kind;
        long double TSector::*Field;  // Real and GridText edits
        TSectorCheck Check;
        std::string* KeptText;  // GridText edits
        QLineEdit* Twin;        // shows the same field on another tab
        QString HandledText;    // the text last stored from or shown in the edit
    };
    struct TAxisState {
        std::int32_t MoveType, MoveAxis, LinkAxis;
        QComboBox* List;
        bool operator==(const TAxisState&) const = default;
    };

    TEditBinding* BindingOf(QObject* edit);
    QComboBox* AddAxisList(QWidget* parent, const char* name, std::int32_t TSector::*field);
    bool StoreEdit(TEditBinding& binding, TSector& sector);
    void Complain(const std::string& message, QWidget* offender);
    void RunAxisCheck(QComboBox* list, bool onLeave);
    void SetMoveState(int moveType);
    void SetTitle(const QString& suffix);
    void ShowStartOptions(const TSector& sector);
    void MoveTypeSelected(int moveType);
    void StartOptionsClicked(bool checked);
    void StartRadioSelected(int linkOptions);

    TCurvePage& Page;
    QString CaptionText;
    TMoveTabsOptions Options;
    QTabWidget* Tabs = nullptr;
    TSector* ShownSector = nullptr;
    std::deque<TEditBinding> Bindings;  // deque: bindings are referred to by address
    bool IsHandling = false;
    bool AxisWarned = false;
    TAxisState LastAxisWarning{};
};

}  // namespace pravix
