// Steps that the lists of volumes and of bio-images take alike on their items.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/Types.h"

namespace volumelist {

// True when there is a source item and the user agrees to extract another tissue from it;
// otherwise false after the message that says why.
template <class Item>
bool askToExtract(const Item* source) {
  if (!source) {
    AfxMessageBox("No volume data for extracting");
    return false;
  }
  CString question;
  question.Format("Would you  like to extract other tissue from %s ?", source->name);
  if (AfxMessageBox(question, MB_YESNO) != IDYES) {
    AfxMessageBox("You can select any data in Volume Manager, and then extract tissue based on it");
    return false;
  }
  return true;
}

// An extracted copy named (the name asked for with Input, "Volume<number>" proposed and kept
// when the question is cancelled), given the next extracted tissue type, bound to the list's
// selector box, and the owner repainted.
template <class Input, class Item, class Box, class Owner>
void nameExtracted(Item& clone, Owner* owner, int number, int& extracted, Box* selector) {
  CString proposal;
  proposal.Format("Volume%d", number);
  Input input(owner);
  input.m_strInput = proposal;
  clone.setNewName(input.DoModal() == IDOK ? input.m_strInput : proposal);
  clone.setTissueType(static_cast<UINT32>(11 + extracted));
  ++extracted;
  clone.set3DSelectqv(selector);
  if (owner && owner->GetSafeHwnd()) owner->Invalidate(FALSE);
}

// The first of count items (itemAt(i), null for none) of the tissue type that the user agrees
// to activate becomes current; 1 then, else 0.
template <class ItemAt>
int activateTissueType(int count, UINT32 type, int& current, ItemAt&& itemAt) {
  for (int i = 0; i < count; ++i) {
    const auto* item = itemAt(i);
    if (!item || item->getTissueType() != type) continue;
    if (AfxMessageBox("The same tissue type has been found! Activate it?", MB_YESNO) == IDYES) {
      current = i;
      return 1;
    }
  }
  return 0;
}

}  // namespace volumelist
