// Cleaning, assignment and the archive record of the individual-reference montage unit.
#include "core/sensors/electric/MtgUnit4IndividualRef.h"

#include "afx/Archive.h"

// Frees, copies and archives one input channel with its owned reference terms. Assignment and
// loading both release the present terms before adding new ones, because adding only appends. The
// archive frame is checked first, so a refused tag or version leaves the unit as it was.
CMtgUnit4IndividualRef::~CMtgUnit4IndividualRef() { cleanInput2ChnlAry(); }

int CMtgUnit4IndividualRef::cleanInput2ChnlAry() { return mtg::freeTerms(input2ChnlAry); }

CMtgUnit4IndividualRefqv& CMtgUnit4IndividualRefqv::operator=(const CMtgUnit4IndividualRefqv& s) {
  // Freeing this unit's terms first would free the source's.
  if (this == &s) return *this;
  cleanInput2ChnlAry();
  input1Id = s.input1Id;
  input1Name = s.input1Name;
  input2Name = s.input2Name;
  for (void* p : s.input2ChnlAry) {
    // Each term is duplicated, so both units can free their own; null slots are not carried over.
    if (p) input2ChnlAry.Add(new CMtgChnlOperatorqv(*static_cast<const CMtgChnlOperatorqv*>(p)));
  }
  refDivisor = s.refDivisor;
  input2Id = s.input2Id;
  return *this;
}

int CMtgUnit4IndividualRefqv::serialize(CArchive& ar) {
  if (!mtg::recordHeader(ar, "MONTAGEINDIVIDUALREF")) return 0;
  if (!serialize20160704(ar)) return 0;
  if (ar.IsStoring()) ar.Flush();
  return 1;
}

int CMtgUnit4IndividualRefqv::serialize20160704(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << input1Id << input1Name << input2Name;
    mtg::storeTerms(ar, input2ChnlAry);
    ar << refDivisor << input2Id;
    return 1;
  }
  cleanInput2ChnlAry();
  ar >> input1Id >> input1Name >> input2Name;
  mtg::loadTerms(ar, input2ChnlAry);
  ar >> refDivisor >> input2Id;
  return 1;
}
