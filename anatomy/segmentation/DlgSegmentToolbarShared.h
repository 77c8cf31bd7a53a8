// What the canvas toolbars of this folder share: the canvas, point set and volume they are
// bound to, the one undo copy before a change, and the refresh after it.
#pragma once

#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include "afx/Geometry.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>

class CAnaDataqv;
class CStaticCanvas;
class CToolTipCtrl;

namespace segtoolbar {

// A button that chooses a canvas tool: its control id, the tool code it sets, caption and tip.
struct ToolButton {
  int id;
  int tool;
  const char* caption;
  const char* tip;
};

// The button of the table with that control id; null when none has it.
const ToolButton* buttonOf(const ToolButton* table, size_t count, int id);
// Registers run as the canvas gesture of every tool code of the table: at button down for the
// codes below firstUpTool, at button up for the others. With run empty the entries are removed.
void setGestures(const ToolButton* table, size_t count, int firstUpTool,
                 const std::function<int(CStaticCanvas& canvas, int tool)>& run);
// Makes the tip control with the dialog's own tip, the tip of every table button and the extra
// ones, and activates it; 0 without a window or when the control cannot be made.
int addTips(CWnd& dialog, CToolTipCtrl& tips, const char* dialogTip, const ToolButton* table, size_t count,
            std::initializer_list<std::pair<int, const char*>> extra);
// The canvas planes the toolbars work on: 10 coronal, 11 sagittal, 12 axial.
inline bool knownPlane(int plane) { return plane == 10 || plane == 11 || plane == 12; }
// Gives the bound canvas the keyboard focus when it has a window.
void focusCanvas(const CSegmentToolbarLinks& links);

// The bound canvas as the segmentation canvas; null when none is bound.
CStaticCanvas* canvasOf(const CSegmentToolbarLinks& links);
// The point set's current volume; null without a point set or volume.
CAnaDataqv* volumeOf(const CSegmentToolbarLinks& links);
// One undo copy of the whole volume before a change. False (after the volume's message) when
// the copy cannot be kept, so that the caller changes nothing.
bool keepUndo(CAnaDataqv* volume);
// The canvas redraws itself; without one the point set's renderer drops its plane colours and
// the segmentation viewers are repainted. 0 when there is nothing to refresh.
int refresh(const CSegmentToolbarLinks& links);
// A mouse move over a toolbar whose canvas is gone or hidden hides the toolbar.
void hideWithoutCanvas(CWnd& toolbar, const CSegmentToolbarLinks& links);
// The tool code the toolbar writes and reads: its own pointer, the canvas's, or the process's.
int& toolCode(const CSegmentToolbarLinks& links);

}  // namespace segtoolbar

// The pictures the flat buttons of the toolbars show in place of their captions.
namespace segtoolbar {
// Template styles of those buttons: BS_FLAT with BS_ICON, and BS_FLAT with BS_BITMAP.
inline constexpr DWORD kIconButtonStyle = 0x8040;
inline constexpr DWORD kBitmapButtonStyle = 0x8080;

// A button and the icon resource it shows.
struct ButtonIcon {
  int id;
  UINT icon;
};
// Puts each icon on its button (BM_SETIMAGE with IMAGE_ICON); the number of buttons that got one.
int setButtonIcons(CWnd& dialog, std::initializer_list<ButtonIcon> icons);

// What a bitmap of a toolbar shows when the program has registered no picture for it: a glyph
// in the colours of the marks it acts on.
enum class Glyph {
  Rect, Ellipse, Polygon, Cut, Crop, Mark, Fill, Erase, Undo, Pointer, Dilate, Erode, Shell, Hole, Edge
};
// A button and the bitmap resource it shows, by name (or, without a name, by number).
struct ButtonBitmap {
  int id;
  const char* name;
  UINT number;
  Glyph glyph;
  std::initializer_list<COLORREF> colours;
};
// Loads each bitmap resource and puts it on its button (BM_SETIMAGE with IMAGE_BITMAP); a
// resource the program has not registered gets the glyph picture first. The number of buttons
// that got a picture.
int setButtonBitmaps(CWnd& dialog, std::initializer_list<ButtonBitmap> bitmaps);

// The mark colours of the bitmaps: mark 1 red, mark 2 blue, mark 3 green.
inline constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00A000;
}  // namespace segtoolbar
