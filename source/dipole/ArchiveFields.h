// Record layouts list their fields once for both directions: f(a)(b)(c) stores or loads each.
#pragma once

#include "afx/Archive.h"

namespace dipole_detail {

struct Fields {
  CArchive& ar;
  template <class T>
  Fields& operator()(T& value) {
    exchange(ar, value);
    return *this;
  }
};

}  // namespace dipole_detail
