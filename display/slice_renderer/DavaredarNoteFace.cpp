// The stand-in note list and its shared editor.
#include "display/slice_renderer/DavaredarNoteFace.h"

#include <memory>

namespace {
// Keeps one note editor for the whole process, made when it is first shown and bound again to
// whichever list opened it last. Drawing notes only records the arguments of the call and counts
// it.
std::unique_ptr<CDavaredarNoteEditDlg>& editor() {
  static std::unique_ptr<CDavaredarNoteEditDlg> dialog;
  return dialog;
}
}  // namespace

int CDavaredarNoteFace::drawNoteItem(HDC, int x, int y, float zoom) {
  ++drawCalls;
  lastX = x, lastY = y, lastZoom = zoom;
  return 1;
}

int CDavaredarNoteFaceqv::showNoteEditDialog(unsigned* result, CWnd*) {
  if (!editor()) editor() = std::make_unique<CDavaredarNoteEditDlg>();
  editor()->bound = this;
  if (result) *result = 1;
  return 1;
}

CDavaredarNoteEditDlg* CDavaredarNoteFaceqv::getNoteEditDlg() { return editor().get(); }

void CDavaredarNoteFaceqv::closeNoteEditDlg() { editor().reset(); }
