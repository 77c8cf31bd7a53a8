// CBioAnaData09File and CBioAnaDataqv: the bio-image archive "BIOANADATAQV" (version
// 20140728: header, current, backup and undo blocks, information, 2D and 3D display settings
// and coordinates), the raw image file ".bid", and the complete bio-image class.
#pragma once

#include "anatomy/bio_analysis_data/BioAnaDataViewer.h"

class CArchive;

class CBioAnaData09File : public CBioAnaData07Process {
 public:
  static constexpr int kVersion = 20140728;

  CBioAnaData09File() = default;

  // 1 written or read, 0 failed (with the message of the failing step). A load reads into a
  // fresh image and takes its fields over only when the whole body was read, so a refused or
  // truncated archive leaves this image as it was; windows, links and the unarchived fields
  // stay this image's own. Reading past the end throws CArchiveException, as archives do.
  int serializeCAnaDataqvx(CArchive& ar);

  // The raw image file: "BIDX", the sizes X, Y, Z as int64, the spacings as doubles, then the
  // words in array order, all little-endian. An empty path asks for one and receives it.
  // Reading refuses a file whose sizes do not match the bytes it holds and changes nothing on
  // any failure. Saving writes beside the target and replaces it only when all was written.
  int saveRawDataSX(CString& path);
  int readRawDataSX(CString& path);

 private:
  int serialize20140728(CArchive& ar);
  int serializeHeader(CArchive& ar);
  int _00serializeAnaData(CArchive& ar);
  int _01serializeBkAnaData(CArchive& ar);
  int _02serializeUdAnaData(CArchive& ar);
  int _03serializeAnaDataInfo(CArchive& ar);
  int _04serializeAnaData2DShow(CArchive& ar);
  int _05serializeAnaData3DShow(CArchive& ar);
  int _06serializeAnaData4Coordinates(CArchive& ar);
  int serializeCopyBlock(CArchive& ar, CBioBlock& block, CFiducialqv& fiducials);
  // Takes over the archived fields of a freshly loaded image.
  void adoptLoaded(CBioAnaData09File&& loaded);
};

// The complete bio-image: the class loaders, processors and lists create and pass around.
class CBioAnaDataqv : public CBioAnaData09File {
 public:
  CBioAnaDataqv() = default;
  CBioAnaDataqv(const CBioAnaDataqv&) = delete;
  // A deep copy: the target gets its own current, backup and undo arrays and the source's
  // sizes, display, colour, information and coordinate state; its windows, links, point bag,
  // display counters, render steps and the fields listed as its own stay as they were.
  CBioAnaDataqv& operator=(const CBioAnaDataqv& source);

  C3DPtBagIqv pointBag;
};
