// Coefficient archive bytes written out field by field for the record tests, and archive helpers.
#pragma once

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace coeftest {

// Little-endian integers and doubles, MFC Unicode strings.
struct Bytes {
  std::vector<BYTE> b;
  Bytes& raw(const void* p, size_t n) {
    const BYTE* c = static_cast<const BYTE*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& u32(uint32_t v) { return raw(&v, 4); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& str(const char* ascii) {
    const size_t n = std::strlen(ascii);
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, static_cast<BYTE>(n)});
    for (size_t i = 0; i < n; ++i) b.insert(b.end(), {static_cast<BYTE>(ascii[i]), 0});
    return *this;
  }
  Bytes& append(const Bytes& other) {
    b.insert(b.end(), other.b.begin(), other.b.end());
    return *this;
  }
};

struct Slot {
  int index;
  const char* ref;
  double coef;
};

// The body of a "DATASETINFO" record after tag and version: name, type, number, then all 50
// slots (reference name, coefficient); slots not listed are an empty name and 0.
inline Bytes setBody(const char* name, uint32_t type, int32_t number, std::initializer_list<Slot> slots) {
  Bytes out;
  out.str(name).u32(type).i32(number);
  for (int i = 0; i < 50; ++i) {
    const Slot* found = nullptr;
    for (const Slot& s : slots) {
      if (s.index == i) found = &s;
    }
    out.str(found ? found->ref : "").f64(found ? found->coef : 0.0);
  }
  return out;
}

inline Bytes setRecord(const char* name, uint32_t type, int32_t number, std::initializer_list<Slot> slots) {
  Bytes out;
  out.str("DATASETINFO").i32(20080104).append(setBody(name, type, number, slots));
  return out;
}

// Runs a reader over bytes; `remaining` receives the bytes left unread.
inline int loadWith(const std::vector<BYTE>& bytes, const std::function<int(CArchive&)>& read,
                    ULONGLONG* remaining = nullptr) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  const int r = read(ar);
  if (remaining) *remaining = ar.GetRemaining();
  return r;
}

// Runs a writer and returns the bytes written.
inline std::vector<BYTE> storeWith(const std::function<int(CArchive&)>& write, int* result = nullptr) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    const int r = write(ar);
    if (result) *result = r;
    ar.Close();
  }
  return f.GetData();
}

}  // namespace coeftest
