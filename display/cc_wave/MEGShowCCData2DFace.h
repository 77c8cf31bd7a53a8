// CMEGShowCCData2DFace to CMEGShowCCData2DFaceqv: the facade of the cross-channel waveform
// displays, which is also their drawer. Each entry opens (or shows again) one modeless window
// for one data class: the row-column waveform viewer, the matrix viewer, or a MEG or EEG map.
// The facade owns every window it makes and deletes them with itself.
#pragma once

#include "display/cc_wave/MEGDrawCCData.h"

class CArrayMEDataSetqv;
class CWnd;
class CDialog;
class CDlgCxcRowColumn2DViewer;
class CDlgCxcMatrix2DViewer;

class CMEGShowCCData2DFace : public CMEGDrawCCDataqv {
 public:
  CMEGShowCCData2DFace() = default;
  CMEGShowCCData2DFace(const CMEGShowCCData2DFace&) = delete;
  CMEGShowCCData2DFace& operator=(const CMEGShowCCData2DFace&) = delete;
  ~CMEGShowCCData2DFace() override = default;
};

class CMEGShowCCData2DFace04MEG : public CMEGShowCCData2DFace {
 public:
  CMEGShowCCData2DFace04MEG() = default;
  ~CMEGShowCCData2DFace04MEG() override;

  int showDlgCxcMegActLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegCtlLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegRstLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegActWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegCtlWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegRstWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegActCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegCtlCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegRstCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);

  // Class by class (0, 1, 2): the link, wave and contour map windows.
  CDialog* megMapDlgs[9] = {};

 protected:
  // Opens the map window of class cls and map kind (0 links, 1 waves, 2 contour field) into
  // slot; a contour map's grid is built before it shows.
  template <class Dlg>
  int showMap(CDialog*& slot, int cls, int kind, CArrayMEDataSetqv* list, CWnd* parent);
};

class CMEGShowCCData2DFace06EEG : public CMEGShowCCData2DFace04MEG {
 public:
  CMEGShowCCData2DFace06EEG() = default;
  ~CMEGShowCCData2DFace06EEG() override;

  int showDlgCxcEegActLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegCtlLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegRstLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegActWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegCtlWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegRstWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegActCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegCtlCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcEegRstCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);

  CDialog* eegMapDlgs[9] = {};
};

class CMEGShowCCData2DFace08ShowAll : public CMEGShowCCData2DFace06EEG {
 public:
  CMEGShowCCData2DFace08ShowAll() = default;
  ~CMEGShowCCData2DFace08ShowAll() override;

  int showDlgCxcRowColumnAct(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcRowColumnCtl(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcRowColumnRst(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMatrixAct(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMatrixCtl(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMatrixRst(CArrayMEDataSetqv* list, CWnd* parent);

  CDlgCxcRowColumn2DViewer* rowColumnDlgs[3] = {};
  CDlgCxcMatrix2DViewer* matrixDlgs[3] = {};

 private:
  int showRowColumn(int cls, CArrayMEDataSetqv* list, CWnd* parent);
  int showMatrix(int cls, CArrayMEDataSetqv* list, CWnd* parent);
};

class CMEGShowCCData2DFace09File : public CMEGShowCCData2DFace08ShowAll {};

class CMEGShowCCData2DFaceqv : public CMEGShowCCData2DFace09File {
 public:
  CMEGShowCCData2DFaceqv() = default;
  ~CMEGShowCCData2DFaceqv() override = default;
};
