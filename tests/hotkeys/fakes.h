/*
 * Test doubles for the hotkey code. FakeWorld records every message box, shell open and process
 * start instead of showing or running anything, and it answers boxes from a queue. FakeSystem
 * keeps a map from identifiers to combinations instead of registering with the system, and it
 * records every release and tray picture. A test first sets answers, failShellOpen or
 * takenElsewhere, then runs the code and reads the recorded vectors.
 */
#pragma once
// Stand-ins for the outside world and the system's hotkey calls: they record what was asked and
// answer as the test says.
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "automation/quiet_world.h"
#include "hotkeys/HotkeyRegistration.h"
#include "platform/World.h"

namespace hktest {

struct Box {
    std::string text;
    std::string title;  // "<program title>" when the box names none
    unsigned style;
};

struct Open {
    std::string verb, file, params, dir;
    int show;
    HWND owner;
};

struct Started {
    std::string commandLine;
    int show;
};

class FakeWorld final : public autom::QuietWorld {
public:
    std::vector<Box> boxes;
    std::deque<int> answers;  // taken in order; OK when none is left
    std::vector<Open> opens;
    std::vector<Started> starts;
    bool failShellOpen = false;

    // The box is recorded before it is answered, so a test sees it even when no answer was queued.
    int ShowMessage(HWND, const std::string& text, const std::optional<std::string>& title, unsigned style) override {
        boxes.push_back({text, title ? *title : "<program title>", style});
        if (answers.empty()) return platform::kAnswerOk;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    intptr_t ShellOpen(HWND owner, const std::string& verb, const std::string& file, const std::string& params,
                       const std::string& dir, int show) override {
        // Throws before anything is recorded, so a failed open leaves opens empty.
        if (failShellOpen) throw std::runtime_error("shell gone");
        opens.push_back({verb, file, params, dir, show, owner});
        // Under the ShellExecute convention, any value above 32 reads as success.
        return 42;
    }
    bool StartProcess(const std::string& commandLine, int show) override {
        starts.push_back({commandLine, show});
        return true;
    }
};

struct Combo {
    UINT modifiers;
    UINT key;
    // Orders by modifiers and then by key, which std::set needs for takenElsewhere.
    bool operator<(const Combo& o) const { return std::pair(modifiers, key) < std::pair(o.modifiers, o.key); }
    bool operator==(const Combo& o) const { return modifiers == o.modifiers && key == o.key; }
};

class FakeSystem final : public hotkeys::HkSystem {
public:
    std::map<int, Combo> registered;  // identifier -> combination
    std::set<Combo> takenElsewhere;
    std::vector<int> released;  // every identifier asked to be released, in order
    std::vector<int> trayPictures;
    HWND owner = nullptr;

    bool Register(HWND w, int id, UINT modifiers, UINT key) override {
        // The owner is kept even when the combination is refused.
        owner = w;
        if (takenElsewhere.count({modifiers, key})) return false;
        registered[id] = {modifiers, key};
        return true;
    }
    bool Unregister(HWND, int id) override {
        released.push_back(id);
        // Returns true only for an identifier that is still registered; the request is recorded
        // either way.
        return registered.erase(id) > 0;
    }
    void SetTrayPicture(HWND, int enabled) override { trayPictures.push_back(enabled); }
};

}  // namespace hktest
