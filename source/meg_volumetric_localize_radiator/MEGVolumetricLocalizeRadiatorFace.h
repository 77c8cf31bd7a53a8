// CMEGVolumetricLocalizeRadiatorFaceqv: the front end of the multipolar (radiator) source scan.
// Its scan dialog is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CWnd;

class CMEGVolumetricLocalizeRadiatorFaceqv {
 public:
  CMEGVolumetricLocalizeRadiatorFaceqv() = default;
  CMEGVolumetricLocalizeRadiatorFaceqv(const CMEGVolumetricLocalizeRadiatorFaceqv&) = delete;
  CMEGVolumetricLocalizeRadiatorFaceqv& operator=(const CMEGVolumetricLocalizeRadiatorFaceqv&) = delete;
  virtual ~CMEGVolumetricLocalizeRadiatorFaceqv() = default;

  int showDlgVolumLocaSrcRad(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing, CWnd* parent);
};
