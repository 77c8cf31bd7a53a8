// The common-reference montage unit: the channels from which one weighted reference was
// subtracted, with its archive record "MONTAGECOMMONREF".
#pragma once

#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"

#include "afx/Collections.h"
#include "afx/String.h"

class CArchive;

class CMtgUnit4CommonRefqv {
 public:
  CMtgUnit4CommonRefqv() = default;
  // The unit owns its lists and has no copy operations.
  CMtgUnit4CommonRefqv(const CMtgUnit4CommonRefqv&) = delete;
  CMtgUnit4CommonRefqv& operator=(const CMtgUnit4CommonRefqv&) = delete;
  ~CMtgUnit4CommonRefqv();

  // Frees the input channels and the reference terms and resets refDivisor to 1; refName and
  // crFlag stay. Returns the number of reference terms that were held.
  int cleanMontageCrInfo();
  // Stores or loads the record: 1 on success, 0 when a loaded record is refused.
  int serialize(CArchive& ar);

  CPtrArray inputChnls;  // owned CMtgChnlIdNameqv*
  CString refName;
  CPtrArray refTerms;  // owned CMtgChnlOperatorqv*
  double refDivisor = 1.0;
  int crFlag = 1;

 private:
  int serialize20160704(CArchive& ar);
};
