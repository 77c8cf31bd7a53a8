// The texts the waveform drawers and maps write for a time selection: one point's latency and a
// span's latencies with its sample numbers.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

namespace wave2d {

// Point `point` at `seconds`: "%0.1fms(%I64d)" under one second, else "%0.1fs(%I64d)".
inline CString pointLatencyText(double seconds, INT64 point) {
  CString text;
  if (seconds < 1.0)
    text.Format("%0.1fms(%I64d)", seconds * 1000.0, point);
  else
    text.Format("%0.1fs(%I64d)", seconds, point);
  return text;
}

// Points b to e at t1 to t2 seconds: begin, end and length in milliseconds when the span is
// under one second, else in seconds, then the points and their difference.
inline CString spanLatencyText(double t1, double t2, INT64 b, INT64 e) {
  CString text;
  if (t2 - t1 < 1.0)
    text.Format("%0.1f->%0.1f=%0.1fms (%I64d->%I64d=%I64d)", t1 * 1000.0, t2 * 1000.0, (t2 - t1) * 1000.0, b, e, e - b);
  else
    text.Format("%0.1f->%0.1f=%0.1fs(%I64d->%I64d=%I64d)", t1, t2, t2 - t1, b, e, e - b);
  return text;
}

}  // namespace wave2d
