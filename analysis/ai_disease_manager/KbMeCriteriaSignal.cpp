#include "KbMeCriteriaSignal.h"
