// CAcqDraw08Show and CAcqDraw08ShowOptimize: the draw dispatch, in one pass and in two.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw07Process.h"

class CAcqDraw08Show : public CAcqDraw07Process {};

class CAcqDraw08ShowOptimize : public CAcqDraw08Show {};
