// The peaks found in a volume source image with the settings of their search, and the record
// "SRC_PEAKS" that the image archive nests; the per-component value statistics of an image and
// their record "SIPARAM".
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
  // A record (-1: the current component or peak), each index brought into range; null
  // without records.
  SAM_PEAK* getPeak(int64_t item, int64_t peak);
  // The millimetre position of a record as getPeak finds it; outputs 0 and result 0 without
  // records.
  int getPeakID2Location(int64_t item, int64_t peak, double& x, double& y, double& z);
  // Makes current the first peak of the current component with this list number and returns
  // its index; -1 when none has it (or the current component is out of range), 0 without records.
  int setSrcPeakCurrent2ListID(int listID);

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

 protected:
  // True, with the totals zeroed, when there are no records.
  bool zeroedWithoutRecords();
};

class CSrcPeakPkg02Prcs : public CSrcPeakPkg {
 public:
  // Step to the next peak of the current component (after the last: the first) or to the
  // previous one (before the first: the first); null without records or for a current
  // component out of range.
  SAM_PEAK* getNexSrcPeak();
  SAM_PEAK* getPreviousSrcPeak();
  // The current record, the current component and peak brought into range and kept so.
  SAM_PEAK* getCurrentPeak();
  // The peaks of the current component (brought into range) and their count; null and 0
  // without records.
  SAM_PEAK* getCurrentPeakArray(int64_t& count);
  CString getPeakInfoAll() const;
  CString getPeakInfoKey() const;
};

class CSrcPeakPkg04Show2D : public CSrcPeakPkg02Prcs {
 public:
  // The flagged peak within half the merge radius of a voxel (distance weighted per axis):
  // the nearest peak of the current component with mergeAll, else the current peak. 1 with its
  // grid indices written over ix, iy, iz; 0 with them unchanged.
  int getCorrectXYZ(int64_t& ix, int64_t& iy, int64_t& iz, double wx, double wy, double wz) const;

 protected:
  // The chosen peak of the current component: 1 with its grid indices written over ix, iy, iz;
  // 0 with them unchanged.
  template <class Distance>
  int nearPeak(double limit, Distance distance, int64_t& ix, int64_t& iy, int64_t& iz) const;
};

class CSrcPeakPkg04Show3D : public CSrcPeakPkg04Show2D {
 public:
  // As getCorrectXYZ for a millimetre position, within the whole merge radius.
  int getPeakXYZ4ColorF(double x, double y, double z, int64_t& ix, int64_t& iy, int64_t& iz) const;
};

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

// Per-component statistics of the values of an image, one element per value of a voxel: of
// the values that are 0 or more (pos) and of the negative ones (neg).
class CSrcDataParam {
 public:
  // All twelve arrays freed, then sized n; 0 for n below 1 or a failed allocation.
  int checkInitParam(int64_t n);
  int cleanData();

  std::vector<double> posMin, posMax, posRange;
  std::vector<int64_t> posCount;
  std::vector<double> posHasD;
  std::vector<int> posHasI;
  std::vector<double> negMin, negMax, negRange;
  std::vector<int64_t> negCount;
  std::vector<double> negHasD;
  std::vector<int> negHasI;
};

class CSrcDataParamqv : public CSrcDataParam {
 public:
  // The record "SIPARAM": a tag and a version, no values. 1 on success, 0 after a message.
  int serializeSIP(CArchive& ar);
  int serialize20100918(CArchive&) { return 1; }
};
