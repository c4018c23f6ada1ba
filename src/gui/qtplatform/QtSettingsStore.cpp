/*
 * Reads and writes single named values through QSettings in the user's own scope. Each write is
 * followed by a sync, so the value goes to permanent storage at once and does not wait for the
 * event loop or the destructor. A name that is not stored reads as no value, which leaves the
 * default to the caller.
 */
#include "qtplatform/QtSettingsStore.h"

#include <limits>

namespace pravix {

TQtSettingsStore::TQtSettingsStore()
    : Settings(QSettings::NativeFormat, QSettings::UserScope, "VexaDizeve", "Pravix") {}

std::optional<std::int32_t> TQtSettingsStore::ReadInteger(const std::string& name) {
    const QVariant v = Settings.value(QString::fromStdString(name));
    if (!v.isValid()) return std::nullopt;
    // A hand-edited file may hold anything; only a plain integer within 32 bits counts.
    bool ok = false;
    // Parsed in 64 bits so that 3000000000 is read whole and then refused by the range test, not
    // cut to fit.
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(n);
}

void TQtSettingsStore::WriteInteger(const std::string& name, std::int32_t value) {
    Settings.setValue(QString::fromStdString(name), value);
    Settings.sync();
}

std::optional<std::string> TQtSettingsStore::ReadString(const std::string& name) {
    const QVariant v = Settings.value(QString::fromStdString(name));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void TQtSettingsStore::WriteString(const std::string& name, const std::string& value) {
    Settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
    Settings.sync();
}

}  // namespace pravix
