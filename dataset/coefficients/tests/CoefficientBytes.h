// Coefficient archive bytes written out field by field for the record tests, and archive helpers.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace coeftest {

using Bytes = testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;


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



}  // namespace coeftest
