// An information box of the current frame buffer's bit depths.
#pragma once

#include "afx/String.h"

class CGLUqv {
 public:
  CGLUqv() = default;
  CGLUqv(const CGLUqv&) = default;
  CGLUqv& operator=(const CGLUqv&) = default;
  virtual ~CGLUqv() = default;

  // Shows the red, green, blue, alpha and colour-index bit counts and the index-mode flag of the
  // caller's current context in a message box. 1.
  int getBitplaneInfo();
  // The lines of that box, one "name:%d \n" per value.
  static CString bitplaneText();
};
