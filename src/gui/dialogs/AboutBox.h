// "About": the product name and version from the program's own version table.
// Shown without waiting; it frees itself when closed.
#pragma once

#include <QDialog>

#include "dialogs/VersionInfo.h"

class QLabel;
class QPushButton;

namespace pravix {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr, const TVersionInfo& version = ProgramVersion());

    QLabel* Image1 = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();

private:
    void FormCreate(const TVersionInfo& version);
};

}  // namespace pravix
