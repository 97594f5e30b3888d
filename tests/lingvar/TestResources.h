// Resources of the test program itself, for the operations that take a module handle.
#pragma once

#define IDS_TEST_LONG 100
#define IDS_TEST_CHINESE 101
#define IDR_TEST_XML 102
