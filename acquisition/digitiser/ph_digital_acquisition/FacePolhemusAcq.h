// The Polhemus acquisition entry point: opens the standard or the professional acquisition
// window on the current dataset of a record face, one kind at a time (chain CFacePolhemusAcq
// -> CFacePolhemusAcq08Settings -> CFacePolhemusAcqqv).
#pragma once

#include "acquisition/digitiser/ph_digital_acquisition/DlgAcqPolhemusPro.h"
#include "acquisition/digitiser/ph_digital_acquisition/DlgAcqPolhemusStd.h"

class CAdcPhComqv;
class CDialog;
class CDigitTrackFaceqv;
class CWnd;

class CFacePolhemusAcq {
 public:
  CFacePolhemusAcq() = default;
  virtual ~CFacePolhemusAcq() = default;
  CFacePolhemusAcq(const CFacePolhemusAcq&) = delete;
  CFacePolhemusAcq& operator=(const CFacePolhemusAcq&) = delete;

  CDigitTrackFaceqv* m_pFace = nullptr;  // not owned
  // 1 after a standard show, 0 after a professional one: the active kind.
  static int m_nPhUsbFstrk;
  // The library's one serial reader, made on the first professional show.
  static CAdcPhComqv* m_pDigitalTrackADCqv;
};

class CFacePolhemusAcq08Settings : public CFacePolhemusAcq {};

class CFacePolhemusAcqqv : public CFacePolhemusAcq08Settings {
 public:
  CFacePolhemusAcqqv() = default;
  ~CFacePolhemusAcqqv() override;

  CDialog* showDlgAcqPolhemusStd(CDigitTrackFaceqv* face, CWnd* viewer, PhPointCallback callback);
  CDialog* showDlgAcqPolhemusPro(CDigitTrackFaceqv* face, CWnd* viewer, PhPointCallback callback);
  // −1: the active kind; 0 the professional window, other values the standard one.
  CDialog* showDlgAcqPolhemusAct(int which);
  int get3MainDigitTraceToolbars(CWnd** out);
  int setCurntDigiTrackRecord2AllDlg();
  int getSnsPosition(double* values);

  CDlgAcqPolhemusStd* m_pDlgAcqStd = nullptr;
  CDlgAcqPolhemusPro* m_pDlgAcqPro = nullptr;

 private:
  void deleteStd();
  void deletePro();
  // The shared steps before a show: the question, the current dataset; null when none.
  CDigitDataqv* prepare(CDigitTrackFaceqv* face, const char* question);
};
