// The colour-source constant buffer at b3.
#include "render3d/d3d_11/MOutputMerg.h"

namespace {
constexpr UINT kSlot = 3;
}

int CMOutputMerg00Shade::cbOsColorSrcShadMake() {
  m_hr = constbuf4shade::make(m_d3d, sizeof(CB4COLORSRC_OUTMERGE), &m_colorSrc, m_pCbColorSrc);
  return m_hr;
}

int CMOutputMerg00Shade::cbOsColorSrcShadRendSet() {
  constbuf4shade::bind(m_d3d, kSlot, m_pCbColorSrc.Get());
  return m_hr;
}

int CMOutputMerg00Shade::cbOsColorSrcShadUpdate(int bind) {
  constbuf4shade::update(m_d3d, m_pCbColorSrc.Get(), &m_colorSrc);
  if (bind) cbOsColorSrcShadRendSet();
  return m_hr;
}
