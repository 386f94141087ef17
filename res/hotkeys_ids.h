#pragma once
// Resource and control numbers of the hotkeys (range 400-499).
#define IDI_HK_SWITCH 400
#define IDC_HK_SWITCH_LABEL 401
#define IDC_HK_SWITCH_IMAGE 402
