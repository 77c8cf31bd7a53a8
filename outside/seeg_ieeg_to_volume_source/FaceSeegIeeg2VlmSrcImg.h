// CFaceSeegIeeg2VlmSrcImgqv: the facade of the window that turns SEEG or iEEG data into volume
// source images; the window is made on the first show and kept.
#pragma once

#include <memory>

class CArrayMEDataSetqv;
class CDlgSeegIeeg2Vsi;
class CMEGDataProcFaceqv;
class CWnd;

class CFaceSeegIeeg2VlmSrcImgqv {
 public:
  CFaceSeegIeeg2VlmSrcImgqv();
  CFaceSeegIeeg2VlmSrcImgqv(const CFaceSeegIeeg2VlmSrcImgqv&) = delete;
  CFaceSeegIeeg2VlmSrcImgqv& operator=(const CFaceSeegIeeg2VlmSrcImgqv&) = delete;
  virtual ~CFaceSeegIeeg2VlmSrcImgqv();

  // Shows the window for the datasets (their current dataset and trial); 1 when shown, 0 when
  // it cannot be made. The processing facade is not used.
  int showDlgSeegIeeg2Vsi(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing, CWnd* parent);
  CDlgSeegIeeg2Vsi* getDialog() const { return m_pDialog.get(); }

 private:
  std::unique_ptr<CDlgSeegIeeg2Vsi> m_pDialog;
};
