// CFaceBioAnaData to CFaceBioAnaDataqv: the bio-images of a document, the current one, the 3D
// selector box and pick they share, tissue items and clones, which images are shown, cut
// planes through the 3D views, and the list archive "FACEBIOANADATA".
#pragma once

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "ui/3DSelect.h"

#include <memory>
#include <vector>

class CArchive;
class CWnd;

class CFaceBioAnaData {
 public:
  CFaceBioAnaData();
  CFaceBioAnaData(const CFaceBioAnaData&) = delete;
  CFaceBioAnaData& operator=(const CFaceBioAnaData&) = delete;

  int clean3DPts();
  int _backupCurrent3DPtData(bool force);
  int _redoCurrent3DPtData();
  // -1 means the current index; null outside the list or for an empty slot.
  CBioAnaDataqv* getAnaData(int i) const;
  int checkVIindex(int i) const { return i >= 0 && i < getTotalVolumeItem() ? 1 : 0; }
  int getCurrentAnaDataID() const { return currentIndex; }
  int getTotalVolumeItem() const { return static_cast<int>(images.size()); }
  int setCurrentVolumeItem(int i);
  int deleteCurrent3DPtBqv(int i);
  // Takes ownership of the image and makes it current; 0 for null.
  int add3DPt(CBioAnaDataqv* image);
  CBioAnaDataqv* initSurfaceMake(int n);

  CString label;
  INT32 unusedInt = 0;
  INT32 setting = 0;
  bool settingFlag = false;
  INT32 cloneCounter = 0;
  INT32 currentIndex = -1;
  std::vector<std::unique_ptr<CBioAnaDataqv>> images;  // owned; a slot may be empty
  C3DSelectqv selector;
  C3DPickqv pick;
  INT32 cutX = 0, cutY = 0, cutZ = 0;

 protected:
  CBioAnaDataqv* current() const { return getAnaData(-1); }
  void linkSelectors();
};

class CFaceBioAnaData02Process : public CFaceBioAnaData {
 public:
  int setSelector2AnaData(C3DSelectqv* box, bool all);
  int getFiducialPtDimensionMm(double out[3]);
  int checkFiducialPts();
  int setFiducial3DPt(int x, int y, int z, unsigned type, bool all);
  CFiducialqv* getFiducialPtsVoxel() const;
  CSphereqv* getSphere() const;
  int removeEmptyAna();
  int synchronizeSelector2CurrentData();
  int setPickSlice2AnaData(C3DPickqv* p, bool);
  double getMaxRange() const;
  INT64 getMaxDimensionVoxel() const;
};

class CFaceBioAnaData03Management : public CFaceBioAnaData02Process {
 public:
  int setCurrentVolume2Skin() { return currentTissue(1, "No skin data!"); }
  int setCurrentVolume2Bone() { return currentTissue(2, "No bone data!"); }
  int setCurrentVolume2vessel() { return currentTissue(3, "No vessel data!"); }
  int setCurrentVolume2Brain() { return currentTissue(5, "No brain data!"); }
  int setCurrentVolume2Tumor() { return currentTissue(6, "No tumor data!"); }
  int initSegmentItem(CString name, int tissue);
  int cloneAnaDataqv(CWnd* wnd);
  int findTissueType(int tissue);

 private:
  int currentTissue(UINT32 tissue, const char* missing);
  int firstOfTissue(UINT32 tissue) const;
};

class CFaceBioAnaData08show : public CFaceBioAnaData03Management {
 public:
  int set3DRenderStep(int mode, int step, bool all);
  int hideAllShowCurrentVolumeItem(int i);
  int setShowActive(int i, bool make);
  int setShowTissue(unsigned tissue);
  int invalidDataViewers(bool erase, CWnd*, bool all);
  int viewer3DAdd(CWnd* w);
  int viewer2DSgmntAdd(CWnd* w);
  // Steps a cut plane through the 3D views; wrapped is set when the plane ran off the image
  // and came back at its far side.
  int cutEdgeShowX(int step, int positive, int fromPlane, C3DSelectqv* box, bool& wrapped);
  int cutEdgeShowY(int step, int positive, int fromPlane, C3DSelectqv* box, bool& wrapped);
  int cutEdgeShowZ(int step, int positive, int fromPlane, C3DSelectqv* box, bool& wrapped);

 private:
  int cutEdgeShow(int axis, int step, int positive, int fromPlane, C3DSelectqv* box, bool& wrapped);
};

class CFaceBioAnaData09File : public CFaceBioAnaData08show {
 public:
  static constexpr int kVersion = 20140728;
  // 1 written or read. A load reads every entry, the box and the pick into temporaries and
  // replaces the list only when all of them were read; 0 (list unchanged) otherwise.
  int serialize(CArchive& ar);
};

class CFaceBioAnaDataqv : public CFaceBioAnaData09File {};
