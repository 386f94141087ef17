#pragma once
// Resource numbers. Ranges: 1-9 program icons, 10-99 mail checker (its Parts fix these numbers),
// 100-199 tool core, 200-299 mail checker texts (201-211 fixed), 300-399 skin, 400-499 hotkeys,
// 500-599 address book, 600-699 screensaver.
#define IDI_TOOL 1
#define IDI_HOTKEYS_OFF 100
