// "Export picture": which view, the picture's size and its file.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <functional>

#include "platform/Prompts.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pravix {

// A picture of one of the two views, as it is shown, at a size of its own.
struct TPictureRequest {
    enum TView { SectorView, CompleteProfile };
    TView View = SectorView;
    QSize Size;        // the picture's, in pixels
    QString FileName;  // ".svg" gives SVG, ".png" PNG
};

class TExportPicture : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxSide = 10000;

    // sectorSize and profileSize are the views' sizes on screen, offered as each
    // view's picture size until the user types another.
    TExportPicture(TPrompts& prompts, QSize sectorSize, QSize profileSize, QWidget* parent = nullptr);

    TPictureRequest Request;  // set before ShowModal, read after mrOk

    int ShowModal();

    // The file chooser behind "Browse..."; empty: cancelled.
    std::function<QString(const QString& preset)> ChooseFile;

    QRadioButton* rbSectorView = nullptr;
    QRadioButton* rbCompleteProfile = nullptr;
    QSpinBox* edtWidth = nullptr;
    QSpinBox* edtHeight = nullptr;
    QLineEdit* edtFileName = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void ViewChanged();
    void OKBtnClick();
    TPrompts& Prompts;
    QSize SectorSize, ProfileSize;
};

}  // namespace pravix
