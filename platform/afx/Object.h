// CObject with MFC's run-time class information (DECLARE_DYNAMIC, RUNTIME_CLASS, IsKindOf).
#pragma once

#include "afx/Types.h"

class CObject;
class CArchive;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  // Null for classes set up by IMPLEMENT_DYNAMIC; CreateObject then returns null instead of an
  // object.
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  // GetRuntimeClass is virtual, so the test starts from the object's real class, not from the
  // pointer's type.
  BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  virtual void Serialize(CArchive&) {}
  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Classes are told apart by the address of this static member, never by name, so each needs
// exactly one definition.
#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)              \
 public:                                  \
  static const CRuntimeClass class##cls;  \
  virtual const CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(cls) \
  DECLARE_DYNAMIC(cls)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(cls) DECLARE_DYNCREATE(cls)

// Only the address of the base's entry is stored, so the order in which source files are
// initialised does not matter.
#define IMPLEMENT_RUNTIMECLASS(cls, base, schema, create)                                          \
  const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), schema, create,     \
                                         RUNTIME_CLASS(base)};                                    \
  const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

#define IMPLEMENT_DYNAMIC(cls, base) IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFF, nullptr)

// The class needs a default constructor for new cls, and the caller owns the object it gets.
#define IMPLEMENT_DYNCREATE(cls, base)             \
  CObject* cls::CreateObject() { return new cls; } \
  IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFF, cls::CreateObject)

#define IMPLEMENT_SERIAL(cls, base, schema)        \
  CObject* cls::CreateObject() { return new cls; } \
  IMPLEMENT_RUNTIMECLASS(cls, base, schema, cls::CreateObject)

// Names p up to three times, so pass an expression without side effects. A null pointer or an
// object of another class gives null.
#define DYNAMIC_DOWNCAST(cls, p) \
  ((p) && (p)->IsKindOf(RUNTIME_CLASS(cls)) ? static_cast<cls*>(p) : static_cast<cls*>(nullptr))
// No run-time check: the caller must already know that p points to a cls.
#define STATIC_DOWNCAST(cls, p) static_cast<cls*>(p)
