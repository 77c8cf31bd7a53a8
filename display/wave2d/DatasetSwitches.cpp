// The display switches of a dataset. The dataset keeps them among its display settings under
// the names its archive gives them: the redraw request is the flag stored after the contour
// grid size, the synchronised view is the show-mark-lines switch with the mark-line offset (the
// view follows a mark picked elsewhere), and the invert-highlight switch is the mark-line
// parameter.
#include "display/wave2d/DatasetSwitches.h"

#include "dataset/megdata/MEGDataqv.h"

#include <functional>

namespace wave2d {

namespace {

void change(CMEGDataqv* data, const std::function<void(CDatasetDisplay&)>& edit) {
  if (!data) return;
  CDatasetDisplay display = data->getDisplaySettings();
  edit(display);
  data->setDisplaySettings(display);
}

}  // namespace

int markLineType(const CMEGDataqv* data) { return data ? data->getDisplaySettings().waves.markLineType : 0; }
void setMarkLineType(CMEGDataqv* data, int type) {
  change(data, [type](CDatasetDisplay& d) { d.waves.markLineType = type; });
}

void requestMainRedraw(CMEGDataqv* data) {
  change(data, [](CDatasetDisplay& d) { d.kept.afterGridSize = 1; });
}
int mainRedrawRequested(const CMEGDataqv* data) { return data ? data->getDisplaySettings().kept.afterGridSize : 0; }
void clearMainRedraw(CMEGDataqv* data) {
  change(data, [](CDatasetDisplay& d) { d.kept.afterGridSize = 0; });
}

int invertHighlight(const CMEGDataqv* data) { return data ? data->getDisplaySettings().waves.markLineParam : 0; }
void setInvertHighlight(CMEGDataqv* data, int on) {
  change(data, [on](CDatasetDisplay& d) { d.waves.markLineParam = on; });
}
int syncView(const CMEGDataqv* data) { return data ? data->getDisplaySettings().waves.showMarkLines : 0; }
void setSyncView(CMEGDataqv* data, int on) {
  change(data, [on](CDatasetDisplay& d) { d.waves.showMarkLines = on; });
}
INT64 syncOffset(const CMEGDataqv* data) { return data ? data->getDisplaySettings().waves.markLineOffset : 0; }
void setSyncOffset(CMEGDataqv* data, INT64 samples) {
  change(data, [samples](CDatasetDisplay& d) { d.waves.markLineOffset = samples; });
}

}  // namespace wave2d
