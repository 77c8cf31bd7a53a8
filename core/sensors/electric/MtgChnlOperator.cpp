// Archive form of the weighted channel terms of a montage reference, of the montage records'
// slot lists and of their record frame.
#include "core/sensors/electric/MtgChnlOperator.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <memory>

namespace mtg {

// Gives the montage units one shared archive form: a record frame of tag and version, and slot
// lists whose items are handled by a callback. The term functions are those list functions with a
// callback for weighted terms. The count is checked before looping, so a damaged one throws
// instead of driving the loop; zero or a negative count passes and reads as an empty list.
void checkSlotCount(CArchive& ar, long long slots) {
  if (slots > 0) ar.RequireHold(slots, sizeof(int));
}

void storeSlots(CArchive& ar, const CPtrArray& list, void (*item)(CArchive& ar, const void* object)) {
  ar << static_cast<long long>(list.GetSize());
  for (const void* p : list) {
    if (!p) {
      ar << 0;
      continue;
    }
    ar << 1;
    item(ar, p);
  }
}

// New objects go behind whatever the list already holds, so callers empty it first. A stored list
// of term, null, term has a count of 3 but adds two objects.
void loadSlots(CArchive& ar, CPtrArray& list, void* (*item)(CArchive& ar)) {
  long long slots = 0;
  ar >> slots;
  checkSlotCount(ar, slots);
  for (long long i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (present) list.Add(item(ar));
  }
}

void storeTerms(CArchive& ar, const CPtrArray& terms) {
  storeSlots(ar, terms, [](CArchive& out, const void* p) {
    const auto* t = static_cast<const CMtgChnlOperatorqv*>(p);
    out << t->weight << t->chnlId << t->chnlName;
  });
}

void loadTerms(CArchive& ar, CPtrArray& terms) {
  loadSlots(ar, terms, [](CArchive& in) -> void* {
    // Owned here until all three fields are read, so an exception from the archive does not leak
    // the term.
    auto t = std::make_unique<CMtgChnlOperatorqv>();
    in >> t->weight >> t->chnlId >> t->chnlName;
    return t.release();
  });
}

bool recordHeader(CArchive& ar, const char* tag) {
  constexpr int kVersion = 20160704;
  if (ar.IsStoring()) {
    ar << CString(tag) << kVersion;
    return true;
  }
  CString stored;
  ar >> stored;
  if (stored.Compare(CString(tag)) != 0) {
    AfxMessageBox("The opened file is not trial data or corrupted!");
    return false;
  }
  int version = 0;
  ar >> version;
  // A version without a reader is refused without a message.
  return version == kVersion;
}

int freeTerms(CPtrArray& terms) {
  const int n = static_cast<int>(terms.GetSize());
  for (void* p : terms) delete static_cast<CMtgChnlOperatorqv*>(p);
  terms.RemoveAll();
  return n;
}

}  // namespace mtg
