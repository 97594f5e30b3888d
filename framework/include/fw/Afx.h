// Everything of the framework in one include: strings, containers and time, then windows,
// dialogs, drawing, threads, the application object and message boxes.
#pragma once

#include "fw/String.h"
#include "fw/Collections.h"
#include "fw/Time.h"

#include "fw/Types.h"
#include "fw/Gdi.h"
#include "fw/Module.h"
#include "fw/Wnd.h"
#include "fw/Dialog.h"
#include "fw/Thread.h"
#include "fw/App.h"
#include "fw/MessageBox.h"
