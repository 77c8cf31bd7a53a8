// The settings of a trigger scan that a marker manager keeps with the classes it found.
#pragma once

#include "afx/String.h"

struct TrigScanParam {
  // Position in the sorted list "Abs Mean", "Abs Mini", "Basic", "DC Off".
  int nScanMethod = 0;
  // Position in the sorted list "Pulse Begin", "Pulse End", "Pulse Peak".
  int nPulsePoint = 0;
  double dThreshold = 0.0;
  CString strBaseName;
};
