// CFaceSeegIeeg2VlmSrcImgqv: the facade that turns SEEG or iEEG data into volume source images.
// Its window is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CWnd;

class CFaceSeegIeeg2VlmSrcImgqv {
 public:
  CFaceSeegIeeg2VlmSrcImgqv() = default;
  CFaceSeegIeeg2VlmSrcImgqv(const CFaceSeegIeeg2VlmSrcImgqv&) = delete;
  CFaceSeegIeeg2VlmSrcImgqv& operator=(const CFaceSeegIeeg2VlmSrcImgqv&) = delete;
  virtual ~CFaceSeegIeeg2VlmSrcImgqv() = default;

  int showDlgSeegIeeg2Vsi(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing, CWnd* parent);
};
