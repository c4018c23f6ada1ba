/*
 * Shows the calculated characteristics of a profile in four read-only tables: values by sector,
 * segments of the piecewise sectors, jumps at the joints, and differences in the controller's run.
 * The constructor builds the tables empty and connects to the document's Applied signal. That
 * signal marks the page stale, and the tables are filled at once if the page is visible, otherwise
 * when it is next shown. Fill reads the first three tables from the document's report and leaves
 * the fourth to FillController, which works from the program text.
 */
#include "app/CharacteristicsPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/ControllerView.h"
#include "app/ProfileDocument.h"
#include "fileformat/HeaderFormat.h"

namespace pravix {

namespace {

// Indexed by derivative order, with position at 0. The loops for extremes start at 1, because for
// position the table gives start and end instead.
const char* const OrderTitles[DerivativeOrders] = {"Position", "Speed", "Acceleration", "Jerk"};

QString Number(long double v) { return QString::fromStdString(FigureText(v)); }

// A figure without a unit is returned bare, so no blank is left hanging after it.
QString WithUnit(long double v, const std::string& unit) {
    return unit.empty() ? Number(v) : Number(v) + " " + QString::fromStdString(unit);
}

// Per master unit, and per second after it where the machine speed is known: the
// figures check and json give for the same profile.
QString Figure(const TSectorCharacteristics& c, TDerivative order, long double v) {
    // The first figure is per master unit. Where the scale has per-second figures, the converted
    // value follows in brackets with the unit for the same order.
    QString text = WithUnit(v, OrderUnitText(c, order));
    if (c.Scale.HasPerSecond())
        text += " (" + WithUnit(c.Scale.PerSecondFigure(order, v), c.Scale.SecondUnit[Index(order)]) + ")";
    return text;
}

// Starts with no rows and one column for each heading. Cells can be neither edited, selected nor
// focused, so the page is for reading alone.
QTableWidget* NewTable(const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// The table owns the new item and deletes the one it replaces, so a refill also clears old colours
// and bold type. The row must already exist, which is why the callers set the row count first.
void Put(QTableWidget& table, int row, int column, const QString& text) {
    table.setItem(row, column, new QTableWidgetItem(text));
}

// Number 0 stands for the row of the whole profile, and Fill tests for the same value.
QString SectorName(const TSectorCharacteristics& c) {
    return c.Number == 0 ? QString("Profile") : QString::number(c.Number);
}

}  // namespace

// The document is kept by reference and must outlive the page.
TCharacteristicsPage::TCharacteristicsPage(TProfileDocument& document) : Document(document) {
    setObjectName("tsCharacteristics");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split);

    // Fill writes its cells by counting columns, so these headings and its order of Put calls must
    // match. With four orders there are 5 + 3 × 4 = 17 columns.
    QStringList values = {"Sector", "Class", "Span", "Start", "End"};
    for (int k = 1; k < DerivativeOrders; ++k)
        values << QString(OrderTitles[k]) + " min" << "at x" << QString(OrderTitles[k]) + " max"
               << "at x";
    auto* sectors = new QWidget(split);
    auto* sectorsLayout = new QVBoxLayout(sectors);
    sectorsLayout->setContentsMargins(0, 0, 0, 0);
    Values = NewTable(values, sectors);
    Values->setObjectName("Values");
    auto* segmentsCaption = new QLabel(
        "Segments of the piecewise sectors: Cv, Ca and Cj normalised to the segment, and its largest values",
        sectors);
    segmentsCaption->setWordWrap(true);
    QStringList segments = {"Sector", "Segment", "Law", "Cv", "Ca", "Cj"};
    // Two columns for each order above position, after the six fixed ones: 6 + 3 × 2 = 12 with
    // four orders.
    for (int k = 1; k < DerivativeOrders; ++k) segments << "|" + QString(OrderTitles[k]) + "| max" << "at x";
    Segments = NewTable(segments, sectors);
    Segments->setObjectName("Segments");
    sectorsLayout->addWidget(Values, 3);
    sectorsLayout->addWidget(segmentsCaption);
    sectorsLayout->addWidget(Segments, 2);

    auto* joints = new QWidget(split);
    auto* jointsLayout = new QVBoxLayout(joints);
    jointsLayout->setContentsMargins(0, 0, 0, 0);
    JointsCaption = new QLabel(joints);
    JointsCaption->setObjectName("JointsCaption");
    JointsCaption->setWordWrap(true);
    // Fill addresses these columns by number: the four orders at 2 to 5 and the unit at 6. A
    // column added here shifts those numbers.
    Joints = NewTable({"Joint", "x", "Position", "Speed", "Acceleration", "Jerk", "Unit"}, joints);
    Joints->setObjectName("Joints");
    ControllerCaption = new QLabel(
        "Controller's view: the program as it would be saved, run in doubles, against the exact law", joints);
    ControllerCaption->setObjectName("ControllerCaption");
    ControllerCaption->setWordWrap(true);
    Controller = NewTable({"Sector", "Largest difference", "at x", "Note"}, joints);
    Controller->setObjectName("Controller");
    jointsLayout->addWidget(JointsCaption);
    jointsLayout->addWidget(Joints, 3);
    jointsLayout->addWidget(ControllerCaption);
    jointsLayout->addWidget(Controller, 2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    connect(&Document, &TProfileDocument::Applied, this, [this] { Refresh(); });
}

// A hidden page is just marked, so several changes made while another tab is open cost one refill,
// not one each.
void TCharacteristicsPage::Refresh() {
    Stale = true;
    if (isVisible()) Fill();
}

void TCharacteristicsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Stale) Fill();
}

void TCharacteristicsPage::Fill() {
    Stale = false;
    const TProfileReport& r = Document.Report();
    // A copy, because the whole profile is appended as the last row and the report must not gain a
    // sector by it.
    std::vector<TSectorCharacteristics> rows = r.Sectors;
    rows.push_back(r.Whole);
    Values->setRowCount(static_cast<int>(rows.size()));
    const QBrush current(QColor(255, 255, 192));
    for (int row = 0; row < Values->rowCount(); ++row) {
        const TSectorCharacteristics& c = rows[row];
        int column = 0;
        Put(*Values, row, column++, SectorName(c));
        Put(*Values, row, column++, c.Number == 0 ? QString() : QString::fromStdString(ClassWordOf(c.ProfileClass)));
        Put(*Values, row, column++, WithUnit(c.Span, c.Scale.Axis));
        Put(*Values, row, column++, WithUnit(c.StartPosition, c.Scale.Unit[0]));
        Put(*Values, row, column++, WithUnit(c.EndPosition, c.Scale.Unit[0]));
        // Four cells for each order: minimum, its place, maximum, its place, just as the headings
        // run.
        for (int k = 1; k < DerivativeOrders; ++k) {
            const TExtremes& e = c.Extremes[k];
            Put(*Values, row, column++, Figure(c, DerivativeAt(k), e.Minimum));
            Put(*Values, row, column++, QString::fromStdString(ExtremeAtText(c, e.MinimumAt, e.MinimumSector)));
            Put(*Values, row, column++, Figure(c, DerivativeAt(k), e.Maximum));
            Put(*Values, row, column++, QString::fromStdString(ExtremeAtText(c, e.MaximumAt, e.MaximumSector)));
        }
        // The test for 0 keeps the whole-profile row from being marked as current should
        // CurrentNumber be 0 as well.
        const bool isCurrent = c.Number != 0 && c.Number == Document.Profile.Sectors.CurrentNumber;
        // Runs once the row is complete, since item() returns null for a cell that was never set.
        // The current sector gets a background and bold type, the whole-profile row bold type
        // alone.
        for (int col = 0; col < Values->columnCount(); ++col) {
            QTableWidgetItem* item = Values->item(row, col);
            if (isCurrent) item->setBackground(current);
            if (c.Number == 0 || isCurrent) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
        }
    }

    int segmentRows = 0;
    // Rows are counted over all sectors beforehand. Sectors with 0, 3 and 2 segments give 5 rows,
    // and segmentRow runs on from one sector to the next.
    for (const TSectorCharacteristics& c : r.Sectors) segmentRows += static_cast<int>(c.Segments.size());
    Segments->setRowCount(segmentRows);
    int segmentRow = 0;
    for (const TSectorCharacteristics& c : r.Sectors)
        for (const TSegmentCharacteristics& s : c.Segments) {
            int column = 0;
            Put(*Segments, segmentRow, column++, QString::number(c.Number));
            Put(*Segments, segmentRow, column++, QString::fromStdString(SegmentNameText(s)));
            Put(*Segments, segmentRow, column++, QString::fromStdString(s.Law));
            for (int k = 1; k < DerivativeOrders; ++k)
                Put(*Segments, segmentRow, column++,
                    QString::fromStdString(SegmentCharacteristicText(s, DerivativeAt(k))));
            // A second loop over the orders, because the headings put the three coefficients
            // together before the largest values.
            for (int k = 1; k < DerivativeOrders; ++k) {
                Put(*Segments, segmentRow, column++, Figure(c, DerivativeAt(k), s.Largest[k]));
                Put(*Segments, segmentRow, column++, Number(s.LargestAt[k]));
            }
            ++segmentRow;
        }

    QString caption = QString("Joints: a jump in red exceeds %1 of the profile's largest value of its order (")
                          .arg(Number(r.RelativeTolerance));
    // Appends each order's tolerance to the open bracket, with a comma before all but the first.
    // The bracket is closed when the text is set.
    for (int k = 0; k < DerivativeOrders; ++k)
        caption += QString(k ? ", " : "") + QString(OrderTitles[k]).toLower() + " " + Number(r.Tolerance[k]);
    JointsCaption->setText(caption + ")" + (r.Joints.empty() ? "; there are no joints." : ""));
    Joints->setRowCount(static_cast<int>(r.Joints.size()));
    for (int row = 0; row < Joints->rowCount(); ++row) {
        const TJointJump& j = r.Joints[row];
        Put(*Joints, row, 0, QString::fromStdString(JointName(j)) + (j.Cycle ? " (cycle)" : ""));
        // A negative Point means that the joint has no x to show, so the cell stays blank.
        Put(*Joints, row, 1, j.Point < 0 ? QString() : Number(j.X));
        bool marked = false;
        for (int k = 0; k < DerivativeOrders; ++k) {
            // The first sector's scale decides for the whole table whether jumps carry units. It
            // is read inside the loop, so a profile without joints doesn't get here.
            Put(*Joints, row, 2 + k, r.Sectors.front().Scale.Named
                                         ? WithUnit(j.Jump[k], JointOrderUnitText(r, j, DerivativeAt(k)))
                                         : Number(j.Jump[k]));
            if (j.Marked[k]) {
                marked = true;
                // Must follow the Put above, which creates the item being coloured. One marked
                // order also turns the joint's name red after the loop.
                Joints->item(row, 2 + k)->setForeground(Qt::red);
            }
        }
        Put(*Joints, row, 6, QString::fromStdString(JointUnitText(r, j)));
        if (marked) Joints->item(row, 0)->setForeground(Qt::red);
    }
    FillController();
}

// Compares the program as text with the exact law. SectionText can change the profile's cut lines
// as it writes, so they are copied first and put back afterwards.
void TCharacteristicsPage::FillController() {
    TProfile& profile = Document.Profile;
    // Writing the section for the emulator is no save: the cut lines the last save
    // noted stay as they were.
    const auto cutLines = profile.CutLines;
    std::vector<TControllerStray> strays;
    try {
        // If writing or running the text throws, this assignment doesn't happen and strays stays
        // empty. The handler then adds one row with the reason as its note, so the user sees why
        // there are no figures.
        strays = ControllerStraysOfText(profile.Laws, profile.Sectors, profile.SectionText());
    } catch (const std::exception& e) {
        TControllerStray s;
        s.Note = std::string("the program is not written: ") + e.what();
        strays.push_back(s);
    }
    // Placed after the handler so that it is reached both on success and after a caught exception.
    profile.CutLines = cutLines;
    Controller->setRowCount(static_cast<int>(strays.size()));
    for (int row = 0; row < Controller->rowCount(); ++row) {
        const TControllerStray& s = strays[static_cast<std::size_t>(row)];
        // Blank cells mean there is nothing to state: no sector number, or no comparison made, in
        // which case a 0 would read as perfect agreement.
        Put(*Controller, row, 0, s.Number ? QString::number(s.Number) : QString());
        Put(*Controller, row, 1, s.Compared ? Number(s.Largest) : QString());
        Put(*Controller, row, 2, s.Compared ? Number(s.LargestX) : QString());
        Put(*Controller, row, 3, QString::fromStdString(s.Note));
        // More than one unit of the table's last digit is more than rounding.
        if (StraysMore(s, 1e-4L))
            for (int col = 0; col < Controller->columnCount(); ++col) Controller->item(row, col)->setForeground(Qt::red);
    }
}

}  // namespace pravix
