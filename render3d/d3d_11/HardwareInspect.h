// CMHardwareInspect, the display-mode and depth-format inspections the engine exports; none of
// them inspects anything.
#pragma once

#include "afx/Types.h"
#include "d3d11gl/D3D11Types.h"

class CM3Dqv;
struct ID3D11Device;

class CMHardwareInspect {
 public:
  // E_FAIL: no display mode is inspected.
  static HRESULT seeDisplayMode(ID3D11Device* device, DXGI_MODE_DESC* mode);
  // 0.
  static int seeBackbuff32bitZbuff16bit();
  // Nothing calls it; E_FAIL: no depth format is matched.
  static HRESULT findMatchZFormat(CM3Dqv* engine, DWORD format, int);
};
