// The display switches of a dataset. The dataset keeps them among its display settings: the
// redraw request is the flag beside the fast-draw rebuild flag, the synchronised view is the
// show-mark-lines switch with the mark-line offset (the view follows a mark picked elsewhere),
// and the invert-highlight switch is the mark-line parameter.
#include "display/wave2d/DatasetSwitches.h"

#include "dataset/megdata/MEGDataqv.h"

namespace wave2d {

int markLineType(const CMEGDataqv* data) { return data ? data->m_nMarkLineType : 0; }
void setMarkLineType(CMEGDataqv* data, int type) {
  if (data) data->m_nMarkLineType = type;
}

void requestMainRedraw(CMEGDataqv* data) {
  if (data) data->m_nShowFlag3 = 1;
}
int mainRedrawRequested(const CMEGDataqv* data) { return data ? data->m_nShowFlag3 : 0; }
void clearMainRedraw(CMEGDataqv* data) {
  if (data) data->m_nShowFlag3 = 0;
}

int invertHighlight(const CMEGDataqv* data) { return data ? data->m_nMarkLineParam : 0; }
void setInvertHighlight(CMEGDataqv* data, int on) {
  if (data) data->m_nMarkLineParam = on;
}
int syncView(const CMEGDataqv* data) { return data ? data->m_nShowMarkLines : 0; }
void setSyncView(CMEGDataqv* data, int on) {
  if (data) data->m_nShowMarkLines = on;
}
INT64 syncOffset(const CMEGDataqv* data) { return data ? data->m_nMarkLineOffset : 0; }
void setSyncOffset(CMEGDataqv* data, INT64 samples) {
  if (data) data->m_nMarkLineOffset = samples;
}

}  // namespace wave2d
