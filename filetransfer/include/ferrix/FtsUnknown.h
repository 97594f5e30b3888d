// IFtsUnkown: the two reference operations that every object of the file transfer library and
// of its logger begins with. What a call does to the object's life is each object's own rule.
#pragma once

// The libraries export their interface classes; users only include the header (they bind the
// libraries by name at run time), so the classes are never imported.
#if defined(FTS_BUILDING_LIBRARY)
#define FTS_INTERFACE_CLASS __declspec(dllexport)
#else
#define FTS_INTERFACE_CLASS
#endif

class FTS_INTERFACE_CLASS IFtsUnkown {
public:
    // The count after the call, where the object counts; 1 otherwise.
    virtual long AddRef() = 0;
    // The count after the call (0: the object is gone), where the object counts; 0 otherwise.
    virtual long Release() = 0;

protected:
    ~IFtsUnkown() = default;
};
