#pragma once
// The one way the tray tool starts the address book.

namespace core {

inline constexpr const char* kAddressBookMissing = "该功能没有被正确安装，请运行安装程序并安装或修复该功能！";
inline constexpr const char* kAddressBookMissingTitle = "错误";

// Starts the address book when its install marker, as read at start-up, holds exactly the installer's
// text; otherwise says it is not installed. True when the shell was asked to start it.
bool LaunchAddressBook();

}  // namespace core
