// The software manager's one application object.
#include "ToolsApp.h"

CToolsApp theApp;
