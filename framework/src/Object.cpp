// Runtime classes: creation by class and the derivation test.
#include "fw/Object.h"

// The root class has no create function and no base getter, so CreateObject returns nullptr for it
// and every IsDerivedFrom walk ends here.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};

const CRuntimeClass* CObject::GetThisClass() { return &classCObject; }

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

CObject::~CObject() {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    // Uses the virtual GetRuntimeClass, so a derived class's own entry starts the walk.
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const {
    if (!m_pfnCreateObject) return nullptr;
    try {
        // An exception thrown by the create function is swallowed; the caller sees nullptr, just
        // as for a class with no create function.
        return m_pfnCreateObject();
    } catch (...) {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Walks from this class up through each base getter until one is missing; a null base is never
    // matched, so it gives FALSE.
    for (const CRuntimeClass* current = this; current;
         current = current->m_pfnGetBaseClass ? current->m_pfnGetBaseClass() : nullptr)
        if (current == base) return TRUE;
    return FALSE;
}
