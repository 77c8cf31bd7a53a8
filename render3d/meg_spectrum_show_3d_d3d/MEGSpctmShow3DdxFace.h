// CMEGSpctmShow3DdxFace to CMEGSpctmShow3DdxFaceqv: the facade of the 3D spectral contour maps and
// one-channel 3D spectra. The windows and their renderer are not built yet: showing answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CMEGSpctmShow3DdxFace {
 public:
  CMEGSpctmShow3DdxFace() = default;
  CMEGSpctmShow3DdxFace(const CMEGSpctmShow3DdxFace&) = delete;
  CMEGSpctmShow3DdxFace& operator=(const CMEGSpctmShow3DdxFace&) = delete;
  virtual ~CMEGSpctmShow3DdxFace() = default;
};

class CMEGSpctmShow3DdxFace04DlgOneChnl : public CMEGSpctmShow3DdxFace {
 public:
  CMEGSpctmShow3DdxFace04DlgOneChnl() = default;
  ~CMEGSpctmShow3DdxFace04DlgOneChnl() override = default;

  int show3DOneChnlSpctmAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DOneChnlSpctmCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DOneChnlSpctmRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
};

class CMEGSpctmShow3DdxFace06DlgMeg : public CMEGSpctmShow3DdxFace04DlgOneChnl {
 public:
  CMEGSpctmShow3DdxFace06DlgMeg() = default;
  ~CMEGSpctmShow3DdxFace06DlgMeg() override = default;

  int show3DContMapSpctmMegAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DContMapSpctmMegCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int show3DContMapSpctmMegRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
};

class CMEGSpctmShow3DdxFaceqv : public CMEGSpctmShow3DdxFace06DlgMeg {
 public:
  CMEGSpctmShow3DdxFaceqv() = default;
  ~CMEGSpctmShow3DdxFaceqv() override = default;
};
