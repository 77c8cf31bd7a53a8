// CAcqDraw07Process: the layer that keeps the view position and answers the mouse.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw04Movie.h"

class CAcqDraw07Process : public CAcqDraw04Movie {};
