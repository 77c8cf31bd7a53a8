// The peaks found in a volume source image with the settings of their search, and the record
// "SRC_PEAKS" that the image archive nests.
#pragma once

#include "afx/String.h"

#include <cstdint>
#include <vector>

class CArchive;

struct SAM_PEAK {
  int flag = 0;  // nonzero when the slot holds a peak
  int64_t gridX = 0, gridY = 0, gridZ = 0;
  double locX = 0, locY = 0, locZ = 0;  // millimetres
  double value = 0;
  double latency = 0;  // milliseconds
  CString name;
  int listID = 0;
};

class CSrcPeakPkg {
 public:
  // Makes records hold items x peaks empty slots (kept when the sizes are the same); 0 for
  // sizes below 1 or when the slots cannot be allocated (the package is then without records).
  int checkInitPeaks(int64_t items, int64_t peaks);
  // Frees the records; without records the totals are zeroed and 0 returned.
  int cleanPeaks();
  // Empties every slot and names it "VxlID:<item> Peak:<peak>"; 0 without records.
  int resetPeaks();
  int hasSrcPeaks() const { return !records.empty() && itemTotal > 0 && peakTotal > 0 ? 1 : 0; }

  int64_t itemTotal = 0;
  int64_t itemCurrent = 0;
  int64_t peakTotal = 0;
  int64_t peakCurrent = 0;
  std::vector<std::vector<SAM_PEAK>> records;  // itemTotal components of peakTotal slots
  int peakType = 2;                            // 0 positive, 1 negative, 2 both
  double separation = 2.0;
  int mergePeak = 0;
  int mergeAll = 0;
  double mergeRadius = 10.0;
  int64_t sliceFrom = 0;
  int64_t sliceTo = 0;
};

class CSrcPeakPkg02Prcs : public CSrcPeakPkg {};
class CSrcPeakPkg04Show2D : public CSrcPeakPkg02Prcs {};
class CSrcPeakPkg04Show3D : public CSrcPeakPkg04Show2D {};

class CSrcPeakPkg09File : public CSrcPeakPkg04Show3D {
 public:
  static constexpr int kVersion = 20140117;
  // The "SRC_PEAKS" record, both directions. A record whose counts cannot be in the bytes that
  // are left is refused before anything is allocated. 1 on success.
  int serialize(CArchive& ar);
  int serialize20140117(CArchive& ar);
};

class CSrcPeakPkgqv : public CSrcPeakPkg09File {
 public:
  CSrcPeakPkgqv() = default;
  CSrcPeakPkgqv(const CSrcPeakPkgqv& other) { *this = other; }
  // Deep copy of counts, records and search settings; the slice range of this package stays.
  CSrcPeakPkgqv& operator=(const CSrcPeakPkgqv& other);
};
