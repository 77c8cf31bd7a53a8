// CAnaDatProcessqv: the volume processor as its owners create it, on top of its processing
// layers. It changes one bound anatomical volume in place and owns its operator dialogs.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess6CoordConvers.h"

class CDlg3DPtSpace;
class CDlgAnaDataGrayScaleqv;
class CDlgAnaDataProcessqv;
class CDlgAnaVlmOperator;
class CDlgXYZTransform;
class CFaceAnaDataqv;
class CWnd;

class CAnaDatProcessqv : public CAnaDatProcess6CoordConvers {
 public:
  CAnaDatProcessqv() = default;
  CAnaDatProcessqv(const CAnaDatProcessqv&) = delete;
  CAnaDatProcessqv& operator=(const CAnaDatProcessqv&) = delete;
  // Destroys the dialogs (window and object); the volume, renderer and lists stay the callers'.
  ~CAnaDatProcessqv() override;

  // The modeless dialogs, made on first use and shown again later; each remembers the processor
  // and the calling window. 1 when shown, 0 when the dialog's window cannot be made.
  // The operator combines a volume of list A with one of list B into a new volume of list A.
  int showMultiVolumeOperator(CFaceAnaDataqv* listA, CFaceAnaDataqv* listB, CWnd* parent);
  int showXYZTransformDlg(CWnd* parent);
  int showXYZSpaceDlg(CWnd* parent);
  int showDimensionScaleDlg(CWnd* parent);

  // Brings a freshly read DICOM volume into the system's axes: asks whether a thick-sliced
  // series is doubled along z, exchanges y and z, then picks the renderer's view plane from the
  // row and column cosines and mirrors the in-plane axes that run backwards. 1; 0 without a
  // volume. Without a renderer the view plane is left alone.
  int _transferDicom2qvCoordinates();

  CDlgAnaDataGrayScaleqv* dlgGrayScale = nullptr;  // owned; no operation makes it
  CDlgAnaDataProcessqv* dlgDimensionScale = nullptr;  // owned
  CDlgXYZTransform* dlgXYZTransform = nullptr;        // owned
  CDlg3DPtSpace* dlg3DPtSpace = nullptr;              // owned
  CDlgAnaVlmOperator* dlgVlmOperator = nullptr;       // owned

 private:
  // The grey rescaling of the lower layer is for this dialog only.
  friend class CDlgAnaDataGrayScaleqv;
  // The grey-scale dialog is not offered: nothing is shown; 1.
  int showProcessGrayScaleDlg(CWnd* parent);
};
