#include "editors/EditNumber.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>

#include "curves/FormatGeneral.h"

namespace pravix {

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString Trimmed(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.mid(b, e - b);
}

// The regional separator when it is one character other than ".", else empty.
QString RegionalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == u"." ? QString() : point;
}

}  // namespace

bool ReadEditReal(const QString& text, long double& value) {
    QString s = Trimmed(text);
    const QString regional = RegionalSeparator();

    // The shape is checked here and the conversion left to from_chars, which reads
    // "." whatever locale the process runs in.
    std::string plain;
    plain.reserve(static_cast<std::size_t>(s.size()));
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        plain += static_cast<char>(s[i++].unicode());
    int mantissaDigits = 0;
    bool separatorSeen = false;
    while (i < s.size()) {
        if (IsDigit(s[i])) {
            plain += static_cast<char>(s[i++].unicode());
            ++mantissaDigits;
        } else if (!separatorSeen && s[i] == u'.') {
            plain += '.';
            ++i;
            separatorSeen = true;
        } else if (!separatorSeen && !regional.isEmpty() && s.mid(i, regional.size()) == regional) {
            plain += '.';
            i += regional.size();
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            plain += static_cast<char>(s[i++].unicode());
        int exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            plain += static_cast<char>(s[i++].unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    if (i != s.size()) return false;

    // from_chars takes no leading "+".
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    if (*first == '+') ++first;
    long double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ReadEditInteger(const QString& text, std::int32_t& value) {
    const QString s = Trimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + (s[i].unicode() - u'0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

QString EditText(long double value) {
    const QString point = QLocale().decimalPoint();
    const char separator =
        point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
    return QString::fromStdString(FormatGeneral(value, 4, 3, separator));
}

}  // namespace pravix
