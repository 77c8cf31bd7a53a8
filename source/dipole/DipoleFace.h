// The dipole set: an owned list of up to 30,000 dipoles with a current one, and the layers that
// sort it, fit it to an MRI, show it in slice and 3D views, import vendor files and store it.
#pragma once

#include "afx/String.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"
#include "source/dipole/Dipoles.h"
#include "source/dipole/Triples.h"

#include <functional>
#include <string>
#include <vector>

class CArchive;
class CDC;
class CDialog;
class CWnd;

class CDipoleFace {
 public:
  static constexpr int kMaxDipoles = 30000;

  CDipoleFace();
  CDipoleFace(const CDipoleFace&) = delete;
  CDipoleFace& operator=(const CDipoleFace&) = delete;
  virtual ~CDipoleFace();

  // Adding: each appends, makes the new dipole current and returns the new count; 0 when full.
  int addDipole();
  int addDipoleF(float x, float y, float z);
  int addDipolePME(const double* position, const double* momentVector, double fitError);
  int addDipolex(const CDipolesqv* source);

  int cleanDipoles();
  int deleteCurrentDipole();
  int deleteDipole(int index, int closeGap);
  int reOrderDipoles();
  int reSortDipoles();

  CDipolesqv* getCurrentDipole() const;
  int getCurrentDipoleID() const { return currentDipole; }
  int setCurrentDipole(int index);
  CDipolesqv* getNextDipole();
  CDipolesqv* getPreviousDipole();

  // index -1 is the current dipole; null outside the list.
  CDipolesqv* getDipole(int index) const;
  unsigned int getTotalDipoles() const { return static_cast<unsigned int>(totalDipoles); }
  int getDipoleLocation(int index, double& x, double& y, double& z) const;
  int getDipoleOrientation(int index, float& x, float& y, float& z) const;
  int getDipoleOrientationD(int index, double& x, double& y, double& z) const;
  double getDipoleOrientationLength(int index) const;
  int setDipoleLocation(int index, float x, float y, float z);
  int setDipoleOrientation(int index, float x, float y, float z);
  int setDipoleName(int index, CString name);
  int setDipoleColor(int index, unsigned long colour);
  int setDipoleListItemID(int index, int id);
  int getDipoleListItemID(int index) const;
  int setDipoleSelection(int index, bool selected);

  int backupLocationRotationRaw();
  float getMaxDipoleRange() const;
  CFiducialqv* getMriFiducialVoxel() { return &mriFiducials; }
  CString getMriName() const { return mriFileName; }
  int traceDipoleSphere() const { return 1; }

  int currentDipole = 0;
  int totalDipoles = 0;
  CDipolesqv* dipoles[kMaxDipoles] = {};
  double spareValue = 0.0;
  int showOrientationAll = 0;
  double newDipolePosition[3] = {100.0, 100.0, 100.0};
  int megSphereRead = 0;
  CString fileInfo = CString("non");
  CString patientName = CString("non");
  CString mriFileName = CString("non");
  int megOnlyModel = 0;
  int locationUnitCode = 0;
  int momentInNAm = 0;
  bool ctfFiducialsFixed = false;
  int showCurrentDipoleOnly = 0;
  int showLatencySelected = 0;
  int show2DOverlap = 1;
  float mergeRadius = 15.0f;
  int showFiducialPoints = 1;
  int showDipoleArray = 1;
  int volumeDimensions[3] = {128, 128, 128};  // y, x, z voxel counts
  double voxelSpacing[3] = {3.0, 3.0, 3.0};
  CSphereqv headSphere;
  CSphereqv megSphere;
  CSphereqv rotationSphere;
  CSphereqv mriFitAngles;
  CFiducialqv mriFiducials;
  CFiducialqv headFiducials;
  int (*cbfDipoleXYZ)(double x, double y, double z, double latency) = nullptr;
  int (*cbfUpdateViewers)(bool) = nullptr;
  CString listTitle = CString("Dipole Manager");

 protected:
  // Appends a new default dipole (current); null with "No more dipole space" when full.
  CDipolesqv* appendNew();
  bool inList(int index) const { return totalDipoles > 0 && index >= 0 && index < totalDipoles; }
  // Moves the dipoles of the list together in order; returns how many there are.
  int closeGaps();
};

class CDipoleFace1Process : public CDipoleFace {
 public:
  CDipoleFace1Process();
  ~CDipoleFace1Process() override = default;

  // Ascending by the dipole-list column key (0 number, 1 latency, 2-4 position, 5-7 orientation,
  // 8 fit error, 9 moment); equal keys keep their order; other keys change nothing.
  int sortDipoles(int key);
  int setAllDipoleLocational(double x, double y, double z);
  int getAllDipoleLocational(double& x, double& y, double& z) const;
  int setAllDipoleRotation(double x, double y, double z);
  int getAllDipoleRotation(double& x, double& y, double& z) const;
  int setAllDipoleRange(double x, double y, double z);
  int registerMRI_DimensionFit(double sizeX, double sizeY, double sizeZ, bool);
  // Centres the set on the MRI volume: fiducials and dipoles move by the same shift.
  int transferDipole3D_MRIFit(CFiducialqv* dipoleFiducials, bool applyRotation, CFiducialqv* mriPoints,
                              CSphereqv* sphere, int dimX, int dimY, int dimZ, float voxelX, float voxelY,
                              float voxelZ);
};

class CDipoleFace2On2DView : public CDipoleFace1Process {
 public:
  CDipoleFace2On2DView();
  ~CDipoleFace2On2DView() override = default;

  // The volume's voxel counts (kept as y, x, z) and spacing.
  int setDimensionXYZ(int x, int y, int z) { return dipole_detail::putTriple(volumeDimensions, y, x, z); }
  int setSpaceXYZ(double x, double y, double z) { return dipole_detail::putTriple(voxelSpacing, x, y, z); }
  int setShowDipoleArray(int v);
  int isShowDipoleArray() const { return showDipoleArray; }
  int toggleShowDipoleArray();
  int setShowDipoleLatencySelected(int v);
  int getShowDipoleLatencySelected() const { return showLatencySelected; }
  int toggleShowDipoleLatencySelected();
  int setShowDipole2DOverlap(int v);  // returns the previous value
  int getShowDipole2DOverlap() const { return show2DOverlap; }
  int toggleShowDipole2DOverlap();
  int drawDipoleAxial(CDC* dc, int slice, int zoom);
  int drawDipoleCoronal(CDC* dc, int slice, int zoom);
  int drawDipoleSagittal(CDC* dc, int slice, int zoom);
};

class CDipoleFace3On3DView : public CDipoleFace2On2DView {
 public:
  CDipoleFace3On3DView();
  ~CDipoleFace3On3DView() override = default;

  int setShowFiducialPt(int v);
  int getShowFiducialPt() const { return showFiducialPoints; }
  int setShowCurrentDipoleOnly(int v);
  int showAllDipole() const { return showDipoleArray != 0; }
  int showLatencySelectedDipoles(float, float) const { return showDipoleArray != 0; }
  int getTotalDipolesShowed() const;
  int setShowAllDipole(int flag);
  int setShowDipole(int index, int flag);
  int setShowDipoleOrientationAll(int flag);
  int getCurrentDipoleXYZ(double& x, double& y, double& z) const;
  int getDipoleXYZ4Latency(double from, double to, double& x, double& y, double& z) const;
  int getRightPosteriorInferiorDipole(double& x, double& y, double& z) const;
  // Colour of the dipole nearest the point within the merge radius; 0 when none.
  int getDipolePtColorF(const double* point, float* colour) const;
  int setDipoleMaterialParameters(CWnd*) { return 1; }

 protected:
  int showCurrentDipole();
  void displayXYZ(const CDipolesqv* d, double& x, double& y, double& z) const;
};

class CDipoleFace8Import01_CTF : public CDipoleFace3On3DView {
 public:
  CDipoleFace8Import01_CTF() = default;
  ~CDipoleFace8Import01_CTF() override = default;

  virtual int updateDipoleList() { return 1; }
  int importCTFDipoles();
  int setCtfFiducial();
  static int coordinateCtf2qv(float& a, float& b, float& c);
  static int coordinateCtf2qv_double(double& a, double& b, double& c);
  // One line of ANSI text (CR or LF ends it, empty lines skipped); 0 at the end of the data.
  int readANSI(CArchive& ar, CString& line);

  CWnd* parentWnd = nullptr;
  int importFirst = 0;
  int importEnd = 0;

 protected:
  int importCTFDipolesX(CString& path, bool askAll);
  int parseCTFDipoles(CString path);
  // The files an import reads: the path, or with askAll and the user's Yes every file of its
  // folder with the same last four characters.
  std::vector<CString> filesToImport(const CString& path, bool askAll) const;
  // Ends an import: raw backups of the new dipoles, the summary, the list refresh.
  int finishImport();
  // The file a path names, or "Find file:%s error" and false.
  bool findImportFile(const CString& path, CString& found) const;
  // Reads the files in order from importFirst on; false when a file error or a lack of memory
  // ended the import (the file error is shown).
  bool readImportFiles(const std::vector<CString>& files, const std::function<int(const CString&)>& parse);
  // Appends a dipole read in CTF axes (position in mm): turned into the system's axes, its
  // orientation made unit length, numbered and current. Null when the list is full.
  CDipolesqv* appendImported(double* position, double* orientation, double moment, const std::string& label);
  // "It seems the dipole location is wrong ..." when a coordinate (mm) lies beyond 300 mm.
  bool acceptLocation(double x, double y, double z) const;

 private:
  int readCtfFileInfo(CArchive& ar);
  int readCtfModelInfo(CArchive& ar);
  int readCtfMEGsphere(CArchive& ar);
  int readCtfDipoles(CArchive& ar);
  int readCtfMovingDipoles(CArchive& ar, int base);
  int readCtfDipoleFlag(CArchive& ar, int base);
  int readCtfDipoleFitInfo(CArchive& ar, int base);
  int readCtfMriFiducialPt(CArchive& ar);
};

class CDipoleFace8Import02_4DMSI : public CDipoleFace8Import01_CTF {
 public:
  CDipoleFace8Import02_4DMSI() = default;
  ~CDipoleFace8Import02_4DMSI() override = default;

 protected:
  int import4DMSIDipolesX(CString& path, bool askAll);

 private:
  int parse4DDipoles(CString path);
  int read4DMSIFileInfo(CArchive& ar);
  int read4DMSIDipoles(CArchive& ar);
};

class CDipoleFace9File : public CDipoleFace8Import02_4DMSI {
 public:
  CDipoleFace9File() = default;
  ~CDipoleFace9File() override = default;

  int serializeDipolesFace(CArchive& ar);
  int serializeObsolete20050630(CArchive& ar);
  // Writes the dipoles as UTF-16 text for spreadsheets, to a path the user chooses.
  int exportExelFile();
  // Writes the export to path (through a temporary file); false on a file error.
  bool writeExportFile(const CString& path) const;
  int importDipoleX(CString& path, bool askAll);

 private:
  int Serialize20010101(CArchive& ar);
  int Serialize20010901(CArchive& ar);
  int serialize2001_11_18(CArchive& ar);
  int serialize20050629(CArchive& ar);
  int _00serializeDipoles(CArchive& ar);
  int _01serializeDipoleFace(CArchive& ar);
};

class CDipoleFaceqv : public CDipoleFace9File {
 public:
  CDipoleFaceqv() = default;
  ~CDipoleFaceqv() override;

  // The manager, created modeless on first use and kept; shown, refilled and focused.
  CDialog* showDipoleList(CWnd* parent, int (*dipolePosition)(double, double, double, double));
  // The editor of the current dipole, created on first use and kept.
  int dipoleEdit(CWnd* parent);
  // The coordinate settings, created on first use and kept.
  int setDipoleCoordinate(CWnd* parent);
  CDialog* getDlgDipoleList() const { return dlgDipoleList; }
  int setCbfDipoleXYZ(int (*f)(double, double, double, double));
  int setCbfUpdateViewers(int (*f)(bool));
  int updateDipoleList() override;
  int updateDipoleSettings();

  CDialog* dlgDipoleList = nullptr;
  CDialog* dlgDipoleEditor = nullptr;
  CDialog* dlgDipoleCoordinate = nullptr;
};
