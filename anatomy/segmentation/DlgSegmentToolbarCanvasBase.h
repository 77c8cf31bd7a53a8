// CSegmentCanvasToolbar: what the floating toolbars of the segmentation canvas share. Each is a
// parentless modeless dialog bound to a point set, a canvas and a facade (not owned; the
// registry clears them when they go away). Its close box hides it, Enter does not close it,
// and a change is preceded by one undo copy of the volume and refused when that copy cannot be
// kept.
#pragma once

#include "afxui/Dialog.h"
#include "afxui/ToolTip.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include <initializer_list>
#include <utility>

class CAnaDataqv;
class CStaticCanvas;

class CSegmentCanvasToolbar : public CDialog, public CSegmentToolbarLinks {
 public:
  explicit CSegmentCanvasToolbar(UINT dialogId) : CDialog(dialogId, nullptr) {}
  ~CSegmentCanvasToolbar() override = default;

  // The bound canvas as the segmentation canvas; null when none is bound.
  CStaticCanvas* canvas() const;
  // The point set's volume; null without a point set or volume.
  CAnaDataqv* volume() const;
  // With a canvas its redraw, 1; without one but with point set and facade the plane colours
  // cleared and the segmentation viewers invalidated, 1; else 0.
  int refreshCanvas();
  // Takes the dialog values and gives the canvas the focus; 1.
  int applyAndFocusCanvas();
  // Shows the dialog values (what the main window asks of a toolbar it opens). 1.
  int loadFromPtSet() override;

  CToolTipCtrl m_toolTip;

 protected:
  // One undo copy of the volume; false (the store has said why) when it cannot be kept.
  bool keepUndo();
  bool takeValues();
  void showValues();
  // Makes the tip control and gives the dialog and each control its tip; 0 without a window.
  int addTips(const char* dialogTip, std::initializer_list<std::pair<int, const char*>> tips);
  // Hides the toolbar when its canvas is gone or not shown (the floating toolbars follow it).
  void hideWithoutCanvas();

  // The base initialisation with change notifications ignored while the values are shown.
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Enter in an edit takes the values; the toolbar stays.
  void OnOK() override;

 private:
  bool m_showing = false;  // the controls are being filled: their change notes take nothing
};
