// CDavaredarNoteFace and CDavaredarNoteFaceqv: a small stand-in for the note list of one slice
// and its shared editor, as far as the slice renderer uses them, until the image-note records
// are built.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CWnd;
struct HDC__;
typedef HDC__* HDC;
class CDavaredarNoteFaceqv;

// The process-wide note editor: the list it edits and its window title.
class CDavaredarNoteEditDlg {
 public:
  int SetWindowText(const CString& text) {
    title = text;
    return 1;
  }
  // Reloads the controls from the bound list.
  int refreshControls() {
    ++refreshes;
    return 1;
  }
  CString title;
  CDavaredarNoteFaceqv* bound = nullptr;
  int refreshes = 0;
};

class CDavaredarNoteFace {
 public:
  CDavaredarNoteFace() = default;
  virtual ~CDavaredarNoteFace() = default;
  // Draws the notes relative to the slice image origin at the zoom; the stand-in keeps the
  // last call for its callers' tests.
  int drawNoteItem(HDC hdc, int x, int y, float zoom);

  int totalNote = 0;  // the number of note items
  int drawCalls = 0;
  int lastX = 0, lastY = 0;
  float lastZoom = 0;
};

class CDavaredarNoteFaceqv : public CDavaredarNoteFace {
 public:
  // Opens the shared editor on this list (made on first use); 1.
  int showNoteEditDialog(unsigned* result, CWnd* parent);
  // The shared editor, or null before it exists.
  static CDavaredarNoteEditDlg* getNoteEditDlg();
  // Closes the shared editor (the program does at exit; tests between cases).
  static void closeNoteEditDlg();
};
