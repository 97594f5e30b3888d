// The whole common function library in one include: folders, quote numbers, dates and
// K-line periods, colours, fonts, pictures, INI helpers and window raising.
#pragma once

#include "shell/common/AppFolders.h"
#include "shell/common/Colours.h"
#include "shell/common/Fonts.h"
#include "shell/common/IniFunctions.h"
#include "shell/common/KLinePeriods.h"
#include "shell/common/Pictures.h"
#include "shell/common/QuoteNumberFormat.h"
#include "shell/common/TextFunctions.h"
#include "shell/common/TradingDates.h"
#include "shell/common/WindowRaise.h"
