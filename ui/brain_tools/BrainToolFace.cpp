// The brain tools' facade.
#include "ui/brain_tools/BrainToolFace.h"

#include "ui/brain_tools/DlgEdinburghHandednessInventory.h"

// The answers and the quotient vanish with the local dialog; the caller learns only how it closed.
int CBrainToolFaceqv::edinburghHandednessInventory() {
  CDlgEdinburghHandednessInventory dlg(nullptr);
  return dlg.DoModal() == IDOK ? 1 : 0;
}
