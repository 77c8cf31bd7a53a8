// The noise bandwidth of a dataset's band filter: the integral of |H(f)|^2 over 0 to half the
// sample rate in 0.1 Hz steps, for the Butterworth design the scans assume (order 4 band
// pass, order 8 high or low pass).
#pragma once

class CFilterDcLtSettingqv;

// 1.0 without settings or with a zero rate; 0.0 for corners that do not fit (high above low,
// a corner above half the rate) or a failed design; the whole band up to half the rate when no
// filter is on.
double filterNoiseBandwidthHz(const CFilterDcLtSettingqv* filter, double sampleRate);

// 2 x noise bandwidth / rate: the share of the band the filter lets through; 1.0 for a rate
// that is not set (a dataset reports an unset rate as 1e-15).
double filterBandShare(const CFilterDcLtSettingqv* filter, double sampleRate);
