// CAcqDraw01Background: the layer of the trace display that draws behind and around the traces.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw.h"

class CAcqDraw01Background : public CAcqDraw {};
