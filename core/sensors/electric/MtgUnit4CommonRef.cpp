// Cleaning and the archive record of the common-reference montage unit.
#include "core/sensors/electric/MtgUnit4CommonRef.h"

#include "afx/Archive.h"

#include <memory>

// Frees and archives a unit that owns two pointer lists, its input channels and its reference
// terms. serialize handles the frame and passes the body to the versioned routine, whose storing
// and loading halves must keep the same field order. The destructor and the loading half share one
// cleaning routine.
CMtgUnit4CommonRefqv::~CMtgUnit4CommonRefqv() { cleanMontageCrInfo(); }

int CMtgUnit4CommonRefqv::cleanMontageCrInfo() {
  for (void* p : inputChnls) delete static_cast<CMtgChnlIdNameqv*>(p);
  inputChnls.RemoveAll();
  const int terms = mtg::freeTerms(refTerms);
  refDivisor = 1.0;
  return terms;
}

int CMtgUnit4CommonRefqv::serialize(CArchive& ar) {
  if (!mtg::recordHeader(ar, "MONTAGECOMMONREF")) return 0;
  if (!serialize20160704(ar)) return 0;
  if (ar.IsStoring()) ar.Flush();
  return 1;
}

int CMtgUnit4CommonRefqv::serialize20160704(CArchive& ar) {
  if (ar.IsStoring()) {
    mtg::storeSlots(ar, inputChnls, [](CArchive& out, const void* p) {
      const auto* c = static_cast<const CMtgChnlIdNameqv*>(p);
      out << c->chnlId << c->chnlName;
    });
    ar << refName;
    mtg::storeTerms(ar, refTerms);
    ar << refDivisor << crFlag;
    return 1;
  }
  // Loading appends to both lists, so they must be emptied first or the old channels and terms
  // would stay in front.
  cleanMontageCrInfo();
  mtg::loadSlots(ar, inputChnls, [](CArchive& in) -> void* {
    auto c = std::make_unique<CMtgChnlIdNameqv>();
    in >> c->chnlId >> c->chnlName;
    return c.release();
  });
  ar >> refName;
  mtg::loadTerms(ar, refTerms);
  ar >> refDivisor >> crFlag;
  return 1;
}
