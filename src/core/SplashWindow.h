#pragma once
// The splash window, which is the about window too.
#include <string>

#include <windows.h>

#include "res/version.h"

namespace core {

inline constexpr const char* kStartupClass = "ZentriStartup";
inline constexpr int kVersionMajor = VELMO_VERSION_MAJOR;
inline constexpr int kVersionMinor = VELMO_VERSION_MINOR;
inline constexpr UINT kTimer1Interval = 8000;

inline constexpr const char* kProductLine = "Velmo快捷小工具  V " VELMO_VERSION_FULL_TEXT;
inline constexpr const char* kAuthorLine = "作者： Tavrik";
inline constexpr const char* kNotice = "本软件为免费软件，欢迎使用和传播。";
inline constexpr const char* kSysInfoLink = "系统信息";
inline constexpr const char* kSysInfoFailed = "现在无法调用系统信息数据！";
inline constexpr const char* kMsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kToolsLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// "Velmo快捷小工具  版本:0.71".
std::string VersionLine();

// The splash: shown without waiting; it closes itself after 8 s or at a click.
void Startup_ShowSplash();
// The about mode: shows the links and the version, stops the timer and waits until the window is
// clicked away. A splash still on screen becomes the about window.
void Startup_ShowAbout();

// Starts the system information program, or says it cannot.
void StartSysInfo();
// Reads one value of a key opened for reading. Text and 32-bit values give their text; other types
// leave keyVal as it was. False (keyVal empty) when the key or value cannot be read.
bool GetKeyValue(HKEY keyRoot, const std::string& keyName, const std::string& subKeyRef, std::string& keyVal);

}  // namespace core
