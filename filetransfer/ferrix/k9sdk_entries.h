// The exports of the middleware library that a job calls. Ferrix.dll hands its jobs the linked
// exports of k9sdk.dll; tests hand in their own, to run the chunk protocol on a fake connection.
#pragma once

#include "k9sdk.h"

namespace ferrix {

struct K9SdkEntries {
    K9NewConfigFunction newConfig;
    K9NewConnectionFunction newConnection;
    K9NewPackerFunction newPacker;
};

// The exports of the k9sdk.dll that Ferrix.dll links.
const K9SdkEntries& LinkedK9Sdk();

}  // namespace ferrix
