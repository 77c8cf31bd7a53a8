// Resources (dialog and menu templates) belong to the library that registers them, as resources
// belong to a module on Windows: the same id may stand for different templates in two
// libraries. A module is named by the load address of the shared object (or executable) that
// holds a given code or data address.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace afxui {

// The module holding `address` (a function, a static object, a vtable); null when unknown.
const void* moduleOfAddress(const void* address);
// The module of the most-derived class of a polymorphic object: where its vtable lives.
template <class T>
const void* moduleOfObject(const T* object) {
  return object ? moduleOfAddress(*reinterpret_cast<const void* const*>(static_cast<const void*>(object))) : nullptr;
}

// Templates of one kind (each with an `id`) by the module that registered them, in
// registration order.
template <class T>
class ModuleResources {
 public:
  // Takes `item` for `module` unless that module has the id already; then the one it has is
  // returned and `item` stays with the caller (null when taken).
  const T* add(const void* module, std::unique_ptr<T>& item) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& e : m_entries)
      if (e.module == module && e.item->id == item->id) return e.item.get();
    m_entries.push_back({module, std::move(item)});
    return nullptr;
  }
  // The template of `owner` with the id, else the first registered with it; null without one.
  const T* find(unsigned id, const void* owner) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const T* first = nullptr;
    for (const Entry& e : m_entries) {
      if (e.item->id != id) continue;
      if (owner && e.module == owner) return e.item.get();
      if (!first) first = e.item.get();
    }
    return first;
  }
  std::vector<std::pair<const void*, const T*>> all() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<const void*, const T*>> out;
    for (const Entry& e : m_entries) out.emplace_back(e.module, e.item.get());
    return out;
  }

 private:
  struct Entry {
    const void* module;
    std::unique_ptr<T> item;
  };
  mutable std::mutex m_mutex;
  std::vector<Entry> m_entries;
};

}  // namespace afxui
