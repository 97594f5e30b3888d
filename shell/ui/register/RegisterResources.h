// Dialog template of the registration window.
#pragma once

#define IDD_REGISTER 6020
#define WMU_REGISTER_DONE 5001
