// The exported facade of the serial digitiser acquisition: opens the acquisition dialog on the
// current dataset of a record face and holds the library's one reader.
#pragma once

#include "acquisition/digitiser/ph_ndi_acquisition/DlgDigitDataAcquirePolhemus.h"

#include <memory>

class CDialog;
class CDigitTrackADCqv;
class CDigitTrackFaceqv;
class CWnd;

class CFaceNdiPhAcq {
 public:
  CFaceNdiPhAcq();
  virtual ~CFaceNdiPhAcq();
  CFaceNdiPhAcq(const CFaceNdiPhAcq&) = delete;
  CFaceNdiPhAcq& operator=(const CFaceNdiPhAcq&) = delete;

  CDigitTrackFaceqv* m_pDigitTrackFaceqv = nullptr;
  // The library's one reader: made on the first show and kept.
  static CDigitTrackADCqv* m_pDigitalTrackADCqv;
  // Deletes the shared reader (at unload of the library; tests start afresh with it).
  static void releaseSharedReader();
};

class CFaceNdiPhAcqqv : public CFaceNdiPhAcq {
 public:
  CFaceNdiPhAcqqv();
  // The facade is the dialog's one owner: it is destroyed here.
  ~CFaceNdiPhAcqqv() override;

  CDialog* showDigitDataAcquireDlg(CDigitTrackFaceqv* face, CWnd* viewer, DigitPointCallback callback);
  int get3MainDigitTraceToolbars(CWnd** out);
  int setCurntDigiTrackRecord2AllDlg();
  CDlgDigitDataAcquirePolhemus* getDlgDigitDataAcquirePolhemus() const { return m_pDlg.get(); }
  int getSnsPosition(double* values);

 private:
  std::unique_ptr<CDlgDigitDataAcquirePolhemus> m_pDlg;
};
