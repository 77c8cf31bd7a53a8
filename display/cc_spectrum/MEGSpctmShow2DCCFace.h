// CMEGSpctmShow2DCCFace to CMEGSpctmShow2DCCFaceqv: the facade of the cross-channel spectrum
// displays. The drawer and the map windows are not built yet: opening a window answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CMEGSpctmShow2DCCFace {
 public:
  CMEGSpctmShow2DCCFace() = default;
  CMEGSpctmShow2DCCFace(const CMEGSpctmShow2DCCFace&) = delete;
  CMEGSpctmShow2DCCFace& operator=(const CMEGSpctmShow2DCCFace&) = delete;
  virtual ~CMEGSpctmShow2DCCFace() = default;
};

class CMEGSpctmShow2DCCFace06Dlgs : public CMEGSpctmShow2DCCFace {
 public:
  CMEGSpctmShow2DCCFace06Dlgs() = default;
  ~CMEGSpctmShow2DCCFace06Dlgs() override = default;

  int showSpctmDlgActTopoPatch(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlTopoPatch(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstTopoPatch(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgActCntFieldLine(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlCntFieldLine(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstFieldLine(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgActOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstOneChnl(CArrayMEDataSetqv* list, CWnd* parent);
};

class CMEGSpctmShow2DCCFaceqv : public CMEGSpctmShow2DCCFace06Dlgs {
 public:
  CMEGSpctmShow2DCCFaceqv() = default;
  ~CMEGSpctmShow2DCCFaceqv() override = default;

  int showSpctmDlgActLinkMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgCtlLinkMap(CArrayMEDataSetqv* list, CWnd* parent);
  int showSpctmDlgRstLinkMap(CArrayMEDataSetqv* list, CWnd* parent);
};
