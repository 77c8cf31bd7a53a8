// Where the head sits relative to the MEG sensor array: the reference fiducial sets measured with
// the localisation coils, the localisation records, the derived sensor-array location and
// rotation, and the archive record "HEADLOCATIONTRIAL".
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"

class CArchive;

// One localisation: a fiducial set with four carried values. Owned by the list that holds it.
struct FIDRECORD {
  double value1 = 0;
  double value2 = 0;
  INT64 value3 = 0;
  int value4 = 0;
  CFiducialqv fiducial;
};

class CHeadLocalization {
 public:
  CHeadLocalization();
  // The object owns the records of its lists: it is not copied (the complete class assigns).
  CHeadLocalization(const CHeadLocalization&) = delete;
  CHeadLocalization& operator=(const CHeadLocalization&) = delete;
  ~CHeadLocalization();

  // The standard head centre (0, 0, -27) of the CTF frame, in display axes: (0, -27, 0).
  static int getStdCTFheadCnt(double& x, double& y, double& z);
  int initDefaultHeadLocalParams();
  CFiducialqv* getCurntFiducailPts() { return &fidCurrent; }
  int setActiveFiducialqv(const CFiducialqv* fid);
  // Makes the fiducials that headLocalType names current; null when they are not available.
  CFiducialqv* getAverageFiducialPts();
  int setHeadLocalizeTime(int index);
  int getHeadLocalizeTime() const { return static_cast<int>(fidPAList.GetSize()); }
  int cleanFiducialPt();
  int cleanFiducialPARaw();
  int cleanFiducialPA();
  int resetSensorFdcPosDir();
  int getSensorLocation(double& x, double& y, double& z) const;
  int setSensorLocation(double x, double y, double z);
  int getSensorRotation(double& x, double& y, double& z) const;
  int setSensorRotation(double x, double y, double z);
  // Sensor location (and with withRotation the rotation angles in degrees) from the nasion,
  // left and right points of mriFid in a volume of nx by ny by nz cells of size sx, sy, sz.
  // sphere is not used.
  int registerMEGFiducial2MRIFiducialPts(const CFiducialqv* mriFid, bool withRotation, CSphereqv* sphere, int nx,
                                         int ny, int nz, double sx, double sy, double sz);
  int resetSensorPosDirName() { return 1; }
  int initSensorFiducial2HeadCenter() { return 0; }

  int headLocalType;
  int fidCoilCount;
  int fidWorkMode;
  CFiducialqv fidDewarStd;
  CFiducialqv fidDewarMsr;
  CFiducialqv fidHeadMsr;
  CPtrArray fidListA;      // FIDRECORD*
  CPtrArray fidPARawList;  // FIDRECORD*
  CPtrArray fidListC;      // FIDRECORD*
  CPtrArray fidPAList;     // FIDRECORD*
  int curLocalizeIndex;
  int averagedFlag;
  CFiducialqv fidCurrent;
  CSphereqv sensorLocation;
  CSphereqv sensorRotation;
  CSphereqv spareSphere1;
  CSphereqv spareSpheres3a[3];
  CSphereqv spareSphere2;
  CSphereqv spareSpheres3b[3];
  double localizeValue;
  CString localizeLabel;
  CStringArray localizeTexts;

 protected:
  static void cleanRecords(CPtrArray& list);
  static FIDRECORD* recordAt(const CPtrArray& list, INT_PTR index);
};

class CHeadLocalization01Epoch : public CHeadLocalization {
 public:
  CHeadLocalization01Epoch() = default;
  // 0 standard, 1 dewar, 2 head; any other mode gives 0 and changes nothing.
  int setFidWorkMode(int mode);
};

class CHeadLocalization02Continue : public CHeadLocalization01Epoch {
 public:
  CHeadLocalization02Continue() = default;
};

class CHeadLocalization09File : public CHeadLocalization02Continue {
 public:
  CHeadLocalization09File() = default;

  // Writes version 20160320; reads 20090606, 20110217 and 20160320 with the same body.
  int serializeqv(CArchive& ar);

 private:
  int _01serializeFiducialPts(CArchive& ar);
  int _01serializeFiducialPts20160320(CArchive& ar) { return _01serializeFiducialPts(ar); }
  // One record list: int64 slot count, then a presence flag and the record for each slot.
  int serializeRecordList(CArchive& ar, CPtrArray& list);
  int serializeTexts(CArchive& ar);
};

class CHeadLocalizationqv : public CHeadLocalization09File {
 public:
  CHeadLocalizationqv() = default;
  // Copies the three modes, the reference sets, the current set, sensor location and rotation;
  // the lists, index, flag, carried values and spare spheres of this object stay.
  CHeadLocalizationqv& operator=(const CHeadLocalizationqv& other);
};
