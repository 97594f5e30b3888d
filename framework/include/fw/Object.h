// CObject and CRuntimeClass: objects whose class can be named at run time and, for classes that
// allow it, created from that name (a grid makes its cells from a runtime class).
#pragma once

#include <windows.h>

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();   // NULL: the class cannot be created this way
    const CRuntimeClass* (*m_pfnGetBaseClass)();   // NULL for CObject

    // A new object of the class on the heap; NULL when the class is not creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass();

protected:
    CObject() {}
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(name) (name::GetThisClass())

// The runtime-class members of a class: its class object, GetThisClass, _GetBaseClass and the
// GetRuntimeClass override; the CREATE form adds CreateObject.
#define DECLARE_DYNAMIC(name)                                         \
public:                                                               \
    static const CRuntimeClass class##name;                           \
    static const CRuntimeClass* GetThisClass();                       \
    static const CRuntimeClass* _GetBaseClass();                      \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name) \
    DECLARE_DYNAMIC(name)       \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(name, base, create)                                                  \
    const CRuntimeClass name::class##name = {#name, static_cast<int>(sizeof(name)), create,          \
                                             &name::_GetBaseClass};                                  \
    const CRuntimeClass* name::GetThisClass() { return &name::class##name; }                        \
    const CRuntimeClass* name::_GetBaseClass() { return base::GetThisClass(); }                     \
    const CRuntimeClass* name::GetRuntimeClass() const { return &name::class##name; }

#define IMPLEMENT_DYNAMIC(name, base) IMPLEMENT_RUNTIMECLASS_(name, base, nullptr)

#define IMPLEMENT_DYNCREATE(name, base)                   \
    CObject* name::CreateObject() { return new name; }    \
    IMPLEMENT_RUNTIMECLASS_(name, base, &name::CreateObject)
