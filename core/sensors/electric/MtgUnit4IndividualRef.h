// The individual-reference montage unit: one input channel with its own weighted reference
// terms, and the complete class with assignment and archive record "MONTAGEINDIVIDUALREF".
#pragma once

#include "core/sensors/electric/MtgChnlOperator.h"

#include "afx/Collections.h"
#include "afx/String.h"

class CArchive;

class CMtgUnit4IndividualRef {
 public:
  CMtgUnit4IndividualRef() = default;
  CMtgUnit4IndividualRef(const CMtgUnit4IndividualRef&) = delete;
  CMtgUnit4IndividualRef& operator=(const CMtgUnit4IndividualRef&) = delete;
  ~CMtgUnit4IndividualRef();

  // Frees all terms and empties the array; returns the number of terms that were held.
  int cleanInput2ChnlAry();

  int input1Id = -1;
  CString input1Name = CString("Input1Unknown");
  CString input2Name = CString("Input2ArrayUnknown");
  CPtrArray input2ChnlAry;  // owned CMtgChnlOperatorqv*
  // The trial divides by it only when it is greater than 0 and there are two or more terms.
  double refDivisor = 1.0;
  int input2Id = -1;
};

class CMtgUnit4IndividualRefqv : public CMtgUnit4IndividualRef {
 public:
  CMtgUnit4IndividualRefqv() = default;
  CMtgUnit4IndividualRefqv(const CMtgUnit4IndividualRefqv&) = delete;
  // Replaces this unit's terms by copies of the source's and copies every other field.
  CMtgUnit4IndividualRefqv& operator=(const CMtgUnit4IndividualRefqv& src);

  // Stores or loads the record: 1 on success, 0 when a loaded record is refused.
  int serialize(CArchive& ar);

 private:
  int serialize20160704(CArchive& ar);
};
