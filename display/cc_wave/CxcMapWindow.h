// What the cross-channel map windows (wave, contour and link maps) share: the current trial,
// the seed row's channels in the main and cross boxes, the choice of row and column, the
// caption of the map's data class, the first selection, and the map control's placement and
// click. The windows differ in their fields and base dialogs; these take what they need.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"

#include <algorithm>

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSnsCohDataqv;

namespace cxcmapwnd {

// The list's current dataset and its current trial; 1 when there is a trial.
int findCurrentTrial(CArrayMEDataSetqv* list, CMEGDataqv*& data, CMDTrialqv*& trial);
// The channels of the class data's seed row into both boxes (emptied first), the seed row and
// the cross column selected.
void fillChannelBoxes(CSnsCohDataqv* data, CMEGDataqv* megData, CComboBox& mainBox, CComboBox& crossBox);
// The seed row, or the cross column, chosen in a box; false without class data or a choice.
bool chooseRow(CSnsCohDataqv* data, int sel);
bool chooseColumn(CSnsCohDataqv* data, int sel);
// A selection shorter than 10 samples widens to the first 10 when the window shows first.
void widenFirstSelection(CSnsCohDataqv& data, INT64& begin, INT64& end);
// "Active Selection: <map>", "Control Selection: <map>", "Active-Control Result: <map>" for
// the data classes 0, 1 and 2; "Unknown <map>" for any other.
CString classCaption(int dataClass, const char* map);

// The menu's data commands on the class data (with the wait cursor): its RMS normalisation and
// its range check; nothing without class data.
void normalizeData(CSnsCohDataqv* data);
void checkDataRange(CSnsCohDataqv* data);
// The pen dialog for the menu's link pen: black for all links, red for positive, blue for
// negative ones; the map repaints as the pen changes.
void chooseLinkPen(UINT id, CPen& linkPen, CPen& positivePen, CPen& negativePen, CWnd* map);

// The map control to the window's bottom right corner (10 pixels in), its memory picture dropped.
template <class Dialog, class Map>
void fitMap(Dialog& dialog, Map& map, int cx, int cy) {
  CRect r;
  map.GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  map.MoveWindow(r.left, r.top, std::max(1, cx - 10 - r.left), std::max(1, cy - 10 - r.top));
  map.releaseMemory();
}

// A click in the window's coordinates selects the sensor under it on the map.
template <class Dialog, class Map>
void selectSensorAt(Dialog& dialog, Map& map, LPARAM point) {
  if (!map.GetSafeHwnd()) return;
  CPoint p = pointFromLParam(point);
  dialog.ClientToScreen(&p);
  map.ScreenToClient(&p);
  map.selectSensorAtPoint(p, map.radiology, map.channelKind);
}

}  // namespace cxcmapwnd
