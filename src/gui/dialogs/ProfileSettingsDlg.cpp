/*
 * Lets the user edit a profile's units, cycle speed and cyclic flag. The constructor copies the
 * given units into the fields. On OK, accept calls FieldUnits, which reads the fields into a fresh
 * TProfileUnits, checks it and returns nothing on a fault. Only a result that passes replaces
 * Units and closes the dialog, so after Cancel or a refused OK Units keeps what it held before.
 */
#include "dialogs/ProfileSettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/FormFont.h"
#include "text/Conversion.h"
#include "text/FormatGeneral.h"

namespace pravix {

namespace {

const char* const Caption = "Profile settings";

// Zero becomes an empty field; FieldUnits in turn skips an empty text and leaves that member at
// its default.
QString Number(long double v) { return v == 0 ? QString() : QString::fromStdString(FormatGeneral(v, 15, 0)); }

}  // namespace

TProfileSettings::TProfileSettings(TPrompts& prompts, const TProfileUnits& units, QWidget* parent)
    : QDialog(parent), Units(units), Prompts(prompts), WasSet(units.Set()) {
    setWindowTitle(Caption);
    UseFormFont(*this);
    auto* form = new QFormLayout;
    auto field = [&](const char* name, const QString& text, const char* tip) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setToolTip(tip);
        return edit;
    };
    edtMaster = field("edtMaster", QString::fromStdString(units.Master), "The master's unit, such as \u00b0 or mm");
    edtPerCycle = field("edtPerCycle", Number(units.PerCycle),
                        "The master's travel in one cycle (360 for degrees); empty: the table "
                        "points are not told in master units");
    edtSlave = field("edtSlave", QString::fromStdString(units.Slave), "The unit of the table values, such as mm");
    edtSpeed = field("edtSpeed", Number(units.CyclesPerMinute),
                     "Cycles per minute; with it the figures are also told per second");
    chkCyclic = new QCheckBox("The last sector runs on into the first", this);
    chkCyclic->setObjectName("chkCyclic");
    chkCyclic->setChecked(units.Set() ? units.Cyclic : true);
    // Connected after setChecked above, so the preset tick does not count as the user's own. A
    // later toggle sets the flag for good, even if the box is toggled back.
    connect(chkCyclic, &QCheckBox::toggled, this, [this] { CyclicTouched = true; });
    edtOffset = field("edtOffset", Number(units.OffsetPerCycle),
                      "How far the slave moves on in one cycle (an indexing drive); empty: it returns");
    form->addRow("Master unit:", edtMaster);
    form->addRow("Master per cycle:", edtPerCycle);
    form->addRow("Slave unit:", edtSlave);
    form->addRow("Cycles per minute:", edtSpeed);
    form->addRow("Cyclic:", chkCyclic);
    form->addRow("Offset per cycle:", edtOffset);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TProfileSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::optional<TProfileUnits> TProfileSettings::FieldUnits() {
    TProfileUnits u;
    u.Master = edtMaster->text().toStdString();
    u.Slave = edtSlave->text().toStdString();
    u.Cyclic = chkCyclic->isChecked();
    struct TNumberField {
        QLineEdit* Edit;
        long double* Value;
        const char* Name;
    };
    // The first text that is no number ends the loop: its field gets the focus and the fields
    // after it are not read. Surrounding blanks are trimmed, so a field of spaces counts as empty.
    for (const TNumberField& f : {TNumberField{edtPerCycle, &u.PerCycle, "Master per cycle"},
                                  TNumberField{edtSpeed, &u.CyclesPerMinute, "Cycles per minute"},
                                  TNumberField{edtOffset, &u.OffsetPerCycle, "Offset per cycle"}}) {
        const std::string text = f.Edit->text().trimmed().toStdString();
        if (!text.empty() && !TryStrToReal(text, *f.Value)) {
            Prompts.ShowError(std::string(f.Name) + ": '" + text + "' is not a number.", Caption);
            f.Edit->setFocus();
            return std::nullopt;
        }
    }
    // The tick offered to a profile without units counts once units are given, or
    // when the user set it; OK on an untouched dialog changes nothing.
    if (!WasSet && !CyclicTouched) {
        // The copy has Cyclic cleared so that the preset tick cannot by itself influence Set().
        // With all fields left empty and the box untouched, u.Cyclic starts true from the preset;
        // if the copy then reports nothing set, it goes back to false.
        TProfileUnits bare = u;
        bare.Cyclic = false;
        if (!bare.Set()) u.Cyclic = false;
    }
    // Checked after the tick is settled, so the units judged are exactly those returned.
    if (const std::string fault = ProfileUnitsFault(u); !fault.empty()) {
        Prompts.ShowError(fault, Caption);
        return std::nullopt;
    }
    return u;
}

void TProfileSettings::accept() {
    const auto units = FieldUnits();
    // Returning without QDialog::accept keeps the dialog open with the typed texts in place.
    if (!units) return;
    Units = *units;
    QDialog::accept();
}

}  // namespace pravix
