// The re-sampling steps of a record's timing that the recorded and acquired data sets share.
#pragma once

#include "afx/Types.h"

class CMEGRecordInfo;

// A record whose recorded timing was never set has never been re-sampled: its current timing
// becomes the recorded one.
void keepRecordedTiming(CMEGRecordInfo& info);

// True when `factor` lies below half of the `source` samples; else false, with the message shown.
bool resampleFactorFits(INT64 factor, INT64 source);

// The current timing after re-sampling the recorded timing by `factor` into `samplesPerTrial`.
void setResampledTiming(CMEGRecordInfo& info, INT64 samplesPerTrial, INT64 factor, bool average);
