// readers: filled in by the readers' change
// CFaceBoardShim06Record: the stream readers of the board controller on the Wi-Fi shield.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim03Setup.h"

class CFaceBoardShim06Record : public CFaceBoardShim03Setup {
 public:
  using CFaceBoardShim03Setup::CFaceBoardShim03Setup;
};
