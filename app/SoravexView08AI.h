// The AI layer of the view. Its commands wait for the wave-disease models of the document;
// until then they have no handler and show disabled.
#pragma once

#include "app/SoravexView07Tool.h"

class CSoravexView08AI : public CSoravexView07Tool {
  DECLARE_DYNAMIC(CSoravexView08AI)
 public:
  ~CSoravexView08AI() override;

 protected:
  CSoravexView08AI();
  DECLARE_MESSAGE_MAP()
};
