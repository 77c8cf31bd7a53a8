// CMEGReadFaceNeuromagqv: the reader of FIF raw recordings into datasets and of FIF anatomical
// volumes into the document's volume list. A recording's read appends one new dataset of one
// trial, bound to the caller's document; the events of the stimulus channels become trigger
// classes. A volume's read appends one volume made from the slices of the file's first MRI set.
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
  // Asks for a FIF file and reads its anatomical volume with readNeuromagMri; 0 when cancelled.
  int importNeuromagMri(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing);
  // The slices of the file's first MRI set as one new volume of the list, in the volume frame
  // of the other image imports (turned there by the slices' transforms when a processor is
  // given), made current; 1. 0 with the reason shown when the file cannot be read as one.
  int readNeuromagMri(CString path, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing);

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
