// The shell's tool object ("IDlgMgrInterface", "IAUTOPUSH", "IOTHERINTERFACE"), made by the
// application at start-up, with the services of other parts it forwards to.
#pragma once

#include <functional>

#include "shell/IToolInterfaces.h"

// Calls the tool object passes on to parts it does not own; an empty entry does nothing.
struct ToolObjectHooks {
    // ReBuildNet of the middleware connection: negative when it fails. Empty: nothing is
    // reconnected and ReBuiltNet reports 0.
    std::function<int()> rebuildNet;
    // The push manager (its single instance is made on first use). AddPushmsg hands it the record.
    std::function<void(PushRecord*)> addPushmsg;
    std::function<void()> processPushmsg;
    std::function<void()> showPushmsgDetail;
};

// The tool object over the files of the program folder; the caller deletes it. Its page table
// is empty until LoadWebPageConfig.
IMIVToolObject* CreateMIVToolObject(const ToolObjectHooks& hooks = ToolObjectHooks());
