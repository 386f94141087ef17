#pragma once
// What each program does first: names its message boxes, loads the common controls and makes sure
// it runs once.
#include <optional>
#include <string>

#include "platform/UniqueHandle.h"

namespace platform {

// `title` becomes the title of message boxes that name none. Empty when another instance of
// `program` runs: the user has then been told `alreadyRunning` under `caption`. Otherwise the
// instance mutex, to be held while the program runs.
std::optional<UniqueHandle> StartProgram(const std::string& title, const std::wstring& program,
                                         const std::string& alreadyRunning, const std::string& caption);

}  // namespace platform
