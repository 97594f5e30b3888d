// Handles of the stand-in (servers, peers and client connections share one numbering, never 0)
// and the table of live pipe ends by handle, through which any thread sends.
#pragma once

#include <memory>

#include "PipeLink.h"

namespace ipcorn {

int NewHandle();
void AddLink(const std::shared_ptr<PipeLink>& link);
void RemoveLink(int handle);
std::shared_ptr<PipeLink> FindLink(int handle);

}  // namespace ipcorn
