// The inspection stubs.
#include "render3d/d3d_11/HardwareInspect.h"

// Neither argument is looked at, so the mode record keeps what the caller put there.
HRESULT CMHardwareInspect::seeDisplayMode(ID3D11Device*, DXGI_MODE_DESC*) { return E_FAIL; }

int CMHardwareInspect::seeBackbuff32bitZbuff16bit() { return 0; }

HRESULT CMHardwareInspect::findMatchZFormat(CM3Dqv*, DWORD, int) { return E_FAIL; }
