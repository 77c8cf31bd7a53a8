// Groups of image processing objects: pointer arrays (not owning their entries) with no
// operations of their own.
#pragma once

#include "afx/Collections.h"

class CGroupVlmSrcImgPrcs {
 public:
  CGroupVlmSrcImgPrcs() = default;
  CGroupVlmSrcImgPrcs(const CGroupVlmSrcImgPrcs&) = delete;
  CGroupVlmSrcImgPrcs& operator=(const CGroupVlmSrcImgPrcs&) = delete;
  ~CGroupVlmSrcImgPrcs() { items.RemoveAll(); }

  CPtrArray items;
};

class CGroupVlmSrcImgPrcs02Operator : public CGroupVlmSrcImgPrcs {};

class CGroupVlmSrcImgPrcsqv : public CGroupVlmSrcImgPrcs02Operator {};
