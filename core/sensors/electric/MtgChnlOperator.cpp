// Archive form of the weighted channel terms of a montage reference.
#include "core/sensors/electric/MtgChnlOperator.h"

#include "afx/Archive.h"

#include <memory>

namespace mtg {

void checkSlotCount(CArchive& ar, long long slots) {
  if (slots > 0 && !ar.CanHold(static_cast<ULONGLONG>(slots), sizeof(int))) {
    throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  }
}

void storeTerms(CArchive& ar, const CPtrArray& terms) {
  ar << static_cast<long long>(terms.GetSize());
  for (void* p : terms) {
    const auto* t = static_cast<const CMtgChnlOperatorqv*>(p);
    if (!t) {
      ar << 0;
      continue;
    }
    ar << 1 << t->weight << t->chnlId << t->chnlName;
  }
}

void loadTerms(CArchive& ar, CPtrArray& terms) {
  long long slots = 0;
  ar >> slots;
  checkSlotCount(ar, slots);
  for (long long i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    auto t = std::make_unique<CMtgChnlOperatorqv>();
    ar >> t->weight >> t->chnlId >> t->chnlName;
    terms.Add(t.release());
  }
}

int freeTerms(CPtrArray& terms) {
  const int n = static_cast<int>(terms.GetSize());
  for (void* p : terms) delete static_cast<CMtgChnlOperatorqv*>(p);
  terms.RemoveAll();
  return n;
}

}  // namespace mtg
