// One source coherence item: the coherence between two source points over a series of slices
// (time windows or frequency bands), the records that describe what was correlated, and the
// state the manager list needs. Items are owned by their set and written inside its file.
#pragma once

#include "afx/String.h"
#include "outside/matrix/Matrix1D.h"

#include <cstdint>

class CArchive;

class CSrcCohData {
 public:
  CSrcCohData() = default;
  CSrcCohData(const CSrcCohData&) = default;
  CSrcCohData& operator=(const CSrcCohData&) = default;
  ~CSrcCohData() = default;

  int64_t getSlices() const { return values.getSize(); }
  // Value of a slice (-1: the active slice); 0 outside the vector.
  double getCohV(int64_t slice) const;
  // Stores the value and makes the slice active; 0 (no change) outside the vector.
  int setCohV(int64_t slice, double value);
  // Clamps into the slices and makes it active; -1 without slices.
  int64_t setActSlice(int64_t slice);
  int getPrevious();
  int getNext();
  // Storage for `count` slices, or null when it cannot be had.
  double* checkInitSrcCoh(int64_t count, bool zero);
  // Copies the first min(n, 4) coordinates of both positions and sets the name; the value is
  // not stored and the slices stay as they are.
  int setCoherenceData(int n, const double* p1, const double* p2, double value, const CString& itemName);

  int windowLength = 0;
  int methodCode = -1;
  double position1[4] = {0, 0, 0, 0};
  double position2[4] = {0, 0, 0, 0};
  double range1[4] = {0, 0, 0, 0};
  double range2[4] = {0, 0, 0, 0};
  double extra1[4] = {0, 0, 0, 0};
  double extra2[4] = {0, 0, 0, 0};
  int activeSlice = 0;
  CMMatrix1Dqv values;
  CString name = "CCDataset";
  int listRowId = 0;
  bool show = true;
  int reserved = 0;
  int selected = 0;
};

class CSrcCohData00Time : public CSrcCohData {};
class CSrcCohData02Process : public CSrcCohData00Time {};
class CSrcCohData08Show : public CSrcCohData02Process {};

class CSrcCohData09File : public CSrcCohData08Show {
 public:
  static constexpr int kVersion = 20120221;

  // Tag "SRCCOHDATA", version 20120221. Storing gives 1. Loading gives 1, or 0 after a message
  // for a wrong tag or version, or when the slice vector cannot be read; a premature end of the
  // archive throws.
  int serialize(CArchive& ar);
  int serialize20120221(CArchive& ar);
};

class CSrcCohDataqv : public CSrcCohData09File {};
