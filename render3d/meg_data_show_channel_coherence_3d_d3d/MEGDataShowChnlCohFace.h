// CMEGDataShowChnlCohFace to CMEGDataShowChnlCohFaceqv: the main program's facade of the
// channel-coherence link windows. It owns one MEG and one EEG window per coherence class (0
// active, 1 control, 2 the active-control result), each made at first use and kept, hidden when
// closed, until the facade goes.
#pragma once

class CArrayMEDataSetqv;
class CDlgEEGWaveCxcCntmap;
class CDlgMEGWaveCxcCntmap;
class CDlgWaveCxcCntmap;
class CWnd;

class CMEGDataShowChnlCohFace {
 public:
  static constexpr int kClasses = 3;

  CMEGDataShowChnlCohFace() = default;
  CMEGDataShowChnlCohFace(const CMEGDataShowChnlCohFace&) = delete;
  CMEGDataShowChnlCohFace& operator=(const CMEGDataShowChnlCohFace&) = delete;
  virtual ~CMEGDataShowChnlCohFace();

  // Open the MEG (EEG) window of the class on the list: made and created modeless when missing
  // (0 when that fails), given the list and the callback, set to the class, shown and loaded.
  // The window opens also without coherence data. The parent is not used (the windows have
  // none). 1.
  int showDlgMegWaveCxc3DAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int showDlgMegWaveCxc3DCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int showDlgMegWaveCxc3DRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int showDlgEegWaveCxc3DAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int showDlgEegWaveCxc3DCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int showDlgEegWaveCxc3DRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);

  // The windows of a class; null before their first show or for another class.
  CDlgMEGWaveCxcCntmap* megWindow(int cls) const;
  CDlgEEGWaveCxcCntmap* eegWindow(int cls) const;

 protected:
  int showWindow(CDlgWaveCxcCntmap* window, int cls, CArrayMEDataSetqv* list, int (*channelSelect)(int, int));
  CDlgMEGWaveCxcCntmap* checkInitMeg(int cls);
  CDlgEEGWaveCxcCntmap* checkInitEeg(int cls);

  CDlgMEGWaveCxcCntmap* m_pMegWnd[kClasses] = {};  // owned
  CDlgEEGWaveCxcCntmap* m_pEegWnd[kClasses] = {};  // owned
};

class CMEGDataShowChnlCohFace09File : public CMEGDataShowChnlCohFace {};

class CMEGDataShowChnlCohFaceqv : public CMEGDataShowChnlCohFace09File {};
