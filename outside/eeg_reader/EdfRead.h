// CEdfRead: one EDF, EDF+, BDF or BDF+ recording into a new dataset of one trial: every
// ordinary signal a channel in microvolts (or its own unit) at the rate of the fastest, the
// annotations of EDF+/BDF+ as marker classes, the trigger codes of a BDF status signal as
// trigger classes.
#pragma once

#include "readers/eeg_nx/EegNxRead.h"

#include <string>
#include <vector>

struct EDF_Signal {
  CString label;
  CString unit;  // the physical dimension as written
  double physicalMin = 0.0;
  double physicalMax = 0.0;
  long long digitalMin = 0;
  long long digitalMax = 0;
  long long samplesPerRecord = 0;
  bool annotations = false;  // an "EDF Annotations" / "BDF Annotations" signal
  bool status = false;       // the status signal of a BDF recording
};

// One annotation of a time-stamped annotation list.
struct EDF_Annotation {
  double onset = 0.0;     // seconds from the file's start time (which may precede the first sample)
  double duration = 0.0;  // seconds; 0 when none is given
  CString text;
};

class CEdfRead : public CEegNxRead {
 public:
  CEdfRead() = default;
  ~CEdfRead() override = default;

  int readEdf(const CString& path, CPtrArray* datasets, CDocument* document);

  // The annotations of one record's annotation bytes; the record's time stamp (a list without
  // text) is left out. Damaged lists are skipped and counted in `damaged`. When `stamp` is
  // given, it receives the onset of the first list if that list is a time stamp, else NaN.
  static std::vector<EDF_Annotation> parseAnnotations(const BYTE* bytes, size_t count, int& damaged,
                                                      double* stamp = nullptr);

  // What the header said; for the tests.
  bool isBdf() const { return m_bBdf; }
  const std::vector<EDF_Signal>& signals() const { return m_signals; }
  double rate() const { return m_dRate; }
  long long records() const { return m_nRecords; }

 protected:
  int readFile() override;

 private:
  int readHeader(CFile& file);
  int readRecords(CFile& file);
  void setupChannels();
  void addAnnotations(const std::vector<EDF_Annotation>& annotations);
  void addStatusEvents(const std::vector<long long>& codes);

  bool m_bBdf = false;
  bool m_bPlus = false;  // EDF+ or BDF+
  long long m_nHeaderBytes = 0;
  long long m_nRecords = 0;
  double m_dRecordSeconds = 0.0;
  double m_dRate = 0.0;
  long long m_nSamplesPerRecord = 0;  // of the fastest ordinary signal
  long long m_nRecordBytes = 0;
  std::vector<EDF_Signal> m_signals;
  std::vector<int> m_channelOf;  // signal index to channel index, -1 for annotation signals
  long long m_nSamples = 0;
};
