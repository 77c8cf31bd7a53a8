// CFaceAnaData to CFaceAnaData8Show: the document's list of anatomical volumes: at most 99
// owned volume items with a current one, the 3D selection box and pick slice the items share,
// and the operations handed to the current or to every item. The tissue-cloning layer and the
// list's tool dialogs come with the volume manager.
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
};

class CFaceAnaData2Process : public CFaceAnaData {
 public:
  CFaceAnaData2Process() = default;
  ~CFaceAnaData2Process() override = default;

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

class CFaceAnaData8Show : public CFaceAnaData2Process {
 public:
  CFaceAnaData8Show() = default;
  ~CFaceAnaData8Show() override = default;

  // Repaints the 2D viewers of the current item, or of every item with all; 1.
  int invalidDataViewers(bool erase, CWnd* window, bool all);
};
