// CEEGReaderFaceqv: the reader of EDF, EDF+, BDF and BDF+ recordings into datasets. Each read
// that succeeds appends one new dataset to the caller's array, bound to the caller's document,
// with its first trial open; a read that fails appends nothing and says why.
#pragma once

#include "afx/String.h"

class CDocument;
class CMarkerDataqv;
class CPtrArray;

class CEEGReaderFaceqv {
 public:
  CEEGReaderFaceqv() = default;
  CEEGReaderFaceqv(const CEEGReaderFaceqv&) = delete;
  CEEGReaderFaceqv& operator=(const CEEGReaderFaceqv&) = delete;
  virtual ~CEEGReaderFaceqv() = default;

  // 1 with one new dataset appended, 0 on failure. The marker store is accepted for the
  // callers and not used: the recording's events go to the new dataset's own managers.
  int readData2PA(CString path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  // Asks for the file first; 0 when cancelled or when the read fails.
  int openReadData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
};
