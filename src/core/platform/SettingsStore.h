// The user's settings as the program keeps them between runs: a few named 32-bit
// integers and strings. The window stores them with QSettings; tests and the command
// line use the in-memory store.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace pravix {

class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;
    // The value, or nothing when it is missing or not a 32-bit integer.
    virtual std::optional<std::int32_t> ReadInteger(const std::string& name) = 0;
    virtual void WriteInteger(const std::string& name, std::int32_t value) = 0;
    // The value, or nothing when it is missing.
    virtual std::optional<std::string> ReadString(const std::string& name) = 0;
    virtual void WriteString(const std::string& name, const std::string& value) = 0;

    // An integer used as a flag: non-zero is true; missing or unreadable gives
    // `fallback`. Flags are written as 1 or 0.
    bool ReadFlag(const std::string& name, bool fallback) {
        const auto v = ReadInteger(name);
        return v ? *v != 0 : fallback;
    }
    void WriteFlag(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
};

// Settings that live as long as the object; unreadable entries can be planted
// through Texts to mimic a damaged store.
class TMemorySettingsStore : public TSettingsStore {
public:
    std::map<std::string, std::int32_t> Integers;
    std::map<std::string, std::string> Texts;

    std::optional<std::int32_t> ReadInteger(const std::string& name) override {
        const auto it = Integers.find(name);
        if (it == Integers.end()) return std::nullopt;
        return it->second;
    }
    void WriteInteger(const std::string& name, std::int32_t value) override {
        Texts.erase(name);
        Integers[name] = value;
    }
    std::optional<std::string> ReadString(const std::string& name) override {
        const auto it = Texts.find(name);
        if (it == Texts.end()) return std::nullopt;
        return it->second;
    }
    void WriteString(const std::string& name, const std::string& value) override {
        Integers.erase(name);
        Texts[name] = value;
    }
};

// The names of the settings and what a first start assumes.
namespace settings {
inline constexpr const char* SplashScreen = "SplashScreen";
inline constexpr const char* Hint = "Hint";
inline constexpr const char* CompleteProgramList = "CompleteProgramList";
inline constexpr const char* HelpViewer = "HelpViewer";
inline constexpr bool SplashScreenDefault = true;
inline constexpr bool HintDefault = true;
inline constexpr bool CompleteProgramListDefault = false;
}  // namespace settings

}  // namespace pravix
