// CMEGShowCCData2DFace to CMEGShowCCData2DFaceqv: the facade of the cross-channel waveform
// displays. The drawer and the map windows are not built yet: opening a window answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CMEGShowCCData2DFace {
 public:
  CMEGShowCCData2DFace() = default;
  CMEGShowCCData2DFace(const CMEGShowCCData2DFace&) = delete;
  CMEGShowCCData2DFace& operator=(const CMEGShowCCData2DFace&) = delete;
  virtual ~CMEGShowCCData2DFace() = default;
};

class CMEGShowCCData2DFace04MEG : public CMEGShowCCData2DFace {
 public:
  CMEGShowCCData2DFace04MEG() = default;
  ~CMEGShowCCData2DFace04MEG() override = default;

  int showDlgCxcMegActLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegCtlLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegRstLink2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegActWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegCtlWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegRstWave2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegActCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegCtlCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMegRstCntFieldLine2DMap(CArrayMEDataSetqv* list, CWnd* parent);
};

class CMEGShowCCData2DFace08ShowAll : public CMEGShowCCData2DFace04MEG {
 public:
  CMEGShowCCData2DFace08ShowAll() = default;
  ~CMEGShowCCData2DFace08ShowAll() override = default;

  int showDlgCxcRowColumnAct(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcRowColumnCtl(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcRowColumnRst(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMatrixAct(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMatrixCtl(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgCxcMatrixRst(CArrayMEDataSetqv* list, CWnd* parent);
};

class CMEGShowCCData2DFaceqv : public CMEGShowCCData2DFace08ShowAll {
 public:
  CMEGShowCCData2DFaceqv() = default;
  ~CMEGShowCCData2DFaceqv() override = default;
};
