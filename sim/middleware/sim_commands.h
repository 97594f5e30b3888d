// Commands to a running simulator: files "*.cmd" dropped into its command folder (written under
// another name and renamed, so a file is whole when it appears). Each line is one command:
//   push <name>              send the scenario's push to every registered link
//   drop                     close every link now
//   drop_on <function>       the next request of the function closes its link unanswered
//   delay <function> <ms>    answers of the function wait (function 0: registration; 0 ms ends)
//   mute <function>          leave requests of the function unanswered; unmute <function> ends
//   refuse_register <0|1>    refuse registrations from now on, or accept them again
//   raw <hex>                write these bytes to every link
//   quit                     end the simulator
// A file is deleted once all its lines have run.
#pragma once

#include <string>

#include "request_log.h"
#include "sim_server.h"

namespace middlewaresim {

class CCommandFolder {
public:
    CCommandFolder(const std::string& folder, CSimServer& server, CRequestLog& log)
        : m_folder(folder), m_server(server), m_log(log) {}

    // Runs the commands found now, in name order; false once "quit" was given.
    bool RunPending();

private:
    // False for "quit".
    bool RunLine(const std::string& line);

    std::string m_folder;
    CSimServer& m_server;
    CRequestLog& m_log;
};

}  // namespace middlewaresim
