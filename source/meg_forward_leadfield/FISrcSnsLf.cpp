// The MEG lead-field holder.
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include "source/common_forward_leadfield/LeadfieldT.h"

template class CFISrcLfT<MAGFIELD, CFISnsLf>;
