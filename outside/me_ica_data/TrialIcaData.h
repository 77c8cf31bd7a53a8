// The ICA results of one decomposition of a trial: the unmixing and mixing matrices with the
// channels they belong to (CIcaParamqv), one record per component with its wave and show flag
// (CChnlIcaData), the selection and the sample offsets into the dataset (CTrialIcaDataqv).
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

// The matrices of a decomposition and the dataset channels of their rows.
class CIcaParam {
 public:
  CIcaParam() = default;
  CIcaParam(const CIcaParam& other);
  CIcaParam& operator=(const CIcaParam& other);
  virtual ~CIcaParam() = default;

  // 1 when an unmixing matrix is held.
  int hasWunmix() const { return unmixing.getDataPP() != nullptr ? 1 : 0; }
  // Empties the matrices and the channel list; the counts become 0.
  int clean();

  int count = 0;               // channels or components of the decomposition
  CMMatrix2Dqv unmixing;       // components x channels
  CMMatrix2Dqv mixing;         // channels x components
  CUIntArray channelIndices;   // the dataset channel of each channel row, filled by the callers
  int trialChannels = 0;       // channels of the trial the rows were taken from
  int usedChannels = 0;        // of them, the number used
};

class CIcaParamqv : public CIcaParam {};

// One component: its name, whether it is shown, and its wave (empty when it holds none).
class CChnlIcaData {
 public:
  // The samples; null when the record holds none.
  const double* getData() const { return wave.empty() ? nullptr : wave.data(); }
  double* getData() { return wave.empty() ? nullptr : wave.data(); }

  int showFlag = 1;  // 1 shown
  int removeFlag = 0;  // 1: left out when the entry is projected back to the sensors
  CString name;
  std::vector<double> wave;
};

class CTrialIcaData {
 public:
  CTrialIcaData() = default;
  CTrialIcaData(const CTrialIcaData& other);
  CTrialIcaData& operator=(const CTrialIcaData& other);
  virtual ~CTrialIcaData() = default;

  // Copies the unmixing matrix (components x channels), the mixing matrix (channels x
  // components) into the parameters (made when missing; their channel list stays) and the
  // component waves (components x samples) into fresh component records named "ICA 1",
  // "ICA 2", ...; the selection becomes the whole wave and the current component 0. 0 and no
  // change for a count below 1, a null matrix or a row, or when memory runs out.
  int addIcaData(int components, int channels, int samples, double** unmixing, double** mixing, double** waves);
  // The parameters; with create 1 they are made when missing. Null when absent (or when they
  // cannot be made).
  CIcaParamqv* getIcaParamqv(int create);
  const CIcaParamqv* getIcaParamqv() const { return params.get(); }

  // Writes the entry (names, offsets, selection, components with their waves, parameters with
  // both matrices), or reads one in place of what it holds: 1; 0 when a stored count does not fit
  // the bytes that are there (the entry is then as it was). A read past the data throws
  // CArchiveException.
  int serialize(CArchive& ar);

  int getTotalComponent() const { return static_cast<int>(components.size()); }
  // The record of component i (-1: the current one); null outside the components.
  CChnlIcaData* getComponent(int i);
  const CChnlIcaData* getComponent(int i) const;

  CString name;
  CString algorithm;                     // the method that made the entry; empty when unknown
  std::vector<CChnlIcaData> components;  // in component order
  int currentComponent = 0;              // chosen in the viewer, read by the projection
  int64_t sampleOffset = 0;              // added to a component sample (and a selection's first) to give the dataset sample
  int64_t endSampleOffset = 0;           // added to a selection's last sample
  unsigned char show = 1;                // the entry is drawn in step-wise drawing
  double filterLow = 0.0;                // the band the trial was filtered with before the decomposition
  double filterHigh = 0.0;

 protected:
  int64_t totalSample = 0;  // samples of every component wave
  int64_t selectFirst = 0;
  int64_t selectLast = 0;
  std::unique_ptr<CIcaParamqv> params;

 private:
  // Every member from `from` (an entry copied or read whole).
  void take(CTrialIcaData&& from);
};

class CTrialIcaData01Time : public CTrialIcaData {
 public:
  int64_t getTotalSample() const { return totalSample; }
  // The wave of component i (-1: the current one); null when it holds none or i is outside.
  double* getDataWave(int i);
};

class CTrialIcaData02Prcs : public CTrialIcaData01Time {
 public:
  // The selection, clamped into the waves (first to 0 .. samples - 1, last to first .. samples
  // - 1, stored back); returns last - first + 1, 0 without samples.
  int64_t getSelect(int64_t& first, int64_t& last);
  // Stores the two samples in order (the smaller first), clamped into the waves; 0 without samples.
  int setSelect(int64_t a, int64_t b);
  // The value of component c (-1: the current one) at sample s (-1: the selection's first);
  // 0.0 outside the components or the wave.
  double getValue(int64_t c, int64_t s);
  // The selection shrinks to its first sample.
  int zeroSelection();
  // The current component is no longer shown; 0 without a current component.
  int hideSelectIca();
};

class CTrialIcaData08Show : public CTrialIcaData02Prcs {
 public:
  // Components whose show flag is set and that hold a wave.
  int getNumShowSns() const;
  // The longest name of those components; empty when there is none.
  CString getLongestChannelName() const;
  // Minimum, mean, maximum and root mean square of the current component over the selection;
  // 0 (outputs 0) without a current component with data.
  int getMeasurementResults(double& min, double& mean, double& max, double& rms);
};

class CTrialIcaDataqv : public CTrialIcaData08Show {};
