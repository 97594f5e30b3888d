// Ids of the test dialogs and texts, in the test program and in the test resource module.
#pragma once
#define IDD_FW_HIDDEN 201      // a dialog without WS_VISIBLE
#define IDD_FW_VISIBLE 202     // the same with WS_VISIBLE
#define IDD_FW_BROKEN 203      // a control of a class nobody registers: cannot be made
#define IDD_FW_MISSING 299     // no such template
#define IDC_FW_EDIT 1001
#define IDS_FW_PROMPT 301
