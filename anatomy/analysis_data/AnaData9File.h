// CAnaData9File and CAnaDataqv: the volume archive "ANADATA" (one volume with its voxel, backup
// and undo blocks, information, 2D and 3D display settings and coordinates), written in version
// 20110621 and read in that version and the block versions 20110222, 20101214, 20060627 and
// 20021002; and the complete volume class.
#pragma once

#include "anatomy/analysis_data/AnaData7BasicProcess.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

class CArchive;

class CAnaData9File : public CAnaData7BasicProcess {
 public:
  static constexpr int kVersion = 20110621;

  CAnaData9File() = default;
  ~CAnaData9File() override = default;

  // 1 written or read, 0 failed (with the message of the failing step). Loading refuses
  // another tag and the versions it has no reader for.
  int serializeCAnaDataqvx(CArchive& ar);

  // The raw voxel file ".rsx": "MIRX", the sizes X, Y, Z as int64, the spacings as doubles,
  // then the words in memory order, all little-endian. An empty path asks for one (and
  // receives it). Reading refuses a file whose sizes do not match the bytes it holds and
  // leaves the volume as it was on every failure; only the cube, sizes and spacing change.
  int readRawDataSX(CString& path);
  // Appends ".rsx" when the lower-cased path holds it nowhere; 0 without voxels.
  int saveRawDataSX(CString& path);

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
  // The field layouts of 2003 and 2004, read only.
  int serialize2003_6_30(CArchive& ar);
  int serialize2003_7_22(CArchive& ar);
  int serialize2003_8_1(CArchive& ar);
  int serializeAnaDataqv2003_9_2(CArchive& ar);
  int serializeCAnaDataqv2003_9_28(CArchive& ar);
  int serializeCAnaDataqv2004_01_17(CArchive& ar);
  int serializeCAnaDataqv2004_01_26(CArchive& ar);
  int serializeCAnaDataqv2004_02_01(CArchive& ar);
  // Their shared parts: the voxel head (sizes Z, Y, X), the name and fifteen texts of the first
  // layouts, and the information fields of 20030902 on (with the mark colour index or not).
  int oldVoxelHead(CArchive& ar);
  void oldNameTexts(CArchive& ar);
  int oldVisibleRange(CArchive& ar);
  void oldInformation(CArchive& ar, bool markIndex);
  // A backup or undo block: sizes in X, Y, Z order, spacing, flag, words, fiducials.
  int serializeCopyBlock(CArchive& ar, WORD*& block, INT64& kx, INT64& ky, INT64& kz, double& sx, double& sy,
                         double& sz, CFiducialqv& fiducials, bool undo);
};

// The complete volume: the class readers create and the volume list owns.
class CAnaDataqv : public CAnaData9File {
 public:
  CAnaDataqv() = default;
  CAnaDataqv(const CAnaDataqv&) = delete;
  ~CAnaDataqv() override = default;
  // A deep copy: the target gets its own voxel, backup and undo blocks, the information,
  // display, colour and coordinate state; its viewers, display identities, render steps,
  // selector, pick, index and point bag stay its own.
  CAnaDataqv& operator=(const CAnaDataqv& source);

  C3DPtBagIqv pointBag;
};

// An image position and direction record; it carries nothing here.
class C3DImgPosDir {
 public:
  C3DImgPosDir() = default;
  ~C3DImgPosDir() = default;
  C3DImgPosDir& operator=(const C3DImgPosDir&) { return *this; }
};
