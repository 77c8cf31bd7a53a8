// MFC's collections: CArray, CPtrArray, CStringArray, CObArray and string-keyed maps.
// Like MFC's they cannot be copied; Copy() and Append() copy explicitly.
#pragma once

#include "afx/Exception.h"
#include "afx/Object.h"
#include "afx/String.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// Puts MFC's accessors over std::vector and adds a string-keyed map that keeps its order. The
// accessors of CArray that take an index share one bounds check, while SetAtGrow and InsertAt
// lengthen the array when the index lies past the end. The map holds its entries in a vector and,
// beside it, a hash index from key to slot, so each change must leave the two in step. A walk over
// the map starts at GetStartPosition and goes on with GetNextAssoc until the position is null.
// Nothing here locks, so threads that share a collection need a lock of their own.
struct __POSITION {};
typedef __POSITION* POSITION;

// ARG_TYPE is the form in which values are passed in: a const reference by default, by value in
// the pointer and integer arrays below.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_v.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_v.empty(); }
  // Gives -1 for an empty array, so a loop up to and including this bound runs zero times.
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  // Grows or shrinks; new elements are value-initialised (zero for plain types).
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    m_v.resize(static_cast<size_t>(newSize < 0 ? 0 : newSize));
  }
  void FreeExtra() { m_v.shrink_to_fit(); }
  void RemoveAll() { m_v.clear(); }

  // An index outside 0..size-1 raises CInvalidArgException, as the framework's accessors do.
  const TYPE& GetAt(INT_PTR i) const { return m_v[checked(i)]; }
  TYPE& GetAt(INT_PTR i) { return m_v[checked(i)]; }
  void SetAt(INT_PTR i, ARG_TYPE v) { m_v[checked(i)] = v; }
  TYPE& ElementAt(INT_PTR i) { return m_v[checked(i)]; }
  const TYPE& ElementAt(INT_PTR i) const { return m_v[checked(i)]; }
  TYPE& operator[](INT_PTR i) { return m_v[checked(i)]; }
  const TYPE& operator[](INT_PTR i) const { return m_v[checked(i)]; }
  // The pointer holds only until the array is next resized or added to, as the vector may move its
  // elements.
  const TYPE* GetData() const { return m_v.data(); }
  TYPE* GetData() { return m_v.data(); }

  void SetAtGrow(INT_PTR i, ARG_TYPE v) {
    if (i < 0) throw CInvalidArgException();
    // With 3 elements, SetAtGrow(5, v) makes the size 6; slots 3 and 4 are value-initialised.
    if (static_cast<size_t>(i) >= m_v.size()) m_v.resize(static_cast<size_t>(i) + 1);
    m_v[static_cast<size_t>(i)] = v;
  }
  INT_PTR Add(ARG_TYPE v) { m_v.push_back(v); return GetSize() - 1; }
  INT_PTR Append(const CArray& other) {
    INT_PTR first = GetSize();
    m_v.insert(m_v.end(), other.m_v.begin(), other.m_v.end());
    return first;
  }
  void Copy(const CArray& other) {
    if (this != &other) m_v = other.m_v;
  }
  void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR count = 1) {
    if (i < 0 || count < 0) throw CInvalidArgException();
    // An index past the end first fills the gap: with 2 elements, InsertAt(4, v, 2) gives size 6,
    // where slots 2 and 3 are value-initialised and 4 and 5 hold v.
    if (static_cast<size_t>(i) > m_v.size()) m_v.resize(static_cast<size_t>(i));
    m_v.insert(m_v.begin() + i, static_cast<size_t>(count), v);
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    if (i < 0 || count < 0 || static_cast<size_t>(i + count) > m_v.size()) throw CInvalidArgException();
    m_v.erase(m_v.begin() + i, m_v.begin() + i + count);
  }

  // Range-for support.
  auto begin() { return m_v.begin(); }
  auto end() { return m_v.end(); }
  auto begin() const { return m_v.begin(); }
  auto end() const { return m_v.end(); }

 private:
  size_t checked(INT_PTR i) const {
    if (i < 0 || static_cast<size_t>(i) >= m_v.size()) throw CInvalidArgException();
    return static_cast<size_t>(i);
  }

  std::vector<TYPE> m_v;
};

class CPtrArray : public CArray<void*, void*> {};
// The elements are bare pointers: removing them or destroying the array does not delete the
// objects.
class CObArray : public CArray<CObject*, CObject*> {};
class CStringArray : public CArray<CString, const CString&> {
 public:
  // These overloads hide the base Add, so the call must be qualified; a plain Add(s) would call
  // itself without end.
  INT_PTR Add(const CString& s) { return CArray::Add(s); }
  INT_PTR Add(const char* s) { return CArray::Add(CString(s)); }
  INT_PTR Add(const char16_t* s) { return CArray::Add(CString(s)); }
};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};

// A map from CString to VALUE; iteration follows insertion order.
template <class VALUE>
class CMapStringTo : public CObject {
 public:
  CMapStringTo() = default;
  CMapStringTo(const CMapStringTo&) = delete;
  CMapStringTo& operator=(const CMapStringTo&) = delete;

  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_index.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return m_index.empty(); }
  // A missing key leaves `value` as the caller set it.
  BOOL Lookup(const CString& key, VALUE& value) const {
    auto it = m_index.find(key);
    if (it == m_index.end()) return FALSE;
    value = m_items[it->second].second;
    return TRUE;
  }
  // Adds a default value for a missing key, so use Lookup to test for one. The reference is good
  // until the next insertion or removal.
  VALUE& operator[](const CString& key) {
    auto it = m_index.find(key);
    if (it != m_index.end()) return m_items[it->second].second;
    m_index.emplace(key, m_items.size());
    m_items.emplace_back(key, VALUE());
    return m_items.back().second;
  }
  void SetAt(const CString& key, const VALUE& value) { (*this)[key] = value; }
  BOOL RemoveKey(const CString& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return FALSE;
    size_t at = it->second;
    m_index.erase(it);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the removed one moved down a slot: after removing slot 1 of 4, the indexes 2
    // and 3 become 1 and 2.
    for (auto& kv : m_index) {
      if (kv.second > at) --kv.second;
    }
    return TRUE;
  }
  void RemoveAll() {
    m_index.clear();
    m_items.clear();
  }
  POSITION GetStartPosition() const { return m_items.empty() ? nullptr : toPos(0); }
  // `pos` must not be null: it would decode to the largest size_t, and at() would throw
  // std::out_of_range.
  void GetNextAssoc(POSITION& pos, CString& key, VALUE& value) const {
    size_t i = fromPos(pos);
    key = m_items.at(i).first;
    value = m_items.at(i).second;
    pos = i + 1 < m_items.size() ? toPos(i + 1) : nullptr;
  }

 private:
  // Stored as index plus one, so that slot 0 differs from the null position that ends a walk.
  static POSITION toPos(size_t i) { return reinterpret_cast<POSITION>(i + 1); }
  static size_t fromPos(POSITION p) { return reinterpret_cast<size_t>(p) - 1; }
  std::unordered_map<CString, size_t> m_index;
  std::vector<std::pair<CString, VALUE>> m_items;
};

class CMapStringToPtr : public CMapStringTo<void*> {};
class CMapStringToOb : public CMapStringTo<CObject*> {};
class CMapStringToString : public CMapStringTo<CString> {};
