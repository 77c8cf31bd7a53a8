// The notes of a renderer's slices.
#include "display/slice_renderer/SliceNotes.h"

#include "afxui/DC.h"
#include "afxui/Dialog.h"

#include <new>

namespace slice_notes {

// Keeps each slice's notes under its slice number. Drawing only looks a slice up, so painting adds
// no entries; listOf creates the list on first request, and the map still owns the pointer it
// returns.
void draw(const NoteMap& map, WORD slice, CDC* dc, int left, int top, float zoom) {
  auto it = map.find(slice);
  if (it != map.end() && it->second && it->second->noteCount() > 0)
    it->second->drawNoteItem(dc ? dc->GetSafeHdc() : nullptr, left, top, zoom);
}

CDavaredarNoteFaceqv* listOf(NoteMap& map, WORD slice) {
  auto& entry = map[slice];
  if (!entry) {
    entry.reset(new (std::nothrow) CDavaredarNoteFaceqv);
    if (!entry) {
      // The lookup above has already added an empty entry, which must go again.
      map.erase(slice);
      return nullptr;
    }
  }
  return entry.get();
}

void retitleEditor(const CString& title) {
  if (CDialog* dlg = CDavaredarNoteFaceqv::getNoteEditDlg()) {
    dlg->SetWindowText(title);
    dlg->UpdateData(FALSE);
  }
}

}  // namespace slice_notes
