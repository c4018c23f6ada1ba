// The page "Characteristics": each sector's and the whole profile's characteristic
// values, and the jump of every derivative at every joint, the marked ones in red.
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
    QLabel* JointsCaption = nullptr;
    QTableWidget* Joints = nullptr;  // one row per joint

    // Fills both tables from the document's report; while the page is hidden it only
    // remembers to do so when it is next shown.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    TProfileDocument& Document;
    bool Stale = true;
};

}  // namespace pravix
