// The source peak package and its archive record.
#include "source/volume_source_image/SrcPeakPkg.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <exception>
#include <new>

namespace {

// The fewest bytes one stored peak can take: flag, three grid indices, five doubles, the
// shortest string (a one-byte length) and the list number.
constexpr size_t kMinPeakBytes = 4 + 3 * 8 + 5 * 8 + 1 + 4;

void transferPeak(CArchive& ar, SAM_PEAK& p) {
  if (ar.IsStoring()) {
    ar << p.flag << p.gridX << p.gridY << p.gridZ << p.locX << p.locY << p.locZ << p.value << p.latency << p.name
       << p.listID;
  } else {
    ar >> p.flag >> p.gridX >> p.gridY >> p.gridZ >> p.locX >> p.locY >> p.locZ >> p.value >> p.latency >> p.name >>
        p.listID;
  }
}

}  // namespace

int CSrcPeakPkg::checkInitPeaks(int64_t items, int64_t peaks) {
  if (items != itemTotal || peaks != peakTotal) cleanPeaks();
  if (items < 1 || peaks < 1) return 0;
  if (!records.empty()) return 1;
  try {
    records.assign(static_cast<size_t>(items), std::vector<SAM_PEAK>(static_cast<size_t>(peaks)));
  } catch (const std::exception&) {  // bad_alloc or length_error
    records.clear();
    AfxMessageBox("Initializing Source Peak error! is memory enough?");
    return 0;
  }
  itemTotal = items;
  peakTotal = peaks;
  return 1;
}

int CSrcPeakPkg::cleanPeaks() {
  if (records.empty()) {
    itemTotal = 0;
    peakTotal = 0;
    return 0;
  }
  records.clear();
  return 1;
}

int CSrcPeakPkg::resetPeaks() {
  if (records.empty()) {
    itemTotal = 0;
    peakTotal = 0;
    return 0;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    for (size_t j = 0; j < records[i].size(); ++j) {
      SAM_PEAK& p = records[i][j];
      p = SAM_PEAK();
      p.name.Format("VxlID:%I64d Peak:%I64d", static_cast<long long>(i), static_cast<long long>(j));
    }
  }
  return 1;
}

int CSrcPeakPkg09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("SRC_PEAKS") << kVersion;
    const int result = serialize20140117(ar);
    ar.Flush();
    return result;
  }
  CString tag;
  ar >> tag;
  if (tag != "SRC_PEAKS") {
    AfxMessageBox("Source Imaging File format error");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("CSrcPeakPkg09File: Wrong file format!");
    return 0;
  }
  return serialize20140117(ar);
}

int CSrcPeakPkg09File::serialize20140117(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << itemTotal << itemCurrent << peakTotal << peakCurrent;
    const int has = hasSrcPeaks();
    ar << has;
    if (has) {
      for (auto& item : records)
        for (SAM_PEAK& p : item) transferPeak(ar, p);
    }
    ar << peakType << separation << mergePeak << mergeAll << mergeRadius << sliceFrom << sliceTo;
    return 1;
  }
  cleanPeaks();
  ar >> itemTotal >> itemCurrent >> peakTotal >> peakCurrent;
  int has = 0;
  ar >> has;
  if (has == 1) {
    // The counts come from the file: refuse those that cannot be there before allocating.
    if (itemTotal < 1 || peakTotal < 1 || itemTotal > INT64_MAX / peakTotal ||
        !ar.CanHold(static_cast<ULONGLONG>(itemTotal) * static_cast<ULONGLONG>(peakTotal), kMinPeakBytes)) {
      AfxMessageBox("Source peak counts do not fit the file!");
      itemTotal = peakTotal = 0;
      return 0;
    }
    if (!checkInitPeaks(itemTotal, peakTotal)) return 0;
    for (auto& item : records)
      for (SAM_PEAK& p : item) transferPeak(ar, p);
  }
  ar >> peakType >> separation >> mergePeak >> mergeAll >> mergeRadius >> sliceFrom >> sliceTo;
  return 1;
}

CSrcPeakPkgqv& CSrcPeakPkgqv::operator=(const CSrcPeakPkgqv& other) {
  if (this == &other) return *this;
  itemTotal = other.itemTotal;
  itemCurrent = other.itemCurrent;
  peakTotal = other.peakTotal;
  peakCurrent = other.peakCurrent;
  if (!other.hasSrcPeaks()) {
    cleanPeaks();
  } else {
    records.clear();
    if (checkInitPeaks(other.itemTotal, other.peakTotal)) records = other.records;
  }
  peakType = other.peakType;
  separation = other.separation;
  mergePeak = other.mergePeak;
  mergeAll = other.mergeAll;
  mergeRadius = other.mergeRadius;
  return *this;
}
