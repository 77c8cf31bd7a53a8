// Head localisation: reference and current fiducials, localisation records, the sensor-array
// location and rotation, and the "HEADLOCATIONTRIAL" archive record.
#include "core/sensors/magnetic/HeadLocalization.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/geometry/CoordinateProcess.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Storing writes this number right after the tag, and loading accepts it beside two older numbers
// that share one body layout. The body has no field lengths to skip by, so a changed field order
// or a new field needs a new number here and its own reading branch for the old ones.
constexpr int kVersionWritten = 20160320;
const char* const kNotHeadLocalization = "The opened file is not trial head localization!";
constexpr double kPi = 3.14159265358979;  // the value the stored angles were made with

// One-argument arc tangent of a quotient in degrees; a quotient 0/0 of a degenerate set gives 0
// instead of NaN.
double angleOf(double numerator, double denominator) {
  // Other zero denominators need no test: 3/0 is infinity, whose arc tangent is 90 degrees. The
  // quotient loses the quadrant, so results stay within -90 to 90, and (1, -1) gives -45 just as
  // (-1, 1) does.
  if (numerator == 0 && denominator == 0) return 0.0;
  return std::atan(numerator / denominator) * 180 / kPi;
}

}  // namespace

CHeadLocalization::CHeadLocalization()
    : headLocalType(1),
      fidCoilCount(3),
      fidWorkMode(2),
      curLocalizeIndex(0),
      averagedFlag(0),
      localizeValue(10.0) {
  // The spheres serve as plain triples here: the centre of sensorLocation holds a position and the
  // centre of sensorRotation holds three angles in degrees.
  sensorLocation.zeroSphere();
  sensorRotation.zeroSphere();
}

CHeadLocalization::~CHeadLocalization() {
  cleanRecords(fidListA);
  cleanRecords(fidPARawList);
  cleanRecords(fidListC);
  cleanRecords(fidPAList);
}

// The array stores void pointers, so the cast is what makes the destructor of the record run.
// Emptying the list afterwards keeps the deleted pointers from being reached or deleted again.
void CHeadLocalization::cleanRecords(CPtrArray& list) {
  for (void* p : list) delete static_cast<FIDRECORD*>(p);
  list.RemoveAll();
}

FIDRECORD* CHeadLocalization::recordAt(const CPtrArray& list, INT_PTR index) {
  if (index < 0 || index >= list.GetSize()) return nullptr;
  return static_cast<FIDRECORD*>(list[index]);
}

int CHeadLocalization::getStdCTFheadCnt(double& x, double& y, double& z) {
  x = 0;
  y = 0;
  z = -27;
  CCoordinateProcess::cvtCtf_D3Dqv(x, y, z);
  return 1;
}

// Fills fidDewarStd alone. The values reach fidCurrent when getAverageFiducialPts runs with
// headLocalType 0.
int CHeadLocalization::initDefaultHeadLocalParams() {
  CFiduciaryPtqv* p = fidDewarStd.fidPt;
  p[CFiducial::kNasion].setFidPtPosition(0, -21, 8);
  p[CFiducial::kLeft].setFidPtPosition(8, -21, 0);
  p[CFiducial::kRight].setFidPtPosition(-8, -21, 0);
  p[CFiducial::kInion].setFidPtPosition(0, -21, -8);
  p[CFiducial::kTop].setFidPtPosition(0, -13, 0);
  p[CFiducial::kBottom].setFidPtPosition(0, 0, 0);
  return 1;
}

int CHeadLocalization::setActiveFiducialqv(const CFiducialqv* fid) {
  if (!fid) return 0;
  fidCurrent = *fid;
  return 1;
}

// The result points at fidCurrent, not at the chosen reference set, so changes made through it
// leave fidDewarStd and fidHeadMsr alone and last until fidCurrent is next overwritten.
CFiducialqv* CHeadLocalization::getAverageFiducialPts() {
  switch (headLocalType) {
    case 0:
      fidCurrent = fidDewarStd;
      return &fidCurrent;
    case 1:
      fidCurrent = fidHeadMsr;
      return &fidCurrent;
    case 2: {
      // The two records are checked before the current set is cleared, so that a failure
      // does not lose it.
      const FIDRECORD* a = recordAt(fidPAList, 0);
      const FIDRECORD* b = recordAt(fidPAList, 1);
      if (!a || !b) return nullptr;
      fidCurrent.resetAllFiducialPt();
      // The loop runs over the enumerators from kNasion to kRight, so their order in CFiducial
      // matters. Further points keep what resetAllFiducialPt gave them, and records after the
      // second in fidPAList take no part in the mean.
      for (int p = CFiducial::kNasion; p <= CFiducial::kRight; ++p)
        for (int k = 0; k < 3; ++k)
          fidCurrent.fidPt[p].posXYZ[k] = (a->fiducial.fidPt[p].posXYZ[k] + b->fiducial.fidPt[p].posXYZ[k]) * 0.5;
      averagedFlag = 1;
      return &fidCurrent;
    }
    default:
      AfxMessageBox("head localization type error");
      return nullptr;
  }
}

// The index is clamped, not refused: with three records, 7 selects record 2 and -4 selects record
// 0. An empty list returns 0 and leaves both the index and the current set as they were.
int CHeadLocalization::setHeadLocalizeTime(int index) {
  const INT_PTR n = fidPAList.GetSize();
  if (n == 0) return 0;
  curLocalizeIndex = static_cast<int>(std::clamp<INT_PTR>(index, 0, n - 1));
  const FIDRECORD* r = recordAt(fidPAList, curLocalizeIndex);
  if (!r) return 0;
  fidCurrent = r->fiducial;
  return 1;
}

int CHeadLocalization::cleanFiducialPt() {
  // With the lists emptied no record is selected, hence -1. The loading code calls this first and
  // then overwrites the value with the stored index.
  curLocalizeIndex = -1;
  cleanRecords(fidListA);
  cleanRecords(fidPARawList);
  cleanRecords(fidListC);
  cleanRecords(fidPAList);
  localizeTexts.RemoveAll();
  return 1;
}

int CHeadLocalization::cleanFiducialPARaw() {
  cleanRecords(fidPARawList);
  return 1;
}

// curLocalizeIndex keeps its value here, unlike in cleanFiducialPt; the next setHeadLocalizeTime
// on a refilled list sets it anew.
int CHeadLocalization::cleanFiducialPA() {
  cleanRecords(fidPAList);
  return 1;
}

int CHeadLocalization::resetSensorFdcPosDir() {
  sensorLocation.zeroSphere();
  sensorRotation.zeroSphere();
  return 1;
}

namespace {

int centreOf(const CSphereqv& s, double& x, double& y, double& z) {
  x = s.centreX;
  y = s.centreY;
  z = s.centreZ;
  return 1;
}

// Moves the centre and nothing else, so other sphere fields survive a set, whereas zeroSphere is
// what the reset and the registration use.
int placeCentre(CSphereqv& s, double x, double y, double z) {
  s.centreX = x;
  s.centreY = y;
  s.centreZ = z;
  return 1;
}

}  // namespace

int CHeadLocalization::getSensorLocation(double& x, double& y, double& z) const {
  return centreOf(sensorLocation, x, y, z);
}
int CHeadLocalization::setSensorLocation(double x, double y, double z) { return placeCentre(sensorLocation, x, y, z); }
int CHeadLocalization::getSensorRotation(double& x, double& y, double& z) const {
  return centreOf(sensorRotation, x, y, z);
}
int CHeadLocalization::setSensorRotation(double x, double y, double z) { return placeCentre(sensorRotation, x, y, z); }

int CHeadLocalization::registerMEGFiducial2MRIFiducialPts(const CFiducialqv* mriFid, bool withRotation, CSphereqv*,
                                                          int nx, int ny, int nz, double sx, double sy, double sz) {
  if (!mriFid) return 0;
  sensorLocation.zeroSphere();
  sensorRotation.zeroSphere();
  const CFiducialqv fid = *mriFid;
  const double* N = fid.fidPt[CFiducial::kNasion].posXYZ;
  const double* L = fid.fidPt[CFiducial::kLeft].posXYZ;
  const double* R = fid.fidPt[CFiducial::kRight].posXYZ;
  // Half the volume's extent on each axis, subtracted to move the origin from the volume's corner
  // to its middle: 256 cells of size 1 give 128.
  const double hx = nx * sx * 0.5, hy = ny * sy * 0.5, hz = nz * sz * 0.5;
  // The location is the midpoint of the left and right points, measured from the volume's middle.
  // With hx = 128, L[0] = 200 and R[0] = 60 it is (72 - 68) * 0.5 = 2.
  sensorLocation.centreX = ((L[0] - hx) + (R[0] - hx)) * 0.5;
  sensorLocation.centreY = ((L[1] - hy) + (R[1] - hy)) * 0.5;
  sensorLocation.centreZ = ((L[2] - hz) + (R[2] - hz)) * 0.5;
  if (withRotation) {
    // The midpoint is cut to whole units towards zero for the angles, while sensorLocation keeps
    // its fraction; 2.7 becomes 2 and -2.7 becomes -2.
    const double cy = std::trunc((L[1] + R[1] - 2 * hy) * 0.5);
    const double cz = std::trunc((L[2] + R[2] - 2 * hz) * 0.5);
    const double cx = std::trunc((L[0] + R[0] - 2 * hx) * 0.5);
    sensorRotation.centreX = angleOf(N[1] - cy - hy, N[2] - cz - hz);
    sensorRotation.centreY = angleOf(R[2] - cz - hz, R[0] - cx - hx);
    // With hx = hy = 128, cx = 2, cy = 0, L[0] = 200 and L[1] = 130 this is the arc tangent of
    // 2/70, about 1.64 degrees.
    sensorRotation.centreZ = angleOf(L[1] - cy - hy, L[0] - cx - hx);
  }
  return 1;
}

int CHeadLocalization01Epoch::setFidWorkMode(int mode) {
  if (mode < 0 || mode > 2) return 0;
  fidWorkMode = mode;
  return 1;
}

int CHeadLocalization09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("HEADLOCATIONTRIAL") << kVersionWritten;
    return _01serializeFiducialPts20160320(ar) ? 1 : 0;
  }
  CString tag;
  // The tag is checked before the version is read, so a foreign archive is refused while this
  // object still holds its old contents.
  ar >> tag;
  if (tag != "HEADLOCATIONTRIAL") {
    AfxMessageBox(kNotHeadLocalization);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == 20090606 || version == 20110217 || version == kVersionWritten) return _01serializeFiducialPts(ar);
  AfxMessageBox("Wrong file format int CHeadLocalization09File!!?");
  return 0;
}

int CHeadLocalization09File::serializeRecordList(CArchive& ar, CPtrArray& list) {
  if (ar.IsStoring()) {
    ar << static_cast<INT64>(list.GetSize());
    for (void* p : list) {
      auto* r = static_cast<FIDRECORD*>(p);
      // A null slot is stored as a bare 0 flag, which keeps the count in step with the flags that
      // follow it.
      ar << static_cast<int>(r ? 1 : 0);
      if (!r) continue;
      ar << r->value1 << r->value2 << r->value3 << r->value4;
      if (!r->fiducial.serialize(ar)) return 0;
    }
    return 1;
  }
  INT64 count = 0;
  ar >> count;
  // Every slot holds at least its presence flag: a count past the stored data is the archive
  // ending inside the record, raised before anything is allocated for it.
  ar.RequireHold(count, sizeof(int));
  for (INT64 i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    // Empty slots are not rebuilt. Three stored slots with a null in the middle load as two
    // records, and the third one moves to index 1.
    if (!present) continue;
    FIDRECORD* r = nullptr;
    try {
      r = new FIDRECORD;
      // The list takes ownership before the fields are read, so a record whose reading fails or
      // throws is still freed with the list. If Add itself runs out of memory, the handler deletes
      // the record.
      list.Add(r);
    } catch (const std::bad_alloc&) {
      delete r;
      return 0;
    }
    ar >> r->value1 >> r->value2 >> r->value3 >> r->value4;
    // A refused fiducial record leaves the stream inside it: nothing after it fits.
    if (!r->fiducial.serialize(ar)) return 0;
  }
  return 1;
}

int CHeadLocalization09File::serializeTexts(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<INT64>(localizeTexts.GetSize());
    for (const CString& s : localizeTexts) ar << s;
    return 1;
  }
  INT64 count = 0;
  ar >> count;
  // A stored string takes at least its length byte.
  ar.RequireHold(count, 1);
  for (INT64 i = 0; i < count; ++i) {
    CString s;
    ar >> s;
    localizeTexts.Add(s);
  }
  return 1;
}

// Storing and loading share the statements below the branch, so their order is the file format for
// both. The spare spheres are not part of it.
int CHeadLocalization09File::_01serializeFiducialPts(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << headLocalType << fidCoilCount << fidWorkMode << curLocalizeIndex << averagedFlag << localizeValue
       << localizeLabel;
  } else {
    // Records are appended while loading, so the old ones must go first. From here on a 0 result
    // or an exception leaves the object partly loaded, with its former lists and texts gone.
    cleanFiducialPt();
    ar >> headLocalType >> fidCoilCount >> fidWorkMode >> curLocalizeIndex >> averagedFlag >> localizeValue >>
        localizeLabel;
  }
  for (CPtrArray* list : {&fidListA, &fidPARawList, &fidListC, &fidPAList})
    if (!serializeRecordList(ar, *list)) return 0;
  if (!serializeTexts(ar)) return 0;
  if (!sensorLocation.serialize(ar)) return 0;
  if (!sensorRotation.serialize(ar)) return 0;
  for (CFiducialqv* fid : {&fidDewarStd, &fidDewarMsr, &fidHeadMsr, &fidCurrent})
    if (!fid->serialize(ar)) return 0;
  return 1;
}

// The record lists hold owning pointers that each object deletes itself, so copying them would
// free the records twice. curLocalizeIndex stays too, since it indexes this object's own
// fidPAList.
CHeadLocalizationqv& CHeadLocalizationqv::operator=(const CHeadLocalizationqv& other) {
  if (this == &other) return *this;
  headLocalType = other.headLocalType;
  fidCoilCount = other.fidCoilCount;
  fidWorkMode = other.fidWorkMode;
  fidDewarStd = other.fidDewarStd;
  fidDewarMsr = other.fidDewarMsr;
  fidHeadMsr = other.fidHeadMsr;
  fidCurrent = other.fidCurrent;
  sensorLocation = other.sensorLocation;
  sensorRotation = other.sensorRotation;
  return *this;
}
