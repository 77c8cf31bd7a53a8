// The display switches of a dataset.
#include "display/wave2d/DatasetSwitches.h"

#include "dataset/megdata/MEGDataqv.h"

#include <map>
#include <mutex>

namespace wave2d {
namespace {

struct Switches {
  int redraw = 1;  // a dataset not drawn yet needs its main layer
  int invertHighlight = 0;
  double accelerometerZoom = 1.0;
  double analogZoom = 1.0;
  int syncView = 0;
  INT64 syncOffset = 10;
};

std::mutex& lock() {
  static std::mutex m;
  return m;
}

std::map<const CMEGDataqv*, Switches>& table() {
  static std::map<const CMEGDataqv*, Switches> t;
  return t;
}

template <class Fn>
auto with(const CMEGDataqv* data, Fn&& fn) {
  std::lock_guard<std::mutex> guard(lock());
  return fn(table()[data]);
}

}  // namespace

int markLineType(const CMEGDataqv* data) { return data ? data->m_nMarkLineType : 0; }
void setMarkLineType(CMEGDataqv* data, int type) {
  if (data) data->m_nMarkLineType = type;
}

void requestMainRedraw(CMEGDataqv* data) {
  if (data) with(data, [](Switches& s) { s.redraw = 1; });
}
int mainRedrawRequested(const CMEGDataqv* data) {
  return data ? with(data, [](Switches& s) { return s.redraw; }) : 0;
}
void clearMainRedraw(CMEGDataqv* data) {
  if (data) with(data, [](Switches& s) { s.redraw = 0; });
}

int invertHighlight(const CMEGDataqv* data) {
  return data ? with(data, [](Switches& s) { return s.invertHighlight; }) : 0;
}
void setInvertHighlight(CMEGDataqv* data, int on) {
  if (data) with(data, [on](Switches& s) { s.invertHighlight = on; });
}
double accelerometerZoom(const CMEGDataqv* data) {
  return data ? with(data, [](Switches& s) { return s.accelerometerZoom; }) : 0.0;
}
void setAccelerometerZoom(CMEGDataqv* data, double zoom) {
  if (data) with(data, [zoom](Switches& s) { s.accelerometerZoom = zoom; });
}
double analogZoom(const CMEGDataqv* data) {
  return data ? with(data, [](Switches& s) { return s.analogZoom; }) : 0.0;
}
void setAnalogZoom(CMEGDataqv* data, double zoom) {
  if (data) with(data, [zoom](Switches& s) { s.analogZoom = zoom; });
}
int syncView(const CMEGDataqv* data) {
  return data ? with(data, [](Switches& s) { return s.syncView; }) : 0;
}
void setSyncView(CMEGDataqv* data, int on) {
  if (data) with(data, [on](Switches& s) { s.syncView = on; });
}
INT64 syncOffset(const CMEGDataqv* data) {
  return data ? with(data, [](Switches& s) { return s.syncOffset; }) : 0;
}
void setSyncOffset(CMEGDataqv* data, INT64 samples) {
  if (data) with(data, [samples](Switches& s) { s.syncOffset = samples; });
}

}  // namespace wave2d
