// CVirtSnsParam...: the record of one virtual sensor (names, position, orientation, kind, IDs)
// with its archive "VIRTCHNLDATASET" and the surround-point factory.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;

class CVirtSnsParam {
 public:
  // Values of `kind`; 1..5 are primary kinds and 7..8 mirror kinds, not told apart here.
  enum VirtSnsKind : int {
    kindNone = 0,
    kindPrimary = 1,
    kindPrimaryLast = 5,
    kindSeegExtended = 6,
    kindMirror = 7,
    kindMirrorLast = 8,
    kindSurround = 9,
  };

  CVirtSnsParam() = default;
  CVirtSnsParam(const CVirtSnsParam&) = default;
  CVirtSnsParam& operator=(const CVirtSnsParam&) = default;
  ~CVirtSnsParam() = default;

  // Copies x, y, z of each non-null vector (the fourth components stay); the number copied.
  int setChannelLOciDir(const double* loc, const double* dir);
  // id = the next value of the process-wide 64-bit ID counter + offset, at least 1; stored into
  // `linkID` and/or `uniqueID` as asked; returns id. Every call takes a new counter value, so
  // sensors made at the same moment (or on several threads) with the same offset never share an ID.
  INT64 makeUniqueID(int offset, int setLink, int setOwn);
  int isPrimaryVs() const { return kind >= kindPrimary && kind <= kindPrimaryLast ? 1 : 0; }
  // Negates x, y and z of the location.
  int mirrorPosition();
  // Negates x of the location only.
  int mirrorLeftRight();

  // Sets the counter value the next makeUniqueID takes and returns the one it would have taken.
  // The counter starts at the wall clock in microseconds, so that the IDs of a new session lie
  // above those that earlier sessions stored in their files.
  static INT64 setNextUniqueID(INT64 next);

  CString label = CString("Non");
  CString name = CString("Non");
  int auxCode = 0;
  int visible = 1;
  double location[4] = {0, 0, 0, 0};
  double direction[4] = {0, 0, 0, 0};
  int kind = kindNone;
  int linkIndexA = -1;
  int linkIndexB = -1;
  int surroundIndex = 0;
  INT64 linkID = 0;
  INT64 uniqueID = 0;
  int auxValue = 0;

};

class CVirtSnsParam9File : public CVirtSnsParam {
 public:
  static constexpr int kVersion = 20180717;

  // Stores version 20180717 and flushes; loads 20120207 and 20180717. 1 done, 0 failed.
  int serializeqv(CArchive& ar);

 private:
  int serialize20120207(CArchive& ar);
  int serialize20180717(CArchive& ar);
};

class CVirtSnsParamqv : public CVirtSnsParam9File {
 public:
  // A new surround point (the caller owns it) at this sensor's location + (dx, dy, dz), kind 9,
  // this sensor's link indices, `surroundIndex` = index; everything else at its defaults.
  // Null when memory runs out.
  CVirtSnsParamqv* getSurroundPts(int index, double dx, double dy, double dz, CString name) const;
};
