// "Curve class": the modal chooser in which the user picks the motion law of the
// current sector from the pictures of all seven laws.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>

#include "model/Sector.h"

class QFrame;
class QListWidget;
class QPushButton;
class QTabBar;

namespace pravix {

class TProfileClass : public QDialog {
    Q_OBJECT
public:
    explicit TProfileClass(QWidget* parent = nullptr);

    // Set by the caller before ShowModal and read afterwards.
    std::int32_t ClassIndex = 0;
    std::int32_t PictureTab = 0;  // 0 position, 1 speed; the caller's ProfileView

    // Presets selection and tab from ClassIndex and PictureTab, runs the dialog and
    // writes both back. mrYes for OK, Enter or a double-click; mrCancel otherwise.
    int ShowModal();

    QTabBar* TabControl1 = nullptr;
    QFrame* TabPage = nullptr;
    QListWidget* ListView1 = nullptr;
    QPushButton* Button2 = nullptr;  // "&OK"
    QPushButton* Button1 = nullptr;  // "&Cancel"
    // For class i, picture 2i is its position curve, 2i + 1 its speed curve.
    std::array<QPixmap, 2 * ProfileClassCount> ImageList1;

    void TabControl1Change();
    void ListView1DblClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void ShowPictures(int tab);
    // The tab whose pictures were shown on opening; PictureTab is only written
    // back when the user picked another one.
    int OpeningTab = 0;
};

}  // namespace pravix
