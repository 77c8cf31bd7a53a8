/*
 * Reads and writes the region record and manages the per-source arrays. A record is a tag, a
 * version and the members; one routine moves the members in both directions, so the two layouts
 * cannot drift apart. The arrays are released before they are made again, and null pointers mark
 * those that do not exist.
 */
#include "source/volume_source_coherence_image/NtwkRegion.h"

#include "source/volume_source_image/SrcImagArchive.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

#include <new>

using srcimgarchive::transfer;

int CNtwkRegion09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("NTWKREGION") << kVersion;
    serialize20160823(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  // The version is read only once the tag matches. A refusal does not rewind the archive: what was
  // read stays consumed.
  if (tag != "NTWKREGION") {
    AfxMessageBox("CNtwkRegion09File File format error");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("CNtwkRegion09File File format error");
    return 0;
  }
  return serialize20160823(ar);
}

int CNtwkRegion09File::serialize20160823(CArchive& ar) {
  // Read into a copy first, so a record that ends early leaves the region as it was.
  CNtwkRegion r = *this;
  // The order of these tables is the order of the record. Moving an entry would make existing
  // records load into the wrong members without any message, since the version would still match.
  int32_t* flags[] = {&r.seedRegionOn, &r.resultRegionOn};
  double* boxes[] = {&r.seedXmin,   &r.seedXmax,   &r.seedYmin,   &r.seedYmax,   &r.seedZmin,   &r.seedZmax,
                     &r.resultXmin, &r.resultXmax, &r.resultYmin, &r.resultYmax, &r.resultZmin, &r.resultZmax};
  int64_t* voxels[] = {&r.seedVxlXmin,   &r.seedVxlXmax,   &r.seedVxlYmin,   &r.seedVxlYmax,
                       &r.seedVxlZmin,   &r.seedVxlZmax,   &r.resultVxlXmin, &r.resultVxlXmax,
                       &r.resultVxlYmin, &r.resultVxlYmax, &r.resultVxlZmin, &r.resultVxlZmax};
  for (int32_t* v : flags) transfer(ar, *v);
  for (double* v : boxes) transfer(ar, *v);
  for (int64_t* v : voxels) transfer(ar, *v);
  // The base reference limits the assignment to the plain region members. When storing, the copy
  // is simply dropped.
  if (ar.IsLoading()) static_cast<CNtwkRegion&>(*this) = r;
  return 1;
}

int CSrcCohDataParam::checkInitParam(int64_t length) {
  cleanData();
  if (length <= 0) return 0;
  const auto n = static_cast<size_t>(length);
  for (double*& a : d1) {
    // A failed allocation leaves null here, and cleanData has already cleared the later pointers,
    // so a partly built set can still be released. The elements hold no defined values until the
    // caller writes them.
    if (!(a = new (std::nothrow) double[n])) return 0;
  }
  if (!(i1 = new (std::nothrow) int32_t[n])) return 0;
  for (double*& a : d2) {
    if (!(a = new (std::nothrow) double[n])) return 0;
  }
  if (!(i2 = new (std::nothrow) int32_t[n])) return 0;
  return 1;
}

int CSrcCohDataParam::cleanData() {
  for (double*& a : d1) {
    delete[] a;
    a = nullptr;
  }
  delete[] i1;
  i1 = nullptr;
  for (double*& a : d2) {
    delete[] a;
    a = nullptr;
  }
  delete[] i2;
  i2 = nullptr;
  extra = 0;
  return 1;
}
