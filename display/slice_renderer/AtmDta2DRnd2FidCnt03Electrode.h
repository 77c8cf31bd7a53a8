// CAtmDta2DRnd2FidCnt03Electrode: the recording's EEG electrodes over a slice, a fitted sphere
// and a region box cut by the slice, and an empty volume placed around the electrode array.
// The sensor and probe layers above it share its dataset resolution and its drawing helpers.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt02SrcImg.h"

#include "afx/Geometry.h"
#include "afxui/DC.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CFiducialqv;

// Selects pens and brushes into a DC and puts back the ones that were selected before when it
// goes, so that an overlay never leaves its tools in the caller's DC. Declare it after the
// tools it guards, so that they are deselected before they are deleted.
class CSelectedDrawTools {
 public:
  explicit CSelectedDrawTools(CDC& dc) : m_dc(dc), m_oldPen(dc.GetCurrentPen()), m_oldBrush(dc.GetCurrentBrush()) {}
  // A DC that had no pen or brush of the caller's gets the stock ones a new DC starts with.
  ~CSelectedDrawTools() {
    if (m_oldPen) m_dc.SelectObject(m_oldPen);
    else m_dc.SelectStockObject(BLACK_PEN);
    if (m_oldBrush) m_dc.SelectObject(m_oldBrush);
    else m_dc.SelectStockObject(WHITE_BRUSH);
  }
  CSelectedDrawTools(const CSelectedDrawTools&) = delete;
  CSelectedDrawTools& operator=(const CSelectedDrawTools&) = delete;

 private:
  CDC& m_dc;
  CPen* m_oldPen;
  CBrush* m_oldBrush;
};

class CAtmDta2DRnd2FidCnt03Electrode : public CAtmDta2DRnd2FidCnt02SrcImg {
 public:
  CAtmDta2DRnd2FidCnt03Electrode() = default;
  ~CAtmDta2DRnd2FidCnt03Electrode() override = default;

  // Keeps the list and takes its current dataset and that dataset's current trial. 1.
  int setCbfGetMEGData(CArrayMEDataSetqv* list);
  // The same refresh from the kept list; 1 when a current trial is known, else 0.
  int updateMEGData();
  bool setShowAllElectrodes(bool show) { return showAllElectrodes = show; }

  // Electrodes near the current slice of the plane (-1: the current view plane), outlined, or
  // filled with the colour of their value at the selection start when `colour` is not 0.
  // 0 without dataset or current trial, else 1 (nothing is drawn without a volume).
  int showElectrode(CMEGDataqv* data, CDC* dc, CRect rect, int colour, int plane);
  // The cut of a sphere with the slice; a sphere given is kept, null draws the kept one. 0
  // without sphere, with the sphere hidden, without volume, DC or for another plane code.
  int showEegSphere(CDC* dc, CRect rect, CSphereqv* sphere, int plane);
  // The same for centre x, y, z and radius (not kept); 0 for a null array.
  int showEegSphereXYZR(CDC* dc, CRect rect, double* xyzr, int plane);
  // The sphere centred in the box (x low, x high, y low, y high, z low, z high; mm) whose
  // radius is the mean of its half extents; not kept. 0 for a null array.
  int showROIEegArray_Sphere(CDC* dc, CRect rect, double* box, int plane);
  // The box's cut with the slice, as a rectangle or (region shape 1) a circle, in the region
  // colour of the current dataset. 0 for a null array or DC, without volume, or for another
  // plane code; else 1.
  int showEegArrayROI(CDC* dc, CRect rect, double* box, int plane);
  // Makes the volume an empty 256-voxel cube around the electrode array, placed by the
  // dataset's working EEG fiducials. 1 on success; 0 without volume, dataset, fiducials or
  // when a step fails.
  int setEEG2AnaWHDFids(CMEGDataqv* data);

  CArrayMEDataSetqv* dataSets = nullptr;  // not owned
  CMEGDataqv* megData = nullptr;          // not owned
  CMDTrialqv* megTrial = nullptr;         // not owned
  bool showAllElectrodes = true;
  INT32 electrodeExtraRadius = 1;
  CSphereqv* eegSphere = nullptr;  // not owned

 protected:
  // A dataset given becomes current; else the kept list is read again. 1 when that leaves a
  // dataset and a trial.
  int resolveDataset(CMEGDataqv* data);
  // The marks of the trial's electrodes (meg false) or MEG sensors (meg true).
  int drawChannelMarks(CMEGDataqv* data, CDC& dc, int colour, int plane, bool meg, bool allOfKind);
  int drawSphereCut(CDC* dc, const CSphereqv* sphere, int plane);
  int drawBoxCut(CDC* dc, const double* box, int plane);
  int placeVolumeAround(CMEGDataqv* data, bool meg);
  // Whether a point of slice index s is drawn on the plane's current slice.
  bool nearCurrentSlice(int plane, INT64 s, bool everySlice) const;
  // The plane code for -1; 0 for a code that is not a plane.
  int planeOrZero(int plane) const { return isViewPlane(resolvePlane(plane)) ? resolvePlane(plane) : 0; }
};
