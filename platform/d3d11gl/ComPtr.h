// COM look-alike for the Direct3D layer: interface ids, IUnknown with reference counting, and the
// ComPtr smart pointer that holds one reference.
#pragma once

#include "afx/HResult.h"

#include <cstring>
#include <type_traits>
#include <utility>

// An interface id. Ours are named, not numbered: no id is stored or exchanged outside the process.
struct IID {
  const char* name;
};
inline bool operator==(const IID& a, const IID& b) { return std::strcmp(a.name, b.name) == 0; }
typedef const IID& REFIID;

// Declares the id of an interface and the interface it extends (for QueryInterface).
#define D3D11GL_INTERFACE(Name, ParentName)   \
  using Parent = ParentName;                  \
  static const IID& iid() {                   \
    static const IID id{#Name};               \
    return id;                                \
  }

// __uuidof(Interface) as the callers write it.
#define __uuidof(Interface) (Interface::iid())

struct IUnknown {
  using Parent = void;
  static const IID& iid() {
    static const IID id{"IUnknown"};
    return id;
  }
  // S_OK with a new reference in *out, or E_NOINTERFACE with null.
  virtual HRESULT QueryInterface(REFIID riid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  // Frees the object when the count reaches 0; returns the count left.
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

namespace d3d11gl {

// True when riid names I or one of the interfaces I extends.
template <class I>
bool implements(REFIID riid) {
  if (riid == I::iid()) return true;
  if constexpr (std::is_void_v<typename I::Parent>) {
    return false;
  } else {
    return implements<typename I::Parent>(riid);
  }
}

}  // namespace d3d11gl

// Holds one reference: copying adds one, destroying or replacing releases it.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~ComPtr() { Reset(); }
  ComPtr& operator=(const ComPtr& o) {
    if (o.p_ != p_) ComPtr(o).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& o) noexcept {
    if (this != &o) ComPtr(std::move(o)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(T* p) {
    if (p != p_) ComPtr(p).Swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* const* GetAddressOf() const { return &p_; }
  T** GetAddressOf() { return &p_; }
  // Releases the reference held and gives the slot for an out argument.
  T** ReleaseAndGetAddressOf() {
    Reset();
    return &p_;
  }
  // Returns the count left after releasing, 0 when nothing was held.
  ULONG Reset() {
    ULONG left = 0;
    if (T* p = std::exchange(p_, nullptr)) left = p->Release();
    return left;
  }
  // Takes over a reference without adding one.
  void Attach(T* p) {
    Reset();
    p_ = p;
  }
  // Gives up the reference without releasing it.
  T* Detach() { return std::exchange(p_, nullptr); }
  void Swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }
  // QueryInterface for U into *out, which is emptied first.
  template <class U>
  HRESULT As(ComPtr<U>* out) const {
    U** slot = out->ReleaseAndGetAddressOf();
    if (!p_) return E_POINTER;
    return p_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(slot));
  }
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }

 private:
  T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const ComPtr<T>& a, const ComPtr<U>& b) {
  return a.Get() == b.Get();
}
template <class T>
bool operator==(const ComPtr<T>& a, std::nullptr_t) {
  return a.Get() == nullptr;
}
