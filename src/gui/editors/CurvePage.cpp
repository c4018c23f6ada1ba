#include "editors/CurvePage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace pravix {

namespace {

// An edit stores its value in the page's own handler of the focus leaving it, which
// runs after any filter installed later: the report waits until that is done.
class TLeaveWatch : public QObject {
public:
    explicit TLeaveWatch(TCurvePage* page) : QObject(page), Page(page) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && Page) ReportLater(Page);
        return QObject::eventFilter(watched, event);
    }

    static void ReportLater(TCurvePage* page) {
        QMetaObject::invokeMethod(page, [page] { emit page->Edited({}); }, Qt::QueuedConnection);
    }

    TCurvePage* Page;  // none once the page is going
};

}  // namespace

TCurvePage::~TCurvePage() {
    // The controls go with the QWidget base, once this is no longer a page: what
    // they would still report on the way (a focus leaving, a cell edit closing)
    // must reach neither this page nor the window listening to it.
    disconnect(this, &TCurvePage::Edited, nullptr, nullptr);
    disconnect(this, &TCurvePage::RepaintRequested, nullptr, nullptr);
    disconnect(this, &TCurvePage::ClipboardActiveChanged, nullptr, nullptr);
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    if (LeaveWatch) static_cast<TLeaveWatch*>(LeaveWatch)->Page = nullptr;
}

void TCurvePage::WatchUserEdits() {
    // `clicked` and `activated` come from the user only, after the page's handlers
    // of the same press have run.
    for (auto* button : findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, [this] { emit Edited({}); });
    for (auto* list : findChildren<QComboBox*>())
        connect(list, &QComboBox::activated, this, [this] { emit Edited({}); });
    auto* watch = new TLeaveWatch(this);
    LeaveWatch = watch;
    for (auto* edit : findChildren<QLineEdit*>()) {
        if (edit->isReadOnly()) continue;
        edit->installEventFilter(watch);
        connect(edit, &QLineEdit::returnPressed, this, [this] { TLeaveWatch::ReportLater(this); });
    }
}

}  // namespace pravix
