// The page "Characteristics": each sector's and the whole profile's characteristic
// values, the jump of every derivative at every joint, the marked ones in red, and
// the controller's view: how far the table the written program makes the
// controller hold strays from the exact law.
#pragma once

#include <QWidget>

class QLabel;
class QTableWidget;

namespace pravix {

class TProfileDocument;

class TCharacteristicsPage : public QWidget {
    Q_OBJECT
public:
    explicit TCharacteristicsPage(TProfileDocument& document);

    QTableWidget* Values = nullptr;  // one row per sector, then the whole profile
    QTableWidget* Segments = nullptr;  // one row per segment of every piecewise sector
    QLabel* JointsCaption = nullptr;
    QTableWidget* Joints = nullptr;  // one row per joint
    QLabel* ControllerCaption = nullptr;
    QTableWidget* Controller = nullptr;  // one row per sector

    // Fills both tables from the document's report; while the page is hidden it only
    // remembers to do so when it is next shown.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void FillController();
    TProfileDocument& Document;
    bool Stale = true;
};

}  // namespace pravix
