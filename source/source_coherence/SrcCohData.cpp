// Source coherence item: slice access and its archive.
#include "source/source_coherence/SrcCohData.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>

namespace {
// Reads, writes and steps through the slice values of one coherence item, and stores the item in
// an archive. The accessors share activeSlice: stepping clamps it into the vector, while getCohV
// and setCohV reject a slice outside. serialize handles the tag and version, then hands over to
// serialize20120221, whose store and load branches must keep the same field order.
int64_t clampSlice(int64_t slice, int64_t n) { return std::clamp<int64_t>(slice, 0, n - 1); }
}  // namespace

double CSrcCohData::getCohV(int64_t slice) const {
  // The active slice is range-checked as well, since it is a public field and loading does not
  // clamp it.
  if (slice == -1) slice = activeSlice;
  const double* p = values.getData();
  if (p == nullptr || slice < 0 || slice >= values.getSize()) return 0.0;
  return p[slice];
}

int CSrcCohData::setCohV(int64_t slice, double value) {
  double* p = values.getData();
  // Unlike in getCohV, -1 does not mean the active slice here; it is rejected.
  if (p == nullptr || slice < 0 || slice >= values.getSize()) return 0;
  p[slice] = value;
  activeSlice = static_cast<int>(slice);
  return 1;
}

int64_t CSrcCohData::setActSlice(int64_t slice) {
  const int64_t n = values.getSize();
  if (n <= 0) return -1;
  activeSlice = static_cast<int>(clampSlice(slice, n));
  return activeSlice;
}

int CSrcCohData::getPrevious() {
  const int64_t n = values.getSize();
  if (n <= 0) return -1;
  // Stays at 0 on the first slice. The test for n above matters because std::clamp needs a lower
  // bound no greater than the upper.
  activeSlice = static_cast<int>(clampSlice(int64_t(activeSlice) - 1, n));
  return activeSlice;
}

int CSrcCohData::getNext() {
  const int64_t n = values.getSize();
  if (n <= 0) return -1;
  activeSlice = static_cast<int>(clampSlice(int64_t(activeSlice) + 1, n));
  return activeSlice;
}

double* CSrcCohData::checkInitSrcCoh(int64_t count, bool zero) { return values.checkInitData(count, zero); }

int CSrcCohData::setCoherenceData(int n, const double* p1, const double* p2, double, const CString& itemName) {
  // A negative n copies no coordinates, but the name is still set.
  const int k = std::min(n, 4);
  for (int i = 0; i < k; ++i) {
    if (p1 != nullptr) position1[i] = p1[i];
    if (p2 != nullptr) position2[i] = p2[i];
  }
  name = itemName;
  return 1;
}

int CSrcCohData09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("SRCCOHDATA") << int(kVersion);
    const int result = serialize20120221(ar);
    ar.Flush();
    return result;
  }
  CString tag;
  ar >> tag;
  if (tag != "SRCCOHDATA") {
    AfxMessageBox("Unknown source coherence data file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Only an exact match loads, because the fields carry no markers of their own.
  if (version != kVersion) {
    AfxMessageBox("Source coherence data format error!");
    return 0;
  }
  return serialize20120221(ar);
}

int CSrcCohData09File::serialize20120221(CArchive& ar) {
  // The six records are written interleaved by component.
  double* records[6] = {position1, position2, range1, range2, extra1, extra2};
  if (ar.IsStoring()) {
    ar << methodCode << windowLength;
    // Writes component 0 of all six records, then component 1, and so on. Reordering the array
    // would make existing files load into the wrong fields.
    for (int k = 0; k < 4; ++k)
      for (double* r : records) ar << r[k];
    ar << reserved << selected << activeSlice << listRowId << show << name;
  } else {
    ar >> methodCode >> windowLength;
    for (int k = 0; k < 4; ++k)
      for (double* r : records) ar >> r[k];
    ar >> reserved >> selected >> activeSlice >> listRowId >> show >> name;
  }
  // The vector reports its own failures (tag, version, a count the data cannot hold).
  return values.serialize(ar) ? 1 : 0;
}
