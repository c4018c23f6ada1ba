/*
 * Turns edit text into numbers and back: the readers pass the text as UTF-8 to the shared
 * conversions and return their verdict, while the writer formats with the locale's decimal point.
 */
#include "editors/EditNumber.h"

#include <QLocale>
#include <string>

#include "text/FormatGeneral.h"
#include "text/Conversion.h"

namespace pravix {

namespace {

// The regional separator when it is one character other than ".", else empty.
QString RegionalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == u"." ? QString() : point;
}

}  // namespace

bool ReadEditReal(const QString& text, long double& value) {
    const std::string separator = RegionalSeparator().toStdString();
    return ReadReal(text.toStdString(), TNumberGrammar{separator, false}, value);
}

bool ReadEditInteger(const QString& text, std::int32_t& value) {
    return TryStrToInteger(text.toStdString(), value);
}

QString EditText(long double value) {
    const QString point = QLocale().decimalPoint();
    // The formatter takes one char, so a separator that is longer or outside ASCII falls back to
    // ".".
    const char separator =
        point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
    return QString::fromStdString(FormatGeneral(value, 15, 3, separator));
}

}  // namespace pravix
