// CAcqDraw03Culumn and CAcqDraw03CulumnOptimize: the layers that draw one row per channel,
// spread over columns.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw02Overlay.h"

class CAcqDraw03Culumn : public CAcqDraw02OverlayOptimize {};

class CAcqDraw03CulumnOptimize : public CAcqDraw03Culumn {};
