// Reference counting shared by the library's objects: the count starts at 0, the caller's
// first AddRef takes its reference and the Release that reaches 0 deletes the object.
#pragma once

#include <string.h>

#include <atomic>

#include "k9sdk.h"

namespace k9sdk {

template <class Interface>
class CRefCounted : public Interface {
public:
    CRefCounted(const char* interfaceName) : m_interfaceName(interfaceName) {}
    virtual ~CRefCounted() = default;
    CRefCounted(const CRefCounted&) = delete;
    CRefCounted& operator=(const CRefCounted&) = delete;

    // The object for "IKnown" or its own interface's name (with a reference), else 1 and null.
    unsigned long K9_CALL QueryInterface(const char* iid, IKnown** ppv) override {
        if (!ppv) return 1;
        *ppv = nullptr;
        if (!iid || (strcmp(iid, "IKnown") != 0 && strcmp(iid, m_interfaceName) != 0)) return 1;
        AddRef();
        *ppv = this;
        return 0;
    }
    unsigned long K9_CALL AddRef() override { return static_cast<unsigned long>(++m_references); }
    unsigned long K9_CALL Release() override {
        long left = --m_references;
        if (left == 0) delete this;
        return static_cast<unsigned long>(left < 0 ? 0 : left);
    }

private:
    const char* m_interfaceName;
    std::atomic<long> m_references{0};
};

}  // namespace k9sdk
