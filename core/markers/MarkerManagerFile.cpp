// The marker list archive "MEGLISTMKS": the current layout and the two older ones read.
#include "core/markers/MarkerManager.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <new>

namespace {

// Stores and loads a whole marker list as a tag, a version number and a body, the classes being
// nested archives with their own tag and version. Storing uses the newest layout; loading picks a
// reader by version, and each newer reader wraps more fields around the same class section. A
// failure that is returned, not thrown, ends in one message from serializeMLM.
constexpr int kCurrentVersion = 20170702;
const char* const kWrongFormat = "Wrong Mark/class/trigger  file format!!?";

}  // namespace

int CMarkerManager09File::serializeMLM(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGLISTMKS") << kCurrentVersion;
    if (!serialize20170702(ar)) {
      AfxMessageBox(kWrongFormat);
      return 0;
    }
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("MEGLISTMKS")) {
    AfxMessageBox("It is not Mark/class/trigger file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  int ok = 0;
  switch (version) {
    case 20060616: ok = serialize20060616(ar); break;
    case 20140516: ok = serialize20140516(ar); break;
    case 20170702: ok = serialize20170702(ar); break;
    default: ok = 0; break;
  }
  if (!ok) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  return 1;
}

// Current index, slot count and one slot (presence flag, nested class archive) per entry.
int CMarkerManager09File::ioClasses(CArchive& ar) {
  // On loading, the index is read after the callers have run cleanMarks, which would otherwise
  // reset it to -1.
  exchange(ar, m_nCurrentMark);
  if (ar.IsStoring()) {
    ar << static_cast<int>(m_arrMarkers.GetSize());
    for (void* v : m_arrMarkers) {
      auto* cls = static_cast<CMarkerDataqv*>(v);
      ar << static_cast<int>(cls ? 1 : 0);
      if (cls && !cls->serializeqv(ar)) return 0;
    }
    return 1;
  }
  int n = 0;
  ar >> n;
  // Each slot takes at least its presence value, so a count that the remaining data cannot hold is
  // refused before the loop starts.
  if (n > 0 && !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(int))) throw CArchiveException(CArchiveException::endOfFile);
  for (int i = 0; i < n; ++i) {
    int present = 0;
    ar >> present;
    if (present == 0) continue;
    auto* cls = new (std::nothrow) CMarkerDataqv;
    if (!cls) return 0;
    int nested = 0;
    try {
      nested = cls->serializeqv(ar);
    } catch (...) {
      delete cls;
      throw;
    }
    // After a nested record that could not be read the rest of the stream is not in step.
    if (!nested) {
      delete cls;
      return 0;
    }
    // Ownership passes to the list only here; classes added before a later failure stay in it.
    m_arrMarkers.Add(cls);
  }
  return 1;
}

int CMarkerManager09File::serialize20060616(CArchive& ar) {
  if (ar.IsLoading()) cleanMarks();
  return ioClasses(ar);
}

int CMarkerManager09File::serialize20140516(CArchive& ar) {
  if (ar.IsLoading()) cleanMarks();
  exchange(ar, m_strDescription);
  exchange(ar, m_trigScanParam.nScanMethod);
  exchange(ar, m_trigScanParam.nPulsePoint);
  exchange(ar, m_trigScanParam.dThreshold);
  exchange(ar, m_trigScanParam.strBaseName);
  return ioClasses(ar);
}

int CMarkerManager09File::serialize20170702(CArchive& ar) {
  if (!serialize20140516(ar)) return 0;
  // These two fields follow the class section, so they can be read only once all classes were read
  // in step. Loading an older layout leaves them unchanged.
  exchange(ar, m_dExtraValue);
  exchange(ar, m_nExtraSetting);
  return 1;
}
