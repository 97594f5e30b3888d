// Dialog templates of the pop-up browsers.
#pragma once

#define IDD_POPUP_BROWSER 146
