// The maps' small spectrogram of one channel spectrum.
#include "display/spectrum/MEGSpctmDraw8ContourMap.h"

#include "afxui/DC.h"
#include "dataset/spectrum/SpctmChnl.h"

#include <algorithm>

int CMEGSpctmDraw8ContourMap::drawFlag(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl,
                                       int component, const SpctmColourRule& rule) {
  if (!chnl) return 0;
  INT64 nt = 0, nf = 0;
  const double* data = chnl->getSpctmDataPtr(component, &nt, &nf);
  if (!data) return 0;
  if (!dc) return 1;
  constexpr INT64 far = INT64(1) << 50;
  const INT64 t0 = std::clamp(m_beginTimeIdx, -far, far), f0 = std::clamp(m_beginFreqIdx, -far, far);
  // Negative points are skipped: the first drawn one lies where its offset from the begin puts it.
  for (INT64 t = std::max<INT64>(t0, 0); t < nt; ++t) {
    const INT64 x = left + (t - t0);
    if (x > right) break;
    const double* column = data + t * nf;
    for (INT64 f = std::max<INT64>(f0, 0); f < nf; ++f) {
      const INT64 y = bottom - (f - f0);
      if (y < top) break;
      dc->SetPixelV(static_cast<int>(x), static_cast<int>(y), rule(column[f]));
    }
  }
  return 1;
}

int CMEGSpctmDraw8ContourMap::drawSpctmContourmapWinView(CDC* dc, int left, int bottom, int right, int top,
                                                         CSpctmChnlqv* chnl, int, int component) {
  return drawFlag(dc, left, bottom, right, top, chnl, component, windowRule(true));
}

int CMEGSpctmDraw8ContourMap::drawSpctmContourmapPeakView(CDC* dc, int left, int bottom, int right, int top,
                                                          CSpctmChnlqv* chnl, int, int component) {
  return drawFlag(dc, left, bottom, right, top, chnl, component, peakRule(true));
}

int CMEGSpctmDraw8ContourMap::drawSpctmContourmapx(CDC* dc, int left, int bottom, int right, int top,
                                                   CSpctmChnlqv* chnl, int unused, int component) {
  if (m_viewMode == 0 || m_viewMode == 1)
    return drawSpctmContourmapWinView(dc, left, bottom, right, top, chnl, unused, component);
  return drawSpctmContourmapPeakView(dc, left, bottom, right, top, chnl, unused, component);
}

int CMEGSpctmDraw8ContourMap01Std::drawSpctmContourmap02PolarityValue(CDC* dc, int left, int bottom, int right,
                                                                      int top, CSpctmChnlqv* chnl, int,
                                                                      int component) {
  return drawFlag(dc, left, bottom, right, top, chnl, component, standardRule(true));
}

int CMEGSpctmDraw8ContourMap01Std::drawSpctmContourmap01AbsoluteValue(CDC* dc, int left, int bottom, int right,
                                                                      int top, CSpctmChnlqv* chnl, int,
                                                                      int component) {
  return drawFlag(dc, left, bottom, right, top, chnl, component, standardRule(false));
}

int CMEGSpctmDraw8ContourMap01Std::drawSpctmContourmapStd(CDC* dc, int left, int bottom, int right, int top,
                                                          CSpctmChnlqv* chnl, int unused, int component) {
  if (m_polarity) return drawSpctmContourmap02PolarityValue(dc, left, bottom, right, top, chnl, unused, component);
  return drawSpctmContourmap01AbsoluteValue(dc, left, bottom, right, top, chnl, unused, component);
}
