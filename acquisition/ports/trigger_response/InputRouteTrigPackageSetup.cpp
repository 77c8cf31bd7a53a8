// The trigger setup entry of the keypad input-route package: the "Setup a Trigger" dialog on the
// package's facade.
#include "InputRouteTrigPackage.h"

#include "TriggerPackage.h"

int CInputRouteTrigPackage::setupTrigPackage(CTriggerPackageqv* pkg) {
  (void)pkg;
  return 0;
}
