// "Profile settings": the machine's units the axes and figures are told in, the
// machine speed, and whether the profile is one cycle that must close.
#pragma once

#include <QDialog>
#include <optional>

#include "model/ProfileUnits.h"
#include "platform/Prompts.h"

class QCheckBox;
class QLineEdit;

namespace pravix {

class TProfileSettings : public QDialog {
    Q_OBJECT
public:
    // A profile without units starts with the cycle check ticked: a machine cycle
    // given in units is a cycle that should close.
    TProfileSettings(TPrompts& prompts, const TProfileUnits& units, QWidget* parent = nullptr);

    // The fields as units, or none after telling the user what is wrong (a number
    // that is none, a name that cannot be stored).
    std::optional<TProfileUnits> FieldUnits();

    QLineEdit* edtMaster = nullptr;
    QLineEdit* edtPerCycle = nullptr;
    QLineEdit* edtSlave = nullptr;
    QLineEdit* edtSpeed = nullptr;
    QCheckBox* chkCyclic = nullptr;
    QLineEdit* edtOffset = nullptr;
    TProfileUnits Units;  // what OK took

public slots:
    void accept() override;

private:
    TPrompts& Prompts;
    bool WasSet = false;
    bool CyclicTouched = false;
};

}  // namespace pravix
