// The source coherence set ("source wave network") of a trial: its items, the current item and
// slice, the cached value and slice ranges, and the drawing settings of the 2D overlay and the
// 3D network views. The set owns its items; it is written inside the trial archive or to a
// file of its own (.swnt).
#pragma once

#include "afx/Collections.h"
#include "afx/Geometry.h"
#include "afx/String.h"

#include <climits>
#include <cstdint>

class CArchive;
class CWnd;
class CSrcCohDataqv;
class CDlgSrcCohManager;

class CSrcCohFace : public CPtrArray {
 public:
  CSrcCohFace() = default;
  CSrcCohFace(const CSrcCohFace&) = delete;
  CSrcCohFace& operator=(const CSrcCohFace&) = delete;
  ~CSrcCohFace();

  int64_t getCohDataPtsTotal() const { return GetSize(); }
  // The item at the index (-1: current), null outside the list.
  CSrcCohDataqv* getSrcCohData(int64_t index) const;
  // The item at the clamped index (-1: current), null when empty.
  CSrcCohDataqv* getCohAnaData(int index) const;
  CSrcCohDataqv* getNextCohAnaData(int direction);
  int getCohDataIDCrnt() const { return cohDataIDCrnt; }
  int setCohDataIDCrnt(int index);
  int getCoh2PtsListID(int index) const;
  int setCoh2PtsListID(int index, int row);
  // Takes ownership of a non-null item; the last item becomes current. Returns the count.
  int addCohData(CSrcCohDataqv* item);
  // A new current item with storage for `slices`; null (nothing added) when it cannot be had.
  double* addSrcCohDataPt(int64_t slices, bool zero);
  int addCoherenceData(int n, const double* p1, const double* p2, double value, const CString& itemName);
  // Range of the items' values at the current slice (each item's own active slice for -1).
  int getSrcCohRange(double& min, double& max);
  int getSrcCohSlics(int64_t& min, int64_t& max);
  int cleanSrcCohData();
  int resetCohGeneralInfo();
  int64_t getNextSlice();
  int64_t getPreviousSlice();
  int64_t setCohDataSlice(int64_t slice);

  int cohDataIDCrnt = 0;
  CString name = "Source wave network";
  int64_t crntSlice = 0;
  int64_t endSlice = 0;
  int64_t minSlices = 0;
  int64_t maxSlices = 0;
  double minCohV = 0.0;
  double maxCohV = 0.0;
  int showLinks2D = 1;
  int showArrows2D = 1;
  int optionFlag = 1;
  int linkSizeByValue2D = 0;
  double linkSize3D = 1.0;
  double linkSizeMax3D = 2.0;
  int linkSize2D = 1;
  int linkSizeMax2D = 4;
  int showHubs2D = 1;
  double hubSize3D = 3.0;
  double hubSizeMax3D = 4.0;
  int hubSize2D = 1;
  int hubSizeMax2D = 4;
  int maxLinks2D = INT_MAX;  // no limit on the links drawn
  double cohThreshold = 0.0;
  int reservedA = 0;
  int drawMode2D = 0;
  int reservedB = 0;
  COLORREF linkColour = 0x7D7D7D;
  COLORREF negColour = 0xFF0000;
  COLORREF posColour = 0x0000FF;
  int reservedC = 0;

 protected:
  CSrcCohDataqv* itemAt(INT_PTR i) const { return static_cast<CSrcCohDataqv*>(GetAt(i)); }
  // The value an item shows: at crntSlice, or at its own active slice for -1.
  double shownValue(const CSrcCohDataqv& item) const;
  // The current index clamped into the list, -1 when empty.
  int clampedCurrent() const;
  int64_t stepSlice(int64_t slice);
};

class CSrcCohFace2Prcs : public CSrcCohFace {
 public:
  int deleteCohPts(int index, bool repair);
  int cutLowCorrelatPts(double threshold);
  int checkCorrectCrntSrcID();
  int checkCorrectSrcCohSlices();
  int sortCohPts(int) { return 1; }
};

class CSrcCohFace8show : public CSrcCohFace2Prcs {
 public:
  int setCohPtShow(int index, bool flag);
  int setCohPtSelect(int index, bool flag);
  // 2D link width for a value, from the range last stored by getSrcCohRange.
  int getLinkSize4CohValue2D(double value) const;
};

class CSrcCohFace9File : public CSrcCohFace8show {
 public:
  static constexpr int kVersion = 20160429;
  static constexpr int kVersionOld = 20120222;

  // Tag "SRCCOHFACE"; stores version 20160429, reads 20120222 and 20160429. 1 when the item
  // and parameter sections were both handled; 0 after a message for a wrong tag, version or
  // item. A premature end of the archive throws; the set keeps what was read.
  int serialize(CArchive& ar);
  int serialize20120222(CArchive& ar);
  int serialize20160429(CArchive& ar);
  // Loads a .swnt file; the set changes only when the whole file was read. 1 on success.
  int openFaceSrcWavNetwk(const CString& path);
  int openFaceSrcWavNetwkStd();
  // Writes a .swnt file through a temporary file renamed over the target once complete.
  int saveFaceSrcWavNetwk(const CString& path);
  int saveFaceSrcWavNetwkStd();

 private:
  int serializeItems(CArchive& ar);
  void serializeParams20160429(CArchive& ar);
  void loadParams20120222(CArchive& ar);
  void copySettings(const CSrcCohFace& from);
};

class CSrcCohFaceqv : public CSrcCohFace9File {
 public:
  CSrcCohFaceqv() = default;
  ~CSrcCohFaceqv();
  // Creates the modeless manager on first use (a child of `parent`), binds it to this set and
  // shows it; the set keeps it until it is deleted. 1, or 0 when it could not be made. The
  // function that gives a set for an index is accepted and not used.
  int showDlgSrcCoherenceManager(CWnd* parent, CSrcCohFace9File* (*setForIndex)(int));
  // Sets of different sizes are reported; neither set changes.
  int sumDatSetSrc(const CSrcCohFaceqv& other);

  CDlgSrcCohManager* manager = nullptr;
};
