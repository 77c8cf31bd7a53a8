// C3DPtB9File: the point set's settings block "SETMENTATIONDATA" in the archives that nest it.
#pragma once

#include "anatomy/segmentation/3DPtB7SrcOperate.h"

class C3DPtB9File : public C3DPtB7SrcOperate {
 public:
  static constexpr INT32 kVersion = 20101004;

  C3DPtB9File() = default;
  ~C3DPtB9File() override = default;

  // Stores or loads the block: tag, version, the eight options, the seed block. Loading
  // reads into temporaries and takes them only when the whole block was read; 0 with a
  // message for another tag (case matters) or version, the point set unchanged. A block cut
  // short throws the archive's end-of-file exception, the point set unchanged.
  int serialize3DPtB6Filex(CArchive& ar);

 private:
  int serialize20101004(CArchive& ar);
};
