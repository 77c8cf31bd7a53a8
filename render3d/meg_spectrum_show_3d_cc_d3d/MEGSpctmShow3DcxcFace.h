// CMEGSpctmShow3DcxcFace to CMEGSpctmShow3DcxcFaceqv: the facade of the 3D cross-channel spectrum
// views. The windows and their renderer are not built yet: showing answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CMEGSpctmShow3DcxcFace {
 public:
  CMEGSpctmShow3DcxcFace() = default;
  CMEGSpctmShow3DcxcFace(const CMEGSpctmShow3DcxcFace&) = delete;
  CMEGSpctmShow3DcxcFace& operator=(const CMEGSpctmShow3DcxcFace&) = delete;
  virtual ~CMEGSpctmShow3DcxcFace() = default;
};

class CMEGSpctmShow3DcxcFace06Dlg : public CMEGSpctmShow3DcxcFace {
 public:
  CMEGSpctmShow3DcxcFace06Dlg() = default;
  ~CMEGSpctmShow3DcxcFace06Dlg() override = default;

  int show3DSpctmCxcTopoPatchAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DSpctmCxcTopoPatchCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DSpctmCxcTopoPatchRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
};

class CMEGSpctmShow3DcxcFaceqv : public CMEGSpctmShow3DcxcFace06Dlg {
 public:
  CMEGSpctmShow3DcxcFaceqv() = default;
  ~CMEGSpctmShow3DcxcFaceqv() override = default;

  int show3DSpctmCxcTopolinkAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DSpctmCxcTopolinkCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DSpctmCxcTopolinkRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
};
