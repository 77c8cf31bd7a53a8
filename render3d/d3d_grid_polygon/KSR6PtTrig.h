// CKSR6PtTrig and CKSR6PtTrigqv: empty holders of the six-point triangulation hook, which does
// nothing.
#pragma once

#include "dxmath/DirectXMath.h"

struct TRIANGPN;

class CKSR6PtTrig {
 public:
  // Does nothing; 1.
  int pt2tetrahedrogn(DirectX::XMFLOAT4&, DirectX::XMFLOAT4&, TRIANGPN*) { return 1; }
};

class CKSR6PtTrigqv : public CKSR6PtTrig {};
