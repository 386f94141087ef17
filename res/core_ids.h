#pragma once
// Resource and control numbers of the tool core (range 100-199; 100 is the hotkeys-off icon).
#define IDB_SPLASH 101
#define IDC_ODO_READING 110
#define IDC_STARTUP_NOTICE 120
#define IDC_STARTUP_VERSION 121
#define IDC_STARTUP_HOMEPAGE 122
#define IDC_STARTUP_PRODUCT 123
#define IDC_STARTUP_SYSINFO 124
#define IDC_STARTUP_MAILBOX 125
#define IDC_UNITS_FRAME 130
// The unit options: IDC_UNITS_FIRST_UNIT + the unit's index (Option1 elements 0 to 5).
#define IDC_UNITS_FIRST_UNIT 131
#define IDC_UNITS_OK 137
#define IDC_UNITS_CANCEL 138
#define IDC_UNITS_RESET 139
// The main panel: Frame1 (the button frame) with its group labels and buttons, Frame2 (the status
// frame) with the captions and readings of the mouse distance, the time and the date.
#define IDC_PANEL_BUTTON_FRAME 140
#define IDC_PANEL_SETTINGS 141
#define IDC_PANEL_MAILGROUP 142
#define IDC_PANEL_HELPGROUP 143
#define IDC_PANEL_OP 144
#define IDC_PANEL_MOUOPT 145
#define IDC_PANEL_LINVORA 146
#define IDC_PANEL_MAILOPTION 147
#define IDC_PANEL_CHECKMAIL 148
#define IDC_PANEL_AB 149
#define IDC_PANEL_HTTP 150
#define IDC_PANEL_KEFUCENT 151
#define IDC_PANEL_STATUS_FRAME 152
#define IDC_PANEL_MOUSE_CAPTION 153
#define IDC_PANEL_TIME_CAPTION 154
#define IDC_PANEL_DATE_CAPTION 155
#define IDC_PANEL_TIME 156
#define IDC_PANEL_DATE 157
// The quick-action panel: Option1 elements 0 to 5 (no 1) are IDC_QUICK_FIRST_ACTION + element;
// Command1 elements 0 and 1 are 确定 and 取消.
#define IDC_QUICK_FRAME 160
#define IDC_QUICK_FIRST_ACTION 161
#define IDC_QUICK_OK 167
#define IDC_QUICK_CANCEL 168
