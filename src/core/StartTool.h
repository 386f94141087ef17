#pragma once

namespace core {

// The tray tool's entry: checks, loads the main window, runs the message loop. Returns the exit code.
int StartTool();

// The texts StartTool shows.
inline constexpr const char* kAlreadyRunning =
    "Velmo快捷小工具已经运行，请双击或右键单击Windows任务栏\r\n的通知区域中的Velmo快捷小工具图标!";
inline constexpr const char* kNotInstalled = "Velmo快捷小工具 没有被正确安装，请重新安装该软件！";
inline constexpr const char* kProgramTitle = "Velmo快捷小工具";

}  // namespace core
