// The trigger setup entry of the keypad input-route package: the "Setup a Trigger" dialog on the
// package's facade.
#include "InputRouteTrigPackage.h"

#include "DlgSetupTrigPackage.h"
#include "TriggerPackage.h"

int CInputRouteTrigPackage::setupTrigPackage(CTriggerPackageqv* pkg) {
  CTriggerPackageqv fresh;  // edited and dropped when no package is given
  CDlgSetupTrigPackage dlg(nullptr);
  dlg.m_pTrigRespFace = s_pTriggerResponseFace;
  dlg.m_pTrigPackage = pkg ? pkg : &fresh;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
