// Ids of the question dialog's template.
#pragma once

#define IDD_ASK_USER 130
#define IDC_ASK_LOG 1003
#define IDC_ASK_YES 1004
#define IDC_ASK_NO 1005
#define IDC_ASK_QUESTION 1007
