#pragma once
// The outside world of an in-process test: every call is answered without touching the platform
// (no box, no shell, no process, no sound, no file dialog), and what was asked is recorded. A test's
// own fake derives from it and overrides only what it answers differently.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/World.h"

namespace autom {

class QuietWorld : public platform::Outside {
public:
    int ShowMessage(HWND, const std::string&, const std::optional<std::string>&, unsigned) override {
        return platform::kAnswerOk;
    }
    intptr_t ShellOpen(HWND, const std::string&, const std::string&, const std::string&, const std::string&,
                       int) override {
        return 42;  // above 32: success
    }
    bool StartProcess(const std::string&, int) override { return true; }
    bool PlaySoundFile(const std::string&) override { return true; }
    int WaveOutDeviceCount() override { return 0; }
    void Beep() override {}
    uint32_t TickMs() override { return 0; }
    // Never a real dialog: a test that reaches a Browse button gets `chosenFile` at once.
    std::optional<std::string> ChooseOpenFile(const platform::OpenFileRequest& request) override {
        fileRequests.push_back(request);
        return chosenFile;
    }

    std::vector<platform::OpenFileRequest> fileRequests;
    std::optional<std::string> chosenFile;
};

}  // namespace autom
