// Resource ids of the loader's dialogs, strings and system-menu command.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_PZLOADER_DIALOG 102
#define IDM_ABOUTBOX 0x0010
#define IDC_ABOUT_TITLE 1000
