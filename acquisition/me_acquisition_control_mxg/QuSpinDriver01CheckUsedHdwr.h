// CQuSpinDriver01CheckUsedHdwr: the layer of the QuSpin driver chain that the others build on;
// it holds the chain's virtual destructor and nothing else.
#pragma once

#include "acquisition/me_acquisition_control_mxg/QuSpinDriver.h"

class CQuSpinDriver01CheckUsedHdwr : public CQuSpinDriver {
 public:
  CQuSpinDriver01CheckUsedHdwr() = default;
  ~CQuSpinDriver01CheckUsedHdwr() override;
};
