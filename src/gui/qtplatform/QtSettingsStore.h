// The settings kept between runs, stored with QSettings under the organisation
// "VexaDizeve" and the application "Pravix".
#pragma once

#include <QSettings>

#include "platform/SettingsStore.h"

namespace pravix {

class TQtSettingsStore : public TSettingsStore {
public:
    TQtSettingsStore();
    std::optional<std::int32_t> ReadInteger(const std::string& name) override;
    void WriteInteger(const std::string& name, std::int32_t value) override;
    std::optional<std::string> ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& value) override;

private:
    QSettings Settings;
};

}  // namespace pravix
