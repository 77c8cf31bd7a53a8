// Which items of the volume list are shown and current, the cut plane stepped through the 3D
// views, and viewer registration with every item.
#include "anatomy/analysis_data/FaceAnaData.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"

// Drives display state held in two places: the list's own currentItem, cutEdge offsets and
// selector, and each item's switchPts, which marks it as shown. cutEdgeShow keeps a running offset
// per axis between calls and turns it into a box position. The other methods change the marks and
// the current index, or pass a request on to the current item or to all of them. Null slots are
// skipped in each loop.
int CFaceAnaData8Show::cutEdgeShow(int axis, int step, int side, int reset, C3DSelectqv* box, bool& wrapped) {
  if (!box) return 0;
  selector = *box;
  if (totalItem <= 0) return 0;
  wrapped = false;
  CAnaDataqv* v = getAnaData(-1);
  if (!v) return 0;
  INT32& offset = cutEdge[axis];
  offset += step;
  box->m_nSizeX = v->dimX;
  box->m_nSizeY = v->dimY;
  box->m_nSizeZ = v->dimZ;
  INT64* position[3] = {&box->m_nLocX, &box->m_nLocY, &box->m_nLocZ};
  for (int a = 0; a < 3; ++a)
    if (a != axis) *position[a] = 0;
  const INT64 dimension[3] = {v->dimX, v->dimY, v->dimZ};
  const INT64 plane[3] = {v->planeX, v->planeY, v->planeZ};
  const double space[3] = {v->spaceX, v->spaceY, v->spaceZ};
  const INT64 size[3] = {box->m_nSizeX, box->m_nSizeY, box->m_nSizeZ};
  INT64 value = offset;
  if (reset) {
    // A reset drops the running offset, including the step just added, and restarts from the
    // item's displayed plane.
    value = plane[axis];
    offset = static_cast<INT32>(value);
  }
  const INT64 d = dimension[axis];
  // The offset may run from just above -d to just below 2d. With d = 100, an offset of 198 stepped
  // by 5 gives 203, so it restarts at -100 and wrapped tells the caller.
  if (value <= -d || value >= 2 * d) {
    offset = static_cast<INT32>(-d);
    value = -d;
    wrapped = true;
  }
  // The size is halved in whole numbers. For size 100, value 50 and spacing 2, at is 25, so the
  // box goes to -25 with side 0 and to 75 otherwise. A spacing of 0 gives at = 0 instead of a
  // division by zero.
  const double half = static_cast<double>(size[axis] / 2);
  const double at = space[axis] != 0 ? static_cast<double>(value) / space[axis] : 0.0;
  *position[axis] = static_cast<INT64>(side ? at + half : at - half);
  for (int i = 0; i < totalItem; ++i) {
    if (!items[i]) continue;
    items[i]->set3DSelectqv(&selector);
    items[i]->selectorViewMode = 2;
    items[i]->viewer3DInvalidate(1, nullptr, true);
  }
  return 1;
}

int CFaceAnaData8Show::cutEdgeShowX(int step, int side, int reset, C3DSelectqv* box, bool& wrapped) {
  return cutEdgeShow(0, step, side, reset, box, wrapped);
}

int CFaceAnaData8Show::cutEdgeShowY(int step, int side, int reset, C3DSelectqv* box, bool& wrapped) {
  return cutEdgeShow(1, step, side, reset, box, wrapped);
}

int CFaceAnaData8Show::cutEdgeShowZ(int step, int side, int reset, C3DSelectqv* box, bool& wrapped) {
  return cutEdgeShow(2, step, side, reset, box, wrapped);
}

int CFaceAnaData8Show::hideAllShowCurrentVolumeItem(int index) {
  if (index == -1) index = currentItem;
  // A refused index leaves every switchPts as it was, and the result is still 1.
  if (!setCurrentVolumeItem(index)) return 1;
  for (int i = 0; i < totalItem; ++i)
    if (items[i]) items[i]->switchPts = 0;
  if (CAnaDataqv* v = getAnaData(-1)) v->switchPts = 1;
  return 1;
}

// With force the index becomes current whether or not that item is shown. Without force it is only
// checked, and the current index moves to the first shown item if the current one is hidden. A
// result of 0 also covers a current item that is already shown.
int CFaceAnaData8Show::setShowActive(int index, bool force) {
  if (totalItem <= 0) return 0;
  if (index == -1) index = currentItem;
  if (!checkVIindex(index)) return 0;
  if (force) {
    currentItem = index;
    return 1;
  }
  CAnaDataqv* v = getAnaData(-1);
  if (v && v->switchPts) return 0;
  for (int i = 0; i < totalItem; ++i) {
    if (items[i] && items[i]->switchPts) {
      currentItem = i;
      return 1;
    }
  }
  return 0;
}

// All items of the type are shown and the last of them becomes current. If there is none, every
// item ends up hidden, currentItem is unchanged and the result is still 1.
int CFaceAnaData8Show::setShowTissue(unsigned type) {
  bool found = false;
  for (int i = 0; i < totalItem; ++i) {
    if (!items[i]) continue;
    if (items[i]->getTissueType() == type) {
      items[i]->switchPts = 1;
      currentItem = i;
      found = true;
    } else {
      items[i]->switchPts = 0;
    }
  }
  if (!found) {
    CString text;
    text.Format("Can't find display tissue:%d", static_cast<int>(type));
    AfxMessageBox(text);
  }
  return 1;
}

int CFaceAnaData8Show::invalidDataViewers(bool erase, CWnd* window, bool all) {
  if (all) {
    for (int i = 0; i < totalItem; ++i)
      if (items[i]) items[i]->viewerAnalyz2DInvalidate(erase, window, true);
  } else if (CAnaDataqv* v = getAnaData(-1)) {
    v->viewerAnalyz2DInvalidate(erase, window, true);
  }
  return 1;
}

int CFaceAnaData8Show::set3DRenderStep(int mode, int step, bool all) {
  if (all) {
    for (int i = 0; i < totalItem; ++i)
      if (items[i]) items[i]->set3DRenderStep(mode, step);
  } else if (CAnaDataqv* v = getAnaData(-1)) {
    v->set3DRenderStep(mode, step);
  }
  return 1;
}

int CFaceAnaData8Show::viewer2DSgmntAdd(CWnd* window) {
  for (int i = 0; i < totalItem; ++i)
    if (items[i]) items[i]->viewerSgmnt2DAdd(window);
  return 1;
}

int CFaceAnaData8Show::viewer3DAdd(CWnd* window) {
  for (int i = 0; i < totalItem; ++i)
    if (items[i]) items[i]->viewer3DAdd(window);
  return 1;
}
