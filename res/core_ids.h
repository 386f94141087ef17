#pragma once
// Resource and control numbers of the tool core (range 100-199; 100 is the hotkeys-off icon).
#define IDB_SPLASH 101
#define IDC_ODO_LABEL1 110
#define IDC_STARTUP_LABEL1 120
#define IDC_STARTUP_LABEL4 121
#define IDC_STARTUP_LABEL5 122
#define IDC_STARTUP_LABEL6 123
#define IDC_STARTUP_LABEL7 124
#define IDC_STARTUP_LABEL8 125
#define IDC_UNITS_FRAME 130
#define IDC_UNITS_OPT0 131
#define IDC_UNITS_OK 137
#define IDC_UNITS_CANCEL 138
#define IDC_UNITS_RESET 139
// The main panel: Frame1 with its group labels and buttons, Frame2 with the status rows.
#define IDC_PANEL_FRAME1 140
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
#define IDC_PANEL_FRAME2 152
#define IDC_PANEL_LABEL2 153
#define IDC_PANEL_LABEL3 154
#define IDC_PANEL_LABEL4 155
#define IDC_PANEL_LABEL5 156
#define IDC_PANEL_LABEL6 157
// The quick-action panel: Option1 elements 0 to 5 (no 1) and Command1 elements 0 and 1.
#define IDC_FORM2_FRAME1 160
#define IDC_FORM2_OPT0 161
#define IDC_FORM2_CMD0 167
#define IDC_FORM2_CMD1 168
