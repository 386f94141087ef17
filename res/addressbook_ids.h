#pragma once
// Resource numbers of the address book (range 500-599).
#define IDI_LINVORA 1
#define IDI_LINVORA_WEB 501
#define IDI_LINVORA_MAIL 502
#define IDI_LINVORA_VIEW 503
