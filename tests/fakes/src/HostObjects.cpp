/*
 * Each registered name is remembered so the destructor can clear it in the test host. Unregister
 * clears a name at once but keeps it in the list, so the destructor clears it again.
 */
#include "shellfakes/HostObjects.h"

#include "TestHost.h"

namespace shellfakes {

HostObjects::~HostObjects() {
    for (const std::string& name : m_names) testhost::SetObject(name.c_str(), nullptr);
}

void HostObjects::Register(const char* name, void* object) {
    testhost::SetObject(name, object);
    m_names.push_back(name);
}

void HostObjects::Unregister(const char* name) { testhost::SetObject(name, nullptr); }

}  // namespace shellfakes
