#pragma once
// Makes the settings store refuse the writes of one application while it lives: the application's
// key is made anew as a volatile key, under which the registry creates no lasting section. Whatever
// the application had stored is gone; the key is removed again at the end.
#include <string>

#include <windows.h>

#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/UniqueHandle.h"

class RefusedSettings {
public:
    explicit RefusedSettings(std::string app) : app_(std::move(app)) {
        platform::DeleteKeyTree(HKEY_CURRENT_USER, platform::SettingsKeyPath(app_));
        platform::UniqueHkey k;
        made_ = RegCreateKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(app_).c_str(), 0, nullptr,
                                REG_OPTION_VOLATILE, KEY_WRITE, nullptr, k.put(), nullptr) == ERROR_SUCCESS;
    }
    ~RefusedSettings() { platform::DeleteKeyTree(HKEY_CURRENT_USER, platform::SettingsKeyPath(app_)); }
    RefusedSettings(const RefusedSettings&) = delete;
    RefusedSettings& operator=(const RefusedSettings&) = delete;
    // Whether the volatile key stands.
    bool made() const { return made_; }

private:
    std::string app_;
    bool made_ = false;
};
