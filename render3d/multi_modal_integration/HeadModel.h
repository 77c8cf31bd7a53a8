// The head model of one patient: the MEG sphere, a second origin sphere, a four-shell sphere
// model, one local sphere per MEG sensor, the MRI voxel resolution and the fiducials in MRI
// and MEG coordinates; the local-sphere fit to a digitised head shape and the ".hdm" reader.
// Lengths are millimetres throughout (the file's centimetres are converted at load); MRI
// fiducials are MRI voxels.
#pragma once

#include "afx/String.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Point3Du.h"
#include "core/geometry/Sphere.h"

#include <vector>

class CAnsiLineSource;
class CDigitalShapeqv;
class CMDTrialqv;
class CMEGDataqv;

class CHeadModel {
 public:
  CHeadModel();
  CHeadModel(const CHeadModel&) = default;
  CHeadModel& operator=(const CHeadModel&) = default;
  virtual ~CHeadModel() = default;

  int setDefaultParams();
  // The second origin sphere when the selector is 2, else the MEG sphere.
  CSphereqv* getDefaultOrigin();
  // Null for an index outside the local spheres.
  CSphereqv* getSphere4ID(int index);
  // The first local sphere of exactly that name; null when none.
  CSphereqv* getSphere4Name(CString name);
  // For each MEG channel of the trial: centre into centres[channel], radius into
  // radii[channel]. 1 when every MEG channel has its sphere; 0 when one has none (its name
  // goes to missing when given, and the rows of later channels stay untouched) or an argument
  // is null.
  int getSphereMatrix(CMDTrialqv* trial, double** centres, double* radii, CString* missing);
  // MEG sphere = mean centre and radius of the local spheres; 0 when there are none.
  int averageMultiSphere2MEGSphere();
  int setFiducialPtsMEG(CFiducialqv* fids);
  int setFiducialPtsMRI(CFiducialqv* fids, double* resolution);
  // 1 when no MRI fiducials are set or the largest distance between the MRI fiducials and
  // fids (nasion, left, right) is within tolerance (0.3 without one); else 0.
  int validateMriFidPts(CFiducialqv* fids, void* unused, double* tolerance);
  // Largest Euclidean distance between points 0, 1 and 2 of two sets; 0 for a null set.
  static double largestFiducialDistance(const CFiducialqv* a, const CFiducialqv* b);

  CString versionText;
  CString dateText;
  CString patientText;
  CString statusText;
  CString modelType;
  CString mriFile;
  CString reservedString;
  CString headshapeFile;
  int defaultOriginSelector = 1;
  int shapeKind = 1;
  CString reservedStrings[4];
  CSphereqv megSphere;
  CSphereqv secondOriginSphere;
  int shellCount = 4;
  double shellRadii[4] = {63, 65, 71, 75};
  double shellConductivities[4] = {0.33, 1.0, 0.0042, 0.33};
  double reservedReal[2] = {0, 0};
  double searchRadius = 70;  // mm
  int megFiducialsSet = 0;
  int nominalFlag = 0;
  int voxelResolutionSet = 0;
  int reservedInt = 0;
  int mriFiducialsSet = 0;
  double voxelResolution[3] = {0, 0, 0};
  CFiducialqv mriFiducials;
  CFiducialqv megFiducials;
  int localSpheresValid = 0;
  long long reserved64 = 0;
  std::vector<CSphereqv> localSpheres;  // owned, in the order added
  std::vector<void*> reservedPointers;
  double fiducialTolerance = 0.5;
  double fitErrorLimit = 0.1;  // largest relative local-sphere fit error accepted
};

class CHeadModel06LocalSpheres : public CHeadModel {
 public:
  int addLocalSphere(CPoint3Du& centre, double radius, CString name);
  // Fits the global sphere to the head shape and one local sphere per MEG channel of the
  // dataset's current trial (coil positions in mm through the coil's unit scale). Replaces
  // the local spheres. A sensor whose local fit diverges (centre farther from the global
  // centre than the limit, or not finite) gets the global sphere and is listed in
  // fallbackSensors; a message tells how many. 1 when the local spheres are valid.
  int createLocalSpheres(CDigitalShapeqv* shape, CMEGDataqv* data, double distanceLimit, bool unused);
  // The fit for given sensor positions in mm; createLocalSpheres after the dataset is read.
  int fitLocalSpheres(CDigitalShapeqv* shape, const std::vector<CString>& names,
                      const std::vector<CPoint3Du>& sensors, double distanceLimit);

  // Centre and radius of the last global fit, mm.
  CPoint3Du globalCentre;
  double globalRadius = 0;
  // Sensors of the last fit that were given the global sphere.
  std::vector<CString> fallbackSensors;

 private:
  // Shape checks, search radius and global fit; false when the fit cannot go on.
  bool fitGlobalSphere(CDigitalShapeqv* shape);
};

class CHeadModel9File : public CHeadModel06LocalSpheres {
 public:
  // Reads a ".hdm" file into the model; 0 for a wrong extension, a missing or unreadable file
  // or a section with a line or value that cannot be read.
  int findReadHeadModel(CString& path);
  int _06ReadMRIFidPointsVoxel(CAnsiLineSource& ar);

  // Lines of the last read that were not taken; empty when every line was understood.
  const CString& getReadNote() const { return m_readNote; }

 protected:
  int _01ReadFileInfo(CAnsiLineSource& ar);
  int _02ReadModel(CAnsiLineSource& ar);
  int _03ReadMEGSphere(CAnsiLineSource& ar);
  int _04ReadMRIVoxelResolution(CAnsiLineSource& ar);
  int _07ReadMEGFidPoints(CAnsiLineSource& ar);
  int _08ReadMultiSphereData(CAnsiLineSource& ar);

 private:
  int readHeadModel(CAnsiLineSource& ar);
  void noteSkipped(const CAnsiLineSource& ar, const CString& line);
  // The first of n keys the line holds: its one number times scale into its target; false
  // when the number cannot be read. A line with none of the keys is noted.
  bool readKeyedNumber(const CAnsiLineSource& ar, CString line, const char* const* keys, double* const* targets,
                       int n, double scale);

  CString m_readNote;
};

class CHeadModelqv : public CHeadModel9File {
 public:
  CHeadModelqv() = default;
  CHeadModelqv(const CHeadModelqv&) = default;
  CHeadModelqv& operator=(const CHeadModelqv&) = default;
  ~CHeadModelqv() override = default;

  static double checkFiducialPts4MegMri(CFiducialqv* a, CFiducialqv* b) { return largestFiducialDistance(a, b); }
};
