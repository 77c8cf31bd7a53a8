// Resource numbers and small helpers shared by the dialogs of the image facade.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"

#include <vector>

class CImageList;
class CPoint;
class CRichInfoqv;
class CWnd;

namespace srcimgdlg {

enum : UINT {
  IDI_SRCIMG = 18114,        // the library's icon (also the "shown" image of the manager's list)
  IDI_SRCIMG_HIDDEN = 18110, // the "hidden" image of the manager's list
  IDD_6D_SELECT = 18132,
  IDD_ANALYSIS = 18133,
  IDD_MANAGER = 18134,
  IDD_PEAK_SETTINGS = 18135,
  IDD_SETTINGS = 18136,
  IDD_TRANSFORM = 18137,
  IDD_PEAK_ANALYZE = 18139,
  IDR_MANAGER_MENU = 18117,
  IDR_MANAGER_POPUP = 18095,
  IDC_COMPONENT = 18109,     // the component list of several dialogs
};

// Message to the image-settings dialogs: the current image, a name or the shown images changed.
inline constexpr UINT WM_SRCIMG_CHANGED = 0x8000 + 31;

// The list keeps its top-left corner; its right and bottom edges go 10 pixels inside the new
// client width and height.
void fitToClient(CWnd& dialog, CWnd& control, int cx, int cy);

// The scroll-bar position of a cut on a scale of 255 steps up to edge: |cut * 255 / edge|, 0 for
// a zero edge or a NaN ratio, never beyond the bar's 256 (an infinite or huge ratio included).
int cutBarPosition(double cut, double edge);

// The library's result window (created on first use, kept for the program's life).
CRichInfoqv& resultInfo();

// The image lists of an image manager's list (the hidden and the shown icon, 32 and 16 pixels;
// each made once and owned by the caller) and its seven columns "Name" to "Notes". 1.
int setupImageListColumns(CListCtrl& list, CImageList*& large, CImageList*& small, UINT hiddenIcon, UINT shownIcon);
// The six cells after the name of an image's row: "Active" or "Layer", "Show" or "Hide", the
// frame as "slices->slice", the latency and frequency ranges as "a->b" with 3 decimals, the
// notes. 0 at the first cell that cannot be written.
int writeImageRowCells(CListCtrl& list, int row, bool active, bool shown, long long slices, long long slice,
                       const double latency[2], const double frequency[2], const CString& notes);

// The slots (below the set's count and maxImages) of the images whose list row, read through
// rowOf, passes pick(row); in slot order.
template <class Set, class Image, class Pick>
std::vector<int> imageSlotsWhere(const Set* set, int maxImages, int Image::*rowOf, Pick pick) {
  std::vector<int> slots;
  if (set == nullptr) return slots;
  for (int i = 0; i < set->totalSamFiles && i < maxImages; ++i)
    if (set->samFiles[i] && pick((*set->samFiles[i]).*rowOf)) slots.push_back(i);
  return slots;
}
// The slot of the image shown in row, -1 for none (or a negative row).
template <class Set, class Image>
int imageSlotOfRow(const Set* set, int maxImages, int Image::*rowOf, int row) {
  if (row < 0) return -1;
  const std::vector<int> slots = imageSlotsWhere(set, maxImages, rowOf, [row](int r) { return r == row; });
  return slots.empty() ? -1 : slots.front();
}
// The slots of the images whose rows are selected in list.
template <class Set, class Image>
std::vector<int> selectedImageSlots(const CListCtrl& list, const Set* set, int maxImages, int Image::*rowOf) {
  return imageSlotsWhere(set, maxImages, rowOf, [&list](int r) {
    return r >= 0 && r < list.GetItemCount() && (list.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED);
  });
}

// The pop-up menu menuId of an image manager at point, its command showId checked when checked,
// its commands sent to owner.
void trackManagerPopup(CWnd& owner, UINT menuId, UINT showId, bool checked, const CPoint& point);

// The file chooser of an image set's open command (filter in the chooser's form): true with the
// chosen path on OK.
bool askOpenPath(const char* filter, CString& path);
// The file chooser of an image set's save command, proposing name: true with the chosen path on
// OK, extension appended when the path holds none. With refuseEmpty an empty path counts as a
// cancel; without, it becomes the bare extension.
bool askSavePath(const char* filter, const CString& name, const char* extension, bool refuseEmpty, CString& path);

// One horizontal band of an image's colour strip, in the strip's client pixels.
struct ColourBand {
  int top = 0;
  int bottom = 0;
  COLORREF color = 0;
};
// Where the six bands of the many-colour mode start: at k x (height / 6) (equal), or at
// height x k / 6, which spreads the rounding over the strip (spread); each is height / 6 high.
enum class BandLayout { equal, spread };
// The bands a strip of height shows for an image's colour mode: mode 0 the one colour over the
// whole height, mode 1 the active colour over the top half and the suppressive one below, any
// other mode black, blue, green, red, magenta and yellow from the top.
std::vector<ColourBand> colourBands(int colorMode, int one, int active, int suppressive, int height, BandLayout layout);
// Fills strip's client area with the bands colourBands gives for its height and returns them;
// nothing (false) while the strip has no window.
bool paintColourStrip(CWnd& strip, int colorMode, int one, int active, int suppressive, BandLayout layout,
                      std::vector<ColourBand>& bands);

}  // namespace srcimgdlg
