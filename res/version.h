#pragma once
// The version of the tray tool and the address book, in one place: their version resources, the
// splash's lines and the setup program take it from here. The screensaver keeps its own.
#define VELMO_VERSION_MAJOR 0
#define VELMO_VERSION_MINOR 71
#define VELMO_VERSION_BUILD 117
#define VELMO_VERSION_TEXT "0.71"
#define VELMO_VERSION_FULL_TEXT "0.71.117"
