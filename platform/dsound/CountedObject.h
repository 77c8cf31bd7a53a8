// The reference count and the interface answer the layer's objects share: one count for all the
// interfaces an object has, freed with the last release.
#pragma once

#include "dsound/DSound.h"

#include <atomic>
#include <initializer_list>
#include <utility>

namespace dsound::detail {

template <class... Interfaces>
class CountedObject : public Interfaces... {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }

 protected:
  // Answers QueryInterface from rows of (this interface is asked for, the pointer to give): the
  // first row that holds gives its pointer with a new count; no row, DSERR_NOINTERFACE.
  HRESULT answerQuery(void** out, std::initializer_list<std::pair<bool, void*>> rows) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    for (const auto& [asked, pointer] : rows) {
      if (!asked) continue;
      *out = pointer;
      AddRef();
      return S_OK;
    }
    return DSERR_NOINTERFACE;
  }

 private:
  std::atomic<ULONG> m_refs{1};
};

}  // namespace dsound::detail
