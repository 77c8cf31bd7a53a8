// CSegmentCanvasToolbar: what the floating toolbars of the segmentation canvas share. Each is a
// parentless modeless dialog bound to a point set, a canvas and a facade (not owned; the
// registry clears them when they go away). Its close box hides it, Enter does not close it,
// and a change is preceded by one undo copy of the volume and refused when that copy cannot be
// kept.
#pragma once

#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "afxui/ToolTip.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

class CAnaDataqv;
class CStaticCanvas;

namespace segtoolbar {

// The template of a floating toolbar (popup with caption and system menu, tool window) of
// the given client size in dialog units, without controls.
afxui::DialogTemplate toolbarTemplate(UINT id, const char* caption, int cx, int cy,
                                      const char* fontName = "MS Sans Serif");

// Adds a push button of cx x cy for every row of a table whose rows have id, caption, x, y.
template <class Table>
void addButtons(afxui::DialogTemplate& t, const Table& table, int cx, int cy, DWORD style = 0) {
  for (const auto& b : table)
    t.controls.push_back({b.id, afxui::Control::PushButton, b.caption, b.x, b.y, cx, cy, WS_TABSTOP | style});
}

// The row of a table with that control id; null when none has it.
template <class Row, size_t N>
const Row* rowOf(const Row (&table)[N], UINT id) {
  for (const Row& r : table)
    if (static_cast<UINT>(r.id) == id) return &r;
  return nullptr;
}

}  // namespace segtoolbar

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
  // The same from a table whose rows have id and tip.
  template <class Table>
  int addTableTips(const char* dialogTip, const Table& table) {
    if (!makeTips(dialogTip)) return 0;
    for (const auto& row : table)
      if (CWnd* control = GetDlgItem(row.id)) m_toolTip.AddTool(control, row.tip);
    return 1;
  }
  // Hides the toolbar when its canvas is gone or not shown (the floating toolbars follow it).
  void hideWithoutCanvas();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Enter in an edit takes the values; the toolbar stays.
  void OnOK() override;

  // The tip control made, with the dialog's own tip, and activated; false without a window.
  bool makeTips(const char* dialogTip);
};
