// Calls an interface's operation by its slot, as the outside trade and strategy modules do: they
// count slots in the table and never see our declarations. This compiler's member pointer to a
// virtual operation holds the table offset plus one, so a pointer built from a slot number calls
// whatever the object's table holds there, with the operation's own calling convention.
// An operation of a virtual base is called through the base's own pointer, converted as the
// compiler converts it: the derived interface's table keeps the base's slots (so its own ones
// come after them) but does not fill them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "fw/String.h"

namespace slottest {

template <typename Signature>
struct Slot;

template <typename Result, typename... Args>
struct Slot<Result(Args...)> {
    template <typename Interface>
    static Result Call(Interface* object, int slot, Args... args) {
        using Method = Result (Interface::*)(Args...);
        struct Raw {
            intptr_t pointer;
            intptr_t adjust;
        };
        static_assert(sizeof(Method) == sizeof(Raw), "two-word member pointers");
        const Raw raw = {1 + slot * static_cast<intptr_t>(sizeof(void*)), 0};
        Method method;
        memcpy(&method, &raw, sizeof method);
        return (object->*method)(std::forward<Args>(args)...);
    }
};

// One slot of an interface, what calling it gives (as text) and what it must give.
template <class Interface>
struct SlotCase {
    int slot;
    const char* name;
    std::string (*call)(Interface* object, int slot);
    std::string expected;
};

// Every case called on the object in order.
template <class Interface, size_t N>
void ExpectSlots(Interface* object, const SlotCase<Interface> (&cases)[N]) {
    for (const SlotCase<Interface>& c : cases)
        EXPECT_EQ(c.call(object, c.slot), c.expected) << "slot " << c.slot << " " << c.name;
}

// The usual shapes of getters, read through the slot.
template <class I>
std::string Text(I* object, int slot) {  // CString& (CString& out)
    CString out;
    return Slot<CString&(CString&)>::Call(object, slot, out).GetString();
}
template <class I>
std::string VoidText(I* object, int slot) {  // void (CString& out)
    CString out;
    Slot<void(CString&)>::Call(object, slot, out);
    return out.GetString();
}
template <class I>
std::string Int(I* object, int slot) {
    return std::to_string(Slot<int()>::Call(object, slot));
}
template <class I>
std::string Word(I* object, int slot) {
    return std::to_string(Slot<WORD()>::Call(object, slot));
}
template <class I>
std::string Short(I* object, int slot) {
    return std::to_string(Slot<short()>::Call(object, slot));
}
template <class I>
std::string Long(I* object, int slot) {
    return std::to_string(Slot<long()>::Call(object, slot));
}
template <class I>
std::string Double(I* object, int slot) {
    char text[40];
    snprintf(text, sizeof text, "%g", Slot<double()>::Call(object, slot));
    return text;
}

}  // namespace slottest
