/*
 * Forward to the process-wide business centre, made on first use, and create the login state,
 * whose default sender uses that centre.
 */
#include "MiddlewareParts.h"

#include "LoginInterfaceImpl.h"

IMIVLoginInterface* CreateMIVLoginInterface() { return new CLoginInterfaceImpl; }

int MiddlewareBuildNet() { return CBusinessProcessCenter::GetInstance()->BuildNet(); }

int MiddlewareReBuildNet() { return CBusinessProcessCenter::GetInstance()->ReBuildNet(); }

void SetMiddlewarePushHooks(const MiddlewarePushHooks& hooks) { CBusinessProcessCenter::SetProcessPushHooks(hooks); }
