// CAcqDraw02Overlay and CAcqDraw02OverlayOptimize: the layers that draw all traces on one
// common time axis.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw01Background.h"

class CAcqDraw02Overlay : public CAcqDraw01Background {};

class CAcqDraw02OverlayOptimize : public CAcqDraw02Overlay {};
