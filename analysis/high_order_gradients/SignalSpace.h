// CSignalSpaceProjection4Modeling ... CSignalSpaceVectorqv: containers of a signal-space
// projection matrix and of a set of signal-space vectors, with their archives "SIGSPCPROMOD" and
// "SIGNALSPACEVECTOR".
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

class CArchive;

class CSignalSpaceProjection4Modeling {
 public:
  CSignalSpaceProjection4Modeling() = default;
  CSignalSpaceProjection4Modeling(const CSignalSpaceProjection4Modeling&) = delete;
  CSignalSpaceProjection4Modeling& operator=(const CSignalSpaceProjection4Modeling&) = delete;
  virtual ~CSignalSpaceProjection4Modeling();

  // Rows and list freed, order 0. 1.
  int cleanData();

  CString name;
  int attribute = 0;
  int order = 0;               // the matrix is order x order
  std::vector<int> indices;    // the growable list of int32 values
  double** matrix = nullptr;   // order rows of order values, or null
};

class CSignalSpaceProjection4Modelingqv : public CSignalSpaceProjection4Modeling {
 public:
  static constexpr int kVersion = 20080111;

  CSignalSpaceProjection4Modelingqv() = default;
  CSignalSpaceProjection4Modelingqv& operator=(const CSignalSpaceProjection4Modelingqv& other);

  // Writes, or reads: a wrong tag or version gives a message and 0 with the container as it was;
  // counts beyond what the archive still holds give 0 with the container empty.
  int serializeqv(CArchive& ar);

 private:
  int serializeqv20080111(CArchive& ar);
};

class CSignalSpaceVector {
 public:
  CSignalSpaceVector() = default;
  CSignalSpaceVector(const CSignalSpaceVector&) = delete;
  CSignalSpaceVector& operator=(const CSignalSpaceVector&) = delete;
  virtual ~CSignalSpaceVector();

  int cleanData();

  CString name;
  int attribute = 0;
  int length = 0;   // N, values a vector
  int vectors = 0;  // K
  CStringArray strings;
  std::vector<int> indices;
  double** matrix = nullptr;  // K rows of N values, or null
};

class CSignalSpaceVectorqv : public CSignalSpaceVector {
 public:
  static constexpr int kVersion = 20080111;

  CSignalSpaceVectorqv() = default;
  CSignalSpaceVectorqv& operator=(const CSignalSpaceVectorqv& other);

  int serializeqv(CArchive& ar);

 private:
  int serializeqv20080111(CArchive& ar);
};
