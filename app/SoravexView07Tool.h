// The tool layer of the view: trigger checks and reloads on the current dataset and the
// clinical or research note.
#pragma once

#include "app/SoravexView06TimeDomain.h"

class CSoravexView07Tool : public CSoravexView06TimeDomain {
  DECLARE_DYNAMIC(CSoravexView07Tool)
 public:
  ~CSoravexView07Tool() override;

 protected:
  CSoravexView07Tool();
  afx_msg void onCheckTriggerStandard();
  afx_msg void onCheckTriggerProfessional();
  afx_msg void onLoadRecordedTrigger();
  afx_msg void onTriggerDcOffTemporary();
  afx_msg void onTriggerDcOffPermanent();
  afx_msg void onClinicalNote();
  afx_msg void onNoAction();
  afx_msg void onUpdateFiniteFitTime(CCmdUI* ui);
  afx_msg void onUpdateFiniteFitSpectrum(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
