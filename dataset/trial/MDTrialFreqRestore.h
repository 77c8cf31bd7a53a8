// The frequency data of a trial made again from the Fourier results its channels keep: a trial
// file stores those results (real and imaginary parts of every bin up to half the sampling
// rate) but not the frequency data that the spectrum windows draw, which would otherwise be
// gone after the document is saved and opened again.
#pragma once

class CMDTrialqv;

// For each kind (0 active, 1 control, 2 active against control) that has no frequency data,
// every channel whose wave-analysis result of the kind holds a frequency record gets its
// frequency data back (the record's bins and, above them, their complex conjugates, so that
// the spectrum is whole), and the trial its frequency-data header, with the dataset's sampling
// rate. Kinds with frequency data are left as they are. Returns the number of kinds rebuilt.
int restoreTrialFreqData(CMDTrialqv& trial, double sampleRate);
