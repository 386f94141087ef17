#pragma once
// Resource and control numbers of the hotkeys (range 400-499).
#define IDI_HK_SWITCH 400
#define IDC_LABEL7 401
#define IDC_IMAGE7 402
