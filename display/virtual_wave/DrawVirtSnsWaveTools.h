// Small pieces the wave drawer's layers share: the channels that take rows or traces, the text
// set-up and a device context state kept across one operation.
#pragma once

#include "afxui/DC.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include "display/virtual_wave/DrawVirtSnsWave.h"

#include <vector>

namespace virtwave {

inline constexpr COLORREF kRed = 0x0000FF;

struct Row {
  INT64 index;               // in the wave set
  CVirtChnlWaveqv* channel;  // not null
};

// The shown channels in the set's order, at most `limit`: every pass gives them the same rows,
// so that names, values, traces and hits stay on one line per channel.
inline std::vector<Row> shownRows(const CFaceVirtChnlWave& set, INT64 limit) {
  std::vector<Row> rows;
  for (INT_PTR i = 0; i < set.GetSize() && static_cast<INT64>(rows.size()) < limit; ++i) {
    CVirtChnlWaveqv* c = set.channelAt(i);
    if (c && c->shown) rows.push_back({i, c});
  }
  return rows;
}

inline bool hasSamples(const CVirtChnlWaveqv& c) { return c.getDataWave() && c.getTotalSample() > 0; }

// Keeps the device context's objects, colours and position for the lifetime of the guard.
class SavedDC {
 public:
  explicit SavedDC(CDC* dc) : m_dc(dc), m_level(dc->SaveDC()) {}
  ~SavedDC() { m_dc->RestoreDC(m_level ? m_level : -1); }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  CDC* m_dc;
  int m_level;
};

// Text colour, background colour and font for the drawer's texts.
inline void textSetup(CDC* dc, COLORREF text, COLORREF back, CFont* font) {
  dc->SetTextColor(text);
  dc->SetBkColor(back);
  dc->SelectObject(font);
}

// y of value v on a baseline, truncated as the device context's integer coordinates are.
inline int yOf(INT64 baseline, double v, double g) { return static_cast<int>(static_cast<double>(baseline) - v * g); }

}  // namespace virtwave

namespace virtwave {

// One trace from (xStart, baseline) to the right while x stays at or left of xEnd. perSample:
// a point per sample from `begin`; perPixel: a minimum and a maximum per stroke of 1 / scale
// samples; bins: the channel's min/max bins at this scale (false, nothing drawn, when they are
// not built for it). clampY limits the points to [top, bottom].
struct TraceSpec {
  INT64 xStart = 0, xEnd = 0, baseline = 0;
  double scale = 1.0;  // pixels per sample
  INT64 begin = 0;     // first sample
  double gain = 1.0;   // pixels per unit
  bool clampY = false;
  int top = 0, bottom = 0;
};

bool drawTrace(CDC* dc, const CVirtChnlWaveqv& c, const TraceSpec& t, VirtWaveTrace mode,
               std::vector<POINT>& points);

}  // namespace virtwave
