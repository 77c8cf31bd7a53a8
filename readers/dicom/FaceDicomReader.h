// CFaceDicomReaderqv: the reader of DICOM series into the volume list. It is not built yet:
// the import asks for nothing and answers 0 (no files chosen).
#pragma once

#include "afx/Types.h"

class CAnaDatProcessqv;
class CFaceAnaDataqv;

class CFaceDicomReaderqv {
 public:
  CFaceDicomReaderqv() = default;
  CFaceDicomReaderqv(const CFaceDicomReaderqv&) = delete;
  CFaceDicomReaderqv& operator=(const CFaceDicomReaderqv&) = delete;
  virtual ~CFaceDicomReaderqv() = default;

  int import3DDataStd(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing, BOOL flag);
};
