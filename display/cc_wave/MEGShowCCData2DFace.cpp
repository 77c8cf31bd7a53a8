// The cross-channel display facade: the windows it makes, shows again and deletes.
#include "display/cc_wave/MEGShowCCData2DFace.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "afxui/ModelessDialog.h"
#include "display/cc_wave/CxcMatrix2DViewer.h"
#include "display/cc_wave/CxcRowColumn2DViewer.h"
#include "display/cc_wave/DlgCxcTopLink2DMap.h"
#include "display/cc_wave/DlgCxcContourFieldLine2DMap.h"
#include "display/cc_wave/DlgCxcTopWave2DMap.h"

#include <new>

namespace {

// Slots that were never filled are null, and deleting null does nothing, so no check is needed.
// Each slot is nulled after its delete so no dangling pointer stays behind. The count must match
// the array's length, since a bare pointer carries no size.
template <class T>
void deleteSlots(T** slots, int n) {
  for (int i = 0; i < n; ++i) {
    delete slots[i];
    slots[i] = nullptr;
  }
}

}  // namespace

// Destructor bodies run from the most derived class down, so these windows go while the drawer
// base they point to still exists.
CMEGShowCCData2DFace04MEG::~CMEGShowCCData2DFace04MEG() { deleteSlots(megMapDlgs, 9); }
CMEGShowCCData2DFace06EEG::~CMEGShowCCData2DFace06EEG() { deleteSlots(eegMapDlgs, 9); }

// Defined here rather than in the header because the two viewer types are only forward-declared
// there, and delete needs the complete type to run its destructor.
CMEGShowCCData2DFace08ShowAll::~CMEGShowCCData2DFace08ShowAll() {
  deleteSlots(rowColumnDlgs, 3);
  deleteSlots(matrixDlgs, 3);
}

// Creates the window on first use and reuses it afterwards. The slot must only ever be used with
// one Dlg type, because the cast back from CDialog is unchecked. Returns 1 once the window is
// shown, 0 when it could not be made; the slot then stays null, so the next call tries again.
template <class Dlg>
int CMEGShowCCData2DFace04MEG::showMap(CDialog*& slot, int cls, int kind, CArrayMEDataSetqv* list, CWnd* parent) {
  if (!slot) {
    Dlg* made = afxui::makeModeless<Dlg>();
    if (!made) {
      // Only class 0 reports the failure in a message box; classes 1 and 2 just return 0.
      if (cls == 0) AfxMessageBox(CString("Error creating Dialog!"));
      return 0;
    }
    // Set once, at creation, because a slot keeps its map kind for life. Everything below is set
    // on each show, since the list and parent may differ from last time.
    made->map.displayMode = kind;
    slot = made;
  }
  Dlg* dlg = static_cast<Dlg*>(slot);
  setDrawMEGData(list);
  dlg->map.dataSets = list;
  // The plane is laid out here, outside any paint, so that the paint asks nothing.
  if (!dlg->map.checkCurrentTrial()) dlg->map.trial = nullptr;
  dlg->map.checkSensorPlane2D(dlg->map.channelKind);
  // This downcast is valid only if the object really is a CMEGShowCCData2DFaceqv, so the
  // intermediate classes must not be instantiated on their own to open windows.
  dlg->map.owner = static_cast<CMEGShowCCData2DFaceqv*>(this);
  dlg->map.viewWnd = parent;
  dlg->map.dataClass = cls;
  dlg->map.releaseMemory();
  // The result is not used: a grid that cannot be built, for instance because all window means are
  // equal, does not keep the window from opening.
  if (kind == 2) dlg->map.buildGrid();
  dlg->dataSets = list;
  dlg->drawer = dlg->face = static_cast<CMEGShowCCData2DFaceqv*>(this);
  dlg->parentWnd = parent;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateControls();
  dlg->SetForegroundWindow();
  return 1;
}

// Slots are numbered 3 * cls + kind, so class 1 (Ctl) with kind 2 (contour) lands in slot 5. A new
// entry must keep slot, class, kind and dialog type in step.
int CMEGShowCCData2DFace04MEG::showDlgCxcMegActLink2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcTopLink2DMap>(megMapDlgs[0], 0, 0, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegCtlLink2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcTopLink2DMap>(megMapDlgs[3], 1, 0, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegRstLink2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcTopLink2DMap>(megMapDlgs[6], 2, 0, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegActWave2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcTopWave2DMap>(megMapDlgs[1], 0, 1, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegCtlWave2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcTopWave2DMap>(megMapDlgs[4], 1, 1, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegRstWave2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcTopWave2DMap>(megMapDlgs[7], 2, 1, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegActCntFieldLine2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcContourFieldLine2DMap>(megMapDlgs[2], 0, 2, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegCtlCntFieldLine2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcContourFieldLine2DMap>(megMapDlgs[5], 1, 2, l, p);
}
int CMEGShowCCData2DFace04MEG::showDlgCxcMegRstCntFieldLine2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgMegCxcContourFieldLine2DMap>(megMapDlgs[8], 2, 2, l, p);
}
// The EEG entries use the inherited showMap and the same numbering, but their own array and dialog
// types, so a MEG and an EEG map of the same class and kind can be open together.
int CMEGShowCCData2DFace06EEG::showDlgCxcEegActLink2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcTopLink2DMap>(eegMapDlgs[0], 0, 0, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegCtlLink2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcTopLink2DMap>(eegMapDlgs[3], 1, 0, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegRstLink2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcTopLink2DMap>(eegMapDlgs[6], 2, 0, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegActWave2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcTopWave2DMap>(eegMapDlgs[1], 0, 1, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegCtlWave2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcTopWave2DMap>(eegMapDlgs[4], 1, 1, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegRstWave2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcTopWave2DMap>(eegMapDlgs[7], 2, 1, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegActCntFieldLine2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcContourFieldLine2DMap>(eegMapDlgs[2], 0, 2, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegCtlCntFieldLine2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcContourFieldLine2DMap>(eegMapDlgs[5], 1, 2, l, p);
}
int CMEGShowCCData2DFace06EEG::showDlgCxcEegRstCntFieldLine2DMap(CArrayMEDataSetqv* l, CWnd* p) {
  return showMap<CDlgEegCxcContourFieldLine2DMap>(eegMapDlgs[8], 2, 2, l, p);
}

// cls indexes the three slots unchecked and must be 0, 1 or 2.
int CMEGShowCCData2DFace08ShowAll::showRowColumn(int cls, CArrayMEDataSetqv* list, CWnd* parent) {
  // A reference to the slot itself, so assigning dlg below also stores the window for reuse and
  // for the destructor.
  CDlgCxcRowColumn2DViewer*& dlg = rowColumnDlgs[cls];
  if (!dlg) {
    dlg = afxui::makeModeless<CDlgCxcRowColumn2DViewer>(
        [cls](CDlgCxcRowColumn2DViewer& made) { made.control.dataClass = cls; });
    if (!dlg) return 0;
  }
  setDrawMEGData(list);
  // The control and the dialog each keep their own drawer and parent, so both sets are refreshed
  // on every show.
  dlg->control.drawer = this;
  dlg->control.parentWnd = parent;
  dlg->control.dataClass = cls;
  dlg->dataSets = list;
  dlg->face = static_cast<CMEGShowCCData2DFaceqv*>(this);
  dlg->drawer = this;
  dlg->parentWnd = parent;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateControls();
  dlg->SetForegroundWindow();
  return 1;
}

// Unlike showRowColumn, this sets no drawer and leaves the facade's own drawing data alone: the
// list goes straight to the viewer's control.
int CMEGShowCCData2DFace08ShowAll::showMatrix(int cls, CArrayMEDataSetqv* list, CWnd* parent) {
  CDlgCxcMatrix2DViewer*& dlg = matrixDlgs[cls];
  if (!dlg) {
    dlg = afxui::makeModeless<CDlgCxcMatrix2DViewer>();
    if (!dlg) return 0;
  }
  dlg->control.parentWnd = parent;
  dlg->control.dataClass = cls;
  dlg->control.dataSets = list;
  dlg->face = static_cast<CMEGShowCCData2DFaceqv*>(this);
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->updateControls();
  dlg->SetForegroundWindow();
  return 1;
}

// The suffix picks the class: Act is 0, Ctl is 1 and Rst is 2, as in the map entries.
int CMEGShowCCData2DFace08ShowAll::showDlgCxcRowColumnAct(CArrayMEDataSetqv* l, CWnd* p) { return showRowColumn(0, l, p); }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcRowColumnCtl(CArrayMEDataSetqv* l, CWnd* p) { return showRowColumn(1, l, p); }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcRowColumnRst(CArrayMEDataSetqv* l, CWnd* p) { return showRowColumn(2, l, p); }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcMatrixAct(CArrayMEDataSetqv* l, CWnd* p) { return showMatrix(0, l, p); }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcMatrixCtl(CArrayMEDataSetqv* l, CWnd* p) { return showMatrix(1, l, p); }
int CMEGShowCCData2DFace08ShowAll::showDlgCxcMatrixRst(CArrayMEDataSetqv* l, CWnd* p) { return showMatrix(2, l, p); }
