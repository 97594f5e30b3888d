// Objects a test puts into the test host's registry under their names; every name is taken out
// of the registry again when this goes (the objects stay the test's).
#pragma once

#include <string>
#include <vector>

namespace shellfakes {

class HostObjects {
public:
    HostObjects() = default;
    ~HostObjects();
    HostObjects(const HostObjects&) = delete;
    HostObjects& operator=(const HostObjects&) = delete;

    void Register(const char* name, void* object);
    // Takes the name out of the registry now.
    void Unregister(const char* name);

private:
    std::vector<std::string> m_names;
};

}  // namespace shellfakes
