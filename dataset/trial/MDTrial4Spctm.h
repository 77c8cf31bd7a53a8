// CMDTrial4Spctm: the trial and channel spectra and frequency data of a trial.
#pragma once

#include "dataset/trial/MDTrial3Montage.h"

// Trial and channel spectra, frequency data.
class CMDTrial4Spctm : public CMDTrial3Montage {
 public:
  CMDTrial4Spctm() = default;
  ~CMDTrial4Spctm() override;

  // The trial spectrum of a kind (0 A, 1 C, 2 R); with create an empty slot gets a new one
  // ("Initializing trial spectrogram error!" and null when that fails). Null for other kinds.
  CSpctmTrialqv* getSpctmTrialA(bool create);
  CSpctmTrialqv* getSpctmTrialC(bool create);
  CSpctmTrialqv* getSpctmTrialR(bool create);
  CSpctmTrialqv* getSpctmTrial(bool create, int kind);
  // The trial's CFreqDataTrialqv of a kind, made on request; null without a channel array.
  void* getFreqDataTrial(int kind, bool create);

  int _cleanSpctmTrlData();
  int _cleanFreqDataTrl();
  int _cleanSpctmChnlDataAll();
  int _cleanFreqDataAllChnl();
  // Frees the data of one channel spectrum (-1 the current channel); 0 for a bad index.
  int _cleanSpctmChnlData(int index, int kind);
  // Every channel spectrum gets its planes back from its backup; 0 when one cannot.
  int reloadSpctmDataAll();

  // The channel count goes to `count`, the sizes of the channel's spectrum of the kind (when it
  // exists) to the other outputs; the result is the channel index (-1 the current one) clamped
  // into the channels, or -1 without channels.
  int getChnlnumberSpctmFreqPt(int& count, INT64& freqPt, int index, int kind);
  int getChnlnumberSpctmTimePt(int& count, INT64& timePt, int index, int kind);
  int getChnlnumberSpctmTimeFreqPts(int* count, INT64* timePt, INT64* freqPt, int index, int kind);
  // Number of channels with spectrum data, and the smallest and largest time and frequency
  // counts of their planes.
  int getSpctmChnTimFrq(INT64& channels, INT64& minTime, INT64& maxTime, INT64& minFreq,
                        INT64& maxFreq);
  // The whole spectrum or the selection of the trial spectrum; the result is its point count.
  INT64 getSpctmSize(bool whole, INT64& timeBegin, INT64& timeEnd, INT64& freqBegin,
                     INT64& freqEnd, int kind);
  int getSpctmFreqIndexMax(bool recount, int kind);
  // The sample at which a spectrum time point lies; -1 without the trial spectrum.
  INT64 getSpctmTimePt(INT64 timeIndex, int kind);
  INT64 getSample4FreqData(int kind, int unused);

  bool hasSpctmData4Chnl(int kind, int unused, int index);
  bool hasFreqData4Chnl(int kind, int unused, int index);
  // True when some channel has data to draw; the current channel moves up to the first such
  // channel when it lies before it.
  bool hasSpctmData4draw(int kind, int plane);
  bool hasFreqData4draw(int kind, int unused);
  int hasSpctmData4SrcScan(int kind, int plane);
  // Keeps a current MEG or EEG channel with data, else makes the first channel with data
  // current.
  bool findSpctmChnl4Show(int kind, int plane);

  // Selected values of a block of the trial spectrum's grid. source 0 is the channel's own
  // spectrum, 1 to 6 the summed mean, minimum, maximum, positive mean, negative mean and RMS;
  // index -1 is the current channel; bounds of -1 take the trial spectrum's selection.
  CString getSelectSpctmValue2Txt(int source, int kind, int plane, int index, INT64 timeBegin,
                                  INT64 timeEnd, INT64 freqBegin, INT64 freqEnd);
  INT64 getSelectSpctmValueMMMR(int source, int kind, int plane, int index, INT64 timeBegin,
                                INT64 timeEnd, INT64 freqBegin, INT64 freqEnd, double& minimum,
                                double& mean, double& maximum, double& rms);
  // Per frequency of the block (modes 4 to 6: of the whole grid), at most maxCount values into
  // out: modes 1/4 largest magnitude, 2/5 mean, 3/6 RMS over the time points.
  INT64 getSelectSpctmValueXX(int source, int kind, int plane, int mode, int index,
                              INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                              INT64 maxCount, double* out);
  // The mean of the block and its number of values.
  int getSelectSpctmValueX_PhyVirt(int source, int index, INT64 timeBegin, INT64 timeEnd,
                                   INT64 freqBegin, INT64 freqEnd, double& mean, INT64& count,
                                   int kind, int plane);

  // Display ranges of one channel's spectrum (source 0) or of a summed array (1 to 6); one of
  // minimum and maximum must be given, mean is optional.
  int getSpctmRange4OneChnlShow(int source, int index, double* minimum, double* maximum,
                                double* mean, bool recompute, int kind, int plane);
  int getSpctmRange4OneChnlShowAbs(int source, int index, double* minimum, double* maximum,
                                   double* mean, bool recompute, int kind, int plane);
  // The range over all channel spectra, kept in the summed spectrum of the plane; the number of
  // channels that gave a range (1 for a kept range), 0 when refused.
  int getSpctmRangeAllChann(double* minimum, double* maximum, double* mean, int recompute,
                            int kind, int plane);
  int getSpctmRangeAllChannAbs(double* minimum, double* maximum, double* mean, int recompute,
                               int kind, int plane);

 private:
  int rangeOneChannel(bool absolute, int source, int index, double* minimum, double* maximum,
                      double* mean, bool recompute, int kind, int plane);
  int rangeAllChannels(bool absolute, double* minimum, double* maximum, double* mean,
                       int recompute, int kind, int plane);
};
