// Grid and point additions to a virtual sensor list, the selection box, the editor, deleting,
// and the list's private copy.
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSnsPositions.h"

#include "afx/MessageBox.h"
#include "outside/virtual_sensor_maker_wave/VcSrcLocations.h"
#include "ui/3DSelect.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <cmath>
#include <new>

namespace vspositions {

namespace {

// Points start + i * step for i = 0, 1, ... while they do not pass `end`; computed from i rather
// than by summing steps, so that a long axis does not drift, and an end that the steps reach but
// for rounding (0 to 0.3 by 0.1) is kept.
double axisCount(double start, double end, double step) {
  // NaN would slip through the comparisons, so finiteness is tested first. An end equal to the
  // start passes and gives one point.
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step) || step <= 0 || end < start) return 0;
  const double last = end + 1e-9 * step;
  // The quotient is a first guess that the two loops correct against `last`: 0.3 / 0.1 comes out
  // just under 3, so n starts at 3, and the second loop then admits 3 * 0.1 and ends at 4.
  double n = std::floor((end - start) / step) + 1;
  while (n > 0 && start + (n - 1) * step > last) n -= 1;
  while (start + n * step <= last) n += 1;
  return n;
}

// Null when memory runs out. The caller holds the sensor until it has added it to a list.
CVirtSnsParamqv* newSensor(double x, double y, double z, const CString& name) {
  auto* p = new (std::nothrow) CVirtSnsParamqv;
  if (!p) return nullptr;
  const double at[3] = {x, y, z};
  p->setChannelLOciDir(at, nullptr);
  p->name = name;
  return p;
}

}  // namespace

// The product stays in double so that an oversized grid is counted for the message before any
// integer conversion; one empty axis makes it 0.
double gridPointCount(const Grid& g) {
  return axisCount(g.xStart, g.xEnd, g.step) * axisCount(g.yStart, g.yEnd, g.step) *
         axisCount(g.zStart, g.zEnd, g.step);
}

INT64 addGrid(CVirtSnsPOXlistqv& list, const Grid& g, const CString& prefix) {
  const double total = gridPointCount(g);
  if (total <= 0) return 0;
  if (total > static_cast<double>(kMaxGridPoints)) {
    CString text;
    text.Format("The grid would hold %.0f virtual sensors, more than %I64d: please choose a larger resolution!", total,
                kMaxGridPoints);
    AfxMessageBox(text);
    return -1;
  }
  // Past the limit check no axis is 0 and the product is at most 100000, so these conversions and
  // the int cast of k below lose nothing.
  const INT64 nx = static_cast<INT64>(axisCount(g.xStart, g.xEnd, g.step));
  const INT64 ny = static_cast<INT64>(axisCount(g.yStart, g.yEnd, g.step));
  const INT64 nz = static_cast<INT64>(axisCount(g.zStart, g.zEnd, g.step));
  // The size before the first Add is the index of the first new sensor.
  const INT64 first = list.GetSize();
  INT64 k = 1;
  for (INT64 i = 0; i < nx; ++i) {
    for (INT64 j = 0; j < ny; ++j) {
      for (INT64 l = 0; l < nz; ++l, ++k) {
        CString name;
        name.Format("%s%d", prefix.GetString(), static_cast<int>(k));
        CVirtSnsParamqv* p = newSensor(g.xStart + i * g.step, g.yStart + j * g.step, g.zStart + l * g.step, name);
        if (!p) {
          // k is one ahead of the number added, so k > 1 means that at least one sensor went in;
          // otherwise the current index keeps its old value.
          if (k > 1) list.current = first;
          AfxMessageBox("Not enough memory!");
          return -1;
        }
        list.Add(p);
      }
    }
  }
  list.current = first;
  return k - 1;
}

int addPoint(CVirtSnsPOXlistqv& list, double x, double y, double z, const CString& name) {
  CVirtSnsParamqv* p = newSensor(x, y, z, name);
  if (!p) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  // Taken before Add, the size is the index that the new sensor gets.
  list.current = list.GetSize();
  list.Add(p);
  return 1;
}

void takeSelection(const C3DSelectqv& box, Grid& g) {
  box.getSelect8Pts4Draw(g.xStart, g.xEnd, g.yStart, g.yEnd, g.zStart, g.zEnd);
}

bool selectionReadable(const C3DSelectqv* box, CWnd* window) {
  // A missing box is refused silently, while a box whose window can't be seen gets a message.
  if (!box) return false;
  if (!window || !window->GetSafeHwnd() || !window->IsWindowVisible()) {
    AfxMessageBox("The selection window is not visible!?");
    return false;
  }
  return true;
}

bool editPositions(CWnd* parent, CVirtSnsPOXlistqv* list) {
  if (!list) {
    AfxMessageBox("No virtual sensor settings!?");
    return false;
  }
  CDlgEditVcSrcLocat editor(parent);
  editor.list = list;
  return editor.DoModal() == IDOK;
}

bool deleteCurrent(CVirtSnsPOXlistqv* list) {
  if (!list) return false;
  // The index -1 stands for the current sensor. The answer tells that there was a list, not that a
  // sensor was removed.
  list->deleteItem(-1);
  return true;
}

std::unique_ptr<CVirtSnsPOXlistqv> copyOf(const CVirtSnsPOXlistqv& list) {
  std::unique_ptr<CVirtSnsPOXlistqv> copy(new (std::nothrow) CVirtSnsPOXlistqv);
  if (!copy) return nullptr;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    const CVirtSnsParamqv* p = list.elementAt(i);
    CVirtSnsParamqv* q = nullptr;
    // An absent record is added as null, since skipping it would shift the later slots and make
    // the copied current index point at another sensor.
    if (p) {
      q = new (std::nothrow) CVirtSnsParamqv(*p);
      // The partly filled copy is released by its unique_ptr.
      if (!q) return nullptr;
    }
    copy->Add(q);
  }
  copy->current = list.current;
  return copy;
}

}  // namespace vspositions
