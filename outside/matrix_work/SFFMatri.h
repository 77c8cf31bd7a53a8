// CSFFMatriqv: the complete matrix work object, with its settings dialog (the inverse method
// and the relative cut-off).
#pragma once

#include "outside/matrix_work/SFFMatrix08Invers02MMsqrmtx.h"

class CSFFMatriqv : public CSFFMatrix08Invers02MMsqrmtx {
 public:
  // Shows the settings modally; 1 when closed with OK (the settings then changed).
  int setupMatrix();
};
