// The listing control: the generated program shown read-only in a fixed-pitch font.
// The writers append lines through TListing; the text reaches the screen in one go
// when the window syncs it, so listing a long profile stays fast.
#pragma once

#include <QPlainTextEdit>

#include "text/Listing.h"

namespace pravix {

class TProgramListing : public QPlainTextEdit, public TListing {
    Q_OBJECT
public:
    explicit TProgramListing(QWidget* parent = nullptr);

    void Add(std::string line) override;
    void Clear() override;
    void CaretToStart() override;
    // Puts the lines appended since the last sync on the screen.
    void Sync();
    // "Courier New" where it is installed, else the system's fixed-pitch font.
    static QFont ListingFont();

signals:
    void FocusChanged(bool hasFocus);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool Pending = false;
    bool CaretPending = false;
};

}  // namespace pravix
