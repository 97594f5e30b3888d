// What the application wires in from the middleware side: the login state it creates and owns,
// the building and rebuilding of the middleware connection, and where pushes go.
#pragma once

#include "BusinessProcessCenter.h"

class IMIVLoginInterface;

// The login state ("ILoginInterface"); the application deletes it. Its logins go out through
// the process's middleware centre.
IMIVLoginInterface* CreateMIVLoginInterface();

// BuildNet of the process's centre (made on first use): negative when the connection cannot be
// built (start-up code -4).
int MiddlewareBuildNet();

// ReBuildNet of the process's centre, for the tool object's ReBuiltNet: negative on failure.
int MiddlewareReBuildNet();

// Where the process's centre hands pushes and push details (before or after it is made).
void SetMiddlewarePushHooks(const MiddlewarePushHooks& hooks);
