#pragma once
// The two modifier maps, each row as the editor's list shows it and as the system is given it.
#include <windows.h>

namespace hktest {

struct LeadRow {
    int index;
    const char* programCaption;
    UINT programFlags;
    const char* powerCaption;
    UINT powerFlags;
};

inline constexpr LeadRow kLeadRows[] = {
    {0, "Alt", MOD_ALT, "Alt", MOD_ALT},
    {1, "Ctrl", MOD_CONTROL, "Shift", MOD_SHIFT},
    {2, "Shift", MOD_SHIFT, "Ctrl", MOD_CONTROL},
    {3, "Win", MOD_WIN, "Win", MOD_WIN},
    {4, "Alt+Shift", MOD_ALT | MOD_SHIFT, "Alt+Ctrl", MOD_ALT | MOD_CONTROL},
    {5, "Alt+Ctrl", MOD_ALT | MOD_CONTROL, "Alt+Shift", MOD_ALT | MOD_SHIFT},
    {6, "Alt+Win", MOD_ALT | MOD_WIN, "Alt+Win", MOD_ALT | MOD_WIN},
    {7, "Ctrl+Win", MOD_CONTROL | MOD_WIN, "Ctrl+Win", MOD_CONTROL | MOD_WIN},
    {8, "Shift+Win", MOD_SHIFT | MOD_WIN, "Shift+Win", MOD_SHIFT | MOD_WIN},
    {9, "None", 0, "None", 0},
};

}  // namespace hktest
