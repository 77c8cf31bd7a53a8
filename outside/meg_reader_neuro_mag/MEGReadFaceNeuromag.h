// CMEGReadFaceNeuromagqv: the reader of FIF raw recordings into datasets. A read appends one new
// dataset of one trial, bound to the caller's document; the events of the stimulus channels
// become trigger classes. Anatomical volumes in FIF files are not read.
#pragma once

#include "afx/String.h"

#include <memory>
#include <string>

class CAnaDatProcessqv;
class CDocument;
class CFaceAnaDataqv;
class CMarkerDataqv;
class CMEGDataqv;
class CPtrArray;
class CSampleBytes;

namespace fif {
struct Recording;
class Source;
}  // namespace fif

class CMEGReadFaceNeuromagqv {
 public:
  CMEGReadFaceNeuromagqv() = default;
  CMEGReadFaceNeuromagqv(const CMEGReadFaceNeuromagqv&) = delete;
  CMEGReadFaceNeuromagqv& operator=(const CMEGReadFaceNeuromagqv&) = delete;
  virtual ~CMEGReadFaceNeuromagqv() = default;

  // 1 with one new dataset appended to `datasets`; 0 with nothing appended and the reason shown.
  // The marker store is accepted for the callers and not used.
  int readNeuromagMEGData2HdPa(CString path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  // Asks for the file first; 0 when cancelled or when the read fails.
  int importNeuromagMEGData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  // FIF anatomical volumes are not read: 0 with a message.
  int importNeuromagMri(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing);

  // Units the dataset keeps: magnetometers in fT, gradiometers in fT/cm, EEG, EOG, EMG and ECG
  // in microvolts; other channels (stimulus channels as their values) in the file's units. The factor from the file's SI value of a channel.
  static double unitFactor(int kind, int unit);
  // The channel type code a channel kind gives.
  static int channelTypeOf(int kind);

  // The dataset made from a parsed recording; null with the reason in `why`. With `mapped`, the
  // file's bytes as mapped, the trial is made from the data buffers where they lie and nothing of
  // its samples is copied until it opens; without it (or for buffers of mixed types) the samples
  // are read from `source` into the trial.
  static CMEGDataqv* buildDataset(fif::Source& source, const fif::Recording& recording, CDocument* document,
                                  std::string& why, std::shared_ptr<const CSampleBytes> mapped = nullptr);
};
