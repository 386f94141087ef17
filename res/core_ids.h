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
