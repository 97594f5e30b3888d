// Dialog template of the software list.
#pragma once

#define IDD_SOFTWARE_LIST 141
#define IDD_SOFTWARE_PAGE 139
