// What the MEG dipole fit takes from a dataset: the measuring MEG channels of the current trial
// with their coils in metres, their samples in tesla, a band-passed copy for the frequency
// scan, and the fitted dipoles written into a dipole set.
#pragma once

#include "afx/String.h"
#include "outside/meg_dipole_fit/MegDipoleFit.h"

#include <vector>

class CDipoleFaceqv;
class CMEGDataqv;

struct MegFitChannels {
  std::vector<std::vector<MegFitCoil>> coils;  // per channel, metres
  std::vector<int> index;                      // the channel's index in the trial
  int gradientOrder = 0;                       // the gradient the samples hold (0 none)
};

// The good measuring MEG channels of the current trial (the recording's bad channels and the
// user's marks left out) whose names start with one of the comma-separated prefixes of filter
// (every one for a blank filter), with the forward geometry of the MEG forward channel set: coil
// normals with the sign of the samples, radii from the areas where the recording gives none,
// and for samples that hold a reference gradient the references' coils weighted as the samples
// hold them. 0 with the reason in message when none is left.
int megFitChannels(CMEGDataqv* data, const CString& filter, MegFitChannels& out, CString& message);

// What a fit result says about its channels: "<n> channels, gradient order <g>".
CString megFitChannelNote(const MegFitChannels& channels);

// Samples first to last (both included) of the channels, in tesla, channel-major, less each
// channel's mean before the trigger. With a band (low < high, Hz) each channel's whole trial is
// band-passed instead. 0 with the reason for a range outside the trial.
int megFitSamples(CMEGDataqv* data, const MegFitChannels& channels, int first, int last, double bandLow,
                  double bandHigh, std::vector<double>& out, CString& message);

// Zero-phase band pass by the discrete Fourier transform: the bins outside [low, high] Hz of
// the mirrored, zero-padded series are cleared (the mean stays only when low is 0). 0 for a bad rate or band.
int megFitBandPass(std::vector<double>& wave, double rate, double low, double high);

// Adds each fit to the set: position in millimetres, moment in nAm, fit error 1 - GOF, the
// latency in milliseconds of sample first + i and a label with the goodness of fit. The
// number added.
int megFitAddDipoles(CDipoleFaceqv* set, const std::vector<MegFitResult>& fits, int first, double sampleRate,
                     double preTriggerMs);
