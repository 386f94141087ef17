#pragma once
// Resource numbers of the screensaver (range 600-699).
#define IDI_GLIMORA 1
