// CFaceAnaData to CFaceAnaData8Show: the document's list of anatomical volumes: at most 99
// owned volume items with a current one, the 3D selection box and pick slice the items share,
// the operations handed to the current or to every item, the tissue items made from existing
// ones, and which items are shown.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "ui/3DSelect.h"

class CAnaDataqv;
class CFiducialqv;
class CSphereqv;
class CWnd;

class CFaceAnaData {
 public:
  static constexpr int kMaxItems = 99;

  CFaceAnaData();
  CFaceAnaData(const CFaceAnaData&) = delete;
  CFaceAnaData& operator=(const CFaceAnaData&) = delete;
  virtual ~CFaceAnaData();

  // Index -1 is the current item; null outside 0 .. count-1.
  CAnaDataqv* getAnaData(int index) const;
  int getTotalVolumeItem() const { return totalItem; }
  int getCurrentAnaDataID() const { return currentItem; }
  int checkVIindex(int index) const { return index >= 0 && index < totalItem ? 1 : 0; }
  // The index clamped into the list; 0 for an empty list.
  int setCurrentVolumeItem(int index);
  // Stores the volume (taken over) at index, -1 appending; asks before replacing an item
  // ("Delete the existing structural data?"); 0 on No. The new item becomes current.
  int addAnaData(int index, CAnaDataqv* volume);
  // Deletes the item at index (-1 the current one) and closes the gap; 0 for an empty list.
  int deleteCurrent3DPtBqv(int index);
  int cleanAnaData();
  // Moves the items into slots 0 .. n-1 in their order and recounts; 1.
  int checkIntegrat();
  // Makes sure slots 0 .. count-1 (at most 98) hold volumes and returns the first; null for
  // count <= 0 (the list is emptied) or when a volume cannot be made.
  CAnaDataqv* initFaceAnaData(int count);
  int _backupCurrentAnaData(bool flag);
  int _redoCurrentAnaData();

  CString name;
  INT32 totalItem = 0;
  INT32 currentItem = -1;
  CAnaDataqv* items[kMaxItems] = {};  // owned
  INT32 cutEdge[5] = {};
  bool optionFlag = false;
  INT32 extractCount = 0;
  INT32 optionWord1 = 0;
  INT32 optionWord2 = 0;
  C3DSelectqv selector;
  C3DPickqv pick;

 protected:
  // A current item outside the list becomes the nearest one in it (-1 without items).
  void keepCurrentInList();
};

class CFaceAnaData2Process : public CFaceAnaData {
 public:
  CFaceAnaData2Process() = default;
  ~CFaceAnaData2Process() override = default;

  // The current item's fiducial check, size between fiducials and fiducial placement (every
  // item with all); 0 or null without a current item.
  int checkFiducialPts();
  int getFiducialPtDimensionMm(double out[3]);
  int setFiducial3DPt(int x, int y, int z, unsigned which, bool all);
  int synchronizeSelector2CurrentData();
  CFiducialqv* getFiducialPtsVoxel() const;
  CSphereqv* getSphere() const;
  INT64 getMaxDimensionVoxel() const;
  double getMaxRange() const;
  // Deletes every item without a voxel block; 1.
  int removeEmptyAna();
  // The shared pick (a copy of pick when given) goes to every item; 1.
  int setPickSlice2AnaData(C3DPickqv* source, bool all);
  // The shared selector takes over source's location (when given) and goes to the current
  // item, or to every item with all; 1.
  int setSelector2AnaData(C3DSelectqv* source, bool all);
};

// Tissue codes: 1 skin, 2 bone, 3 vessel, 5 brain, 6 tumor, 11 on for extracted clones.
class CFaceAnaData3Management : public CFaceAnaData2Process {
 public:
  CFaceAnaData3Management() = default;
  ~CFaceAnaData3Management() override = default;

  // A copy of the current item for another tissue, appended and made current after the user
  // agreed and named it; parent (may be null) is repainted. 0 with a message when refused.
  int cloneAnaDataqv(CWnd* parent);
  // Offers each item of that tissue in turn; 1 when one was accepted and made current.
  int findTissueType(unsigned type);
  // Makes sure an item of that tissue exists (a copy of the first item, the current one
  // unchanged), rechecks its data range and hands out the selector; 0 with a message.
  int initSegmentItem(CString name, unsigned type);
  // The first item of that tissue becomes current; 0 with a message when there is none.
  int setCurrentVolume2Skin();
  int setCurrentVolume2Bone();
  int setCurrentVolume2vessel();
  int setCurrentVolume2Brain();
  int setCurrentVolume2Tumor();

 private:
  // A new empty item in the first free slot, counted; null (nothing changed, no message) when
  // the list is full or memory runs out.
  CAnaDataqv* appendNewItem();
  int setCurrentVolume2(unsigned type, const char* message);
};

class CFaceAnaData8Show : public CFaceAnaData3Management {
 public:
  CFaceAnaData8Show() = default;
  ~CFaceAnaData8Show() override = default;

  // Moves the cut plane along one axis into box (sizes and position, see the .cpp) and hands
  // the shared selector with "View Out" to every item; 0 without box or items. wrapped: the
  // plane left the range and restarted at -dimension.
  int cutEdgeShowX(int step, int side, int reset, C3DSelectqv* box, bool& wrapped);
  int cutEdgeShowY(int step, int side, int reset, C3DSelectqv* box, bool& wrapped);
  int cutEdgeShowZ(int step, int side, int reset, C3DSelectqv* box, bool& wrapped);
  // Makes index (-1 the current item, clamped) current and the only shown item; 1.
  int hideAllShowCurrentVolumeItem(int index);
  // With force, index (-1 current) becomes current; without, a hidden current item gives way to
  // the first shown one. 1 when the current item changed.
  int setShowActive(int index, bool force);
  // Shows exactly the items of that tissue, the last of them current; 1.
  int setShowTissue(unsigned type);
  // Repaints the 2D viewers of the current item, or of every item with all; 1.
  int invalidDataViewers(bool erase, CWnd* window, bool all);
  int set3DRenderStep(int mode, int step, bool all);
  // Registers the window with every item; 1.
  int viewer2DSgmntAdd(CWnd* window);
  int viewer3DAdd(CWnd* window);

 private:
  int cutEdgeShow(int axis, int step, int side, int reset, C3DSelectqv* box, bool& wrapped);
};
