// CAnaData9File and CAnaDataqv: the volume archive "ANADATA" (one volume with its voxel, backup
// and undo blocks, information, 2D and 3D display settings and coordinates), written in version
// 20110621 and read in that version and the block versions 20110222, 20101214, 20060627 and
// 20021002; and the complete volume class.
#pragma once

#include "anatomy/analysis_data/AnaData6Viewers.h"

class CArchive;

class CAnaData9File : public CAnaData6Viewers {
 public:
  static constexpr int kVersion = 20110621;

  CAnaData9File() = default;
  ~CAnaData9File() override = default;

  // 1 written or read, 0 failed (with the message of the failing step). Loading refuses
  // another tag and the versions it has no reader for; storing refuses a voxel block of 4 GB
  // or more, which the record's 32-bit byte count cannot describe.
  int serializeCAnaDataqvx(CArchive& ar);

  int _00serializeAnaData(CArchive& ar);
  int _00serializeBkAnaData(CArchive& ar);
  int _00serializeUdAnaData(CArchive& ar);
  int _01serializeAnaDataInfo(CArchive& ar);
  int _02serializeAnaData2DShow(CArchive& ar);
  int _03serializeAnaData3DShow(CArchive& ar);
  int _04serializeAnaData4Coordinates(CArchive& ar);

 private:
  int serialize20110621(CArchive& ar);
  int serialize20110222(CArchive& ar);
  int serializeCAnaDataqv20101214(CArchive& ar);
  int serializeCAnaDataqv20060627(CArchive& ar);
  // A backup or undo block: sizes in X, Y, Z order, spacing, flag, words, fiducials.
  int serializeCopyBlock(CArchive& ar, WORD*& block, INT64& kx, INT64& ky, INT64& kz, double& sx, double& sy,
                         double& sz, CFiducialqv& fiducials, bool undo);
};

class CAnaDataqv : public CAnaData9File {
 public:
  CAnaDataqv() = default;
  ~CAnaDataqv() override = default;
};
