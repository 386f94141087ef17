#pragma once
// Resource numbers of the window skin (300-399), shared by every program that links the skin.
#define IDB_SKIN_STRIP 300
#define IDI_SKIN_TITLE 301
#define IDB_SKIN_MIN_HOVER 302
#define IDB_SKIN_MIN_PRESSED 303
#define IDB_SKIN_CLOSE_HOVER 304
#define IDB_SKIN_CLOSE_PRESSED 305
#define IDI_SKIN_VX 306
#define IDC_SKIN_HAND 307
