// Which implementation the main program uses for each part the application creates.
#pragma once

#include "ShellParts.h"

ShellParts MakeTavlenParts();
