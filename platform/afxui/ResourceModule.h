// Resources (dialog and menu templates) belong to the library that registers them, as resources
// belong to a module on Windows: the same id may stand for different templates in two
// libraries. A module is named by the load address of the shared object (or executable) that
// holds a given code or data address.
#pragma once

namespace afxui {

// The module holding `address` (a function, a static object, a vtable); null when unknown.
const void* moduleOfAddress(const void* address);
// The module of the most-derived class of a polymorphic object: where its vtable lives.
template <class T>
const void* moduleOfObject(const T* object) {
  return object ? moduleOfAddress(*reinterpret_cast<const void* const*>(static_cast<const void*>(object))) : nullptr;
}

}  // namespace afxui
