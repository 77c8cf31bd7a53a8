// The edits of a virtual sensor list that the maker dialogs share: a grid or one point of new
// sensors appended, the grid bounds read from a 3D selection box, the position editor, deleting
// the current sensor, and a private copy of a list for a worker. The templates work on a
// dialog's entry fields gridXStart, gridXEnd, gridYStart, gridYEnd, gridZStart, gridZEnd,
// gridStep, pointX, pointY, pointZ and sourceName.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/afxui.h"

#include <memory>

class C3DSelectqv;
class CArrayMEDataSetqv;
class CDialog;
class CVirtSnsPOXlistqv;

namespace vspositions {

// The bounds of a grid; one step for all three axes.
struct Grid {
  double xStart = 0, xEnd = 0;
  double yStart = 0, yEnd = 0;
  double zStart = 0, zEnd = 0;
  double step = 0;
};

// More points than a grid may add at once; a finer grid is refused with a message.
constexpr INT64 kMaxGridPoints = 100000;

// The number of points of the grid: x from xStart while x <= xEnd in steps of `step`, likewise y
// and z. 0 for a step of 0 or less, a bound that is not a finite number or an empty axis.
double gridPointCount(const Grid& grid);

// Appends one sensor per grid point (x outermost, z innermost), named "%s%d" with `prefix` and a
// running number from 1; when any was added, the list's current index becomes the first new one.
// The number added: 0 for an empty grid, -1 after a message for a grid of more than
// kMaxGridPoints points or when memory runs out (the sensors added before stay).
INT64 addGrid(CVirtSnsPOXlistqv& list, const Grid& grid, const CString& prefix);

// Appends one sensor at (x, y, z) named `name` and makes it current. 1, or 0 without memory.
int addPoint(CVirtSnsPOXlistqv& list, double x, double y, double z, const CString& name);

// The selection box's bounds in length units into the grid's bounds (the step stays).
void takeSelection(const C3DSelectqv& box, Grid& grid);

// A list holding copies of the records of `list`, slot for slot (absent slots stay absent), with
// its current index. Null when memory runs out.
std::unique_ptr<CVirtSnsPOXlistqv> copyOf(const CVirtSnsPOXlistqv& list);

// The grid of a dialog's entries.
template <class Entries>
Grid gridOf(const Entries& e) {
  return Grid{e.gridXStart, e.gridXEnd, e.gridYStart, e.gridYEnd, e.gridZStart, e.gridZEnd, e.gridStep};
}

// The entries' exchange with their controls, IDC_SOURCE_NAME, IDC_GRID_X_START ... IDC_POINT_Z
// of the dialog's own identifiers.
template <class Dialog>
void exchangeEntries(CDataExchange* pDX, Dialog& d) {
  DDX_Text(pDX, Dialog::IDC_SOURCE_NAME, d.sourceName);
  DDX_Text(pDX, Dialog::IDC_GRID_X_START, d.gridXStart);
  DDX_Text(pDX, Dialog::IDC_GRID_X_END, d.gridXEnd);
  DDX_Text(pDX, Dialog::IDC_GRID_STEP, d.gridStep);
  DDX_Text(pDX, Dialog::IDC_GRID_Y_START, d.gridYStart);
  DDX_Text(pDX, Dialog::IDC_GRID_Y_END, d.gridYEnd);
  DDX_Text(pDX, Dialog::IDC_GRID_Z_START, d.gridZStart);
  DDX_Text(pDX, Dialog::IDC_GRID_Z_END, d.gridZEnd);
  DDX_Text(pDX, Dialog::IDC_POINT_X, d.pointX);
  DDX_Text(pDX, Dialog::IDC_POINT_Y, d.pointY);
  DDX_Text(pDX, Dialog::IDC_POINT_Z, d.pointZ);
}

// A grid's bounds into a dialog's entries (the step entry stays).
template <class Entries>
void showGridBounds(Entries& e, const Grid& g) {
  e.gridXStart = g.xStart;
  e.gridXEnd = g.xEnd;
  e.gridYStart = g.yStart;
  e.gridYEnd = g.yEnd;
  e.gridZStart = g.zStart;
  e.gridZEnd = g.zEnd;
}

// The grid of the entries appended to the list, named after the source name entry (see addGrid).
template <class Entries>
INT64 addEnteredGrid(CVirtSnsPOXlistqv& list, const Entries& e) {
  return addGrid(list, gridOf(e), e.sourceName);
}

// The point of the entries appended to the list under the source name entry (see addPoint).
template <class Entries>
int addEnteredPoint(CVirtSnsPOXlistqv& list, const Entries& e) {
  return addPoint(list, e.pointX, e.pointY, e.pointZ, e.sourceName);
}

// Whether the selection box may be read: false without a box; false after "The selection window
// is not visible!?" when its window is missing, not created or hidden.
bool selectionReadable(const C3DSelectqv* box, CWnd* window);

// The selection box's bounds into the entries when it may be read (selectionReadable); true
// then, false with the entries unchanged otherwise.
template <class Entries>
bool takeSelectionInto(Entries& e, const C3DSelectqv* box, CWnd* window) {
  if (!selectionReadable(box, window)) return false;
  Grid g = gridOf(e);
  takeSelection(*box, g);
  showGridBounds(e, g);
  return true;
}

// The grid (or, with `grid` false, the point) of the entries appended to the list; false without
// a list.
template <class Entries>
bool addEntered(CVirtSnsPOXlistqv* list, const Entries& e, bool grid) {
  if (!list) return false;
  if (grid)
    addEnteredGrid(*list, e);
  else
    addEnteredPoint(*list, e);
  return true;
}

// A maker's data set list and selection box into its dialog; the dialog and its position list
// take their data from the list again.
template <class Dialog>
void bindMaker(Dialog& d, CArrayMEDataSetqv* dataSets, C3DSelectqv* box, CDialog* boxWindow) {
  d.dataSets = dataSets;
  d.updateMEGData();
  d.positions.dataSetList = dataSets;
  d.positions.updateMEGData();
  d.selection = box;
  d.selectionWindow = boxWindow;
}

// The maker's dialog shown; an idle one fills its controls again; its positions are listed
// again. 1.
template <class Dialog>
int showMakerDialog(Dialog& d) {
  d.ShowWindow(SW_SHOWNORMAL);
  if (!d.isRunning()) d.updateControls();
  d.refreshPositions();
  return 1;
}

// The position editor on the list, modal over `parent`; true when it was closed with OK.
// Without a list, false after "No virtual sensor settings!?".
bool editPositions(CWnd* parent, CVirtSnsPOXlistqv* list);

// Deletes the list's current sensor; false without a list.
bool deleteCurrent(CVirtSnsPOXlistqv* list);

}  // namespace vspositions
