// Ids of the string table that the tests load through CString::LoadString.
#pragma once
#define IDS_TEST_GREETING 101
#define IDS_TEST_CHINESE 102
#define IDS_TEST_FORMAT 117
#define IDS_TEST_MISSING 4000
