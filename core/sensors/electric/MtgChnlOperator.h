// A weighted channel term of a montage reference, and the archive forms that both montage units
// share: lists of terms and of other owned objects, and the record frame.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CArchive;

class CMtgChnlOperatorqv {
 public:
  CString chnlName = CString("Unknown");
  // When outside the trial's channels, the trial looks the channel up by name.
  int chnlId = -1;
  double weight = 1.0;
};

namespace mtg {
// int64 slot count, then per slot int32 presence and, for a term, double weight, int32
// chnlId, CString chnlName. `terms` holds owned CMtgChnlOperatorqv pointers (or empty slots).
void storeTerms(CArchive& ar, const CPtrArray& terms);
// Appends every present term of the stored list to `terms`; empty slots are skipped.
void loadTerms(CArchive& ar, CPtrArray& terms);
// Deletes every term and empties the list; returns how many slots it held.
int freeTerms(CPtrArray& terms);
// Checks a slot count from a file against the bytes left (each slot takes its presence
// value) and throws CArchiveException(endOfFile) when the file cannot hold it.
void checkSlotCount(CArchive& ar, long long slots);
// A list of owned objects as the montage records keep it: int64 slot count, then per slot int32
// presence (0 for a null slot) and, for an object, what `item` stores of it.
void storeSlots(CArchive& ar, const CPtrArray& list, void (*item)(CArchive& ar, const void* object));
// Appends every present object of the stored list to `list`; empty slots are skipped. `item`
// reads one object and returns it, owned by the caller.
void loadSlots(CArchive& ar, CPtrArray& list, void* (*item)(CArchive& ar));
// The frame of a montage unit's record: stores the tag and version 20160704, or loads and
// checks them. A loaded tag other than this says "The opened file is not trial data or
// corrupted!", another version says nothing; both return false and the body is not read.
bool recordHeader(CArchive& ar, const char* tag);
}  // namespace mtg
