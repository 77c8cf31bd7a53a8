// CEegNxRead: what every Neuroscan and BrainVision reader shares: the new dataset and its first
// trial, their hand-over to the caller's array or their clean-up, the channel kinds named after
// the channels, and the file and text helpers.
#pragma once

#include "afx/Collections.h"
#include "afx/File.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "dataset/channel/MDChannelqv.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CDocument;
class CSampleBytes;
struct CRecordedTrial;
class CMarkerDataqv;
class CMEGDataqv;
class CMDTrialqv;

namespace eegnx {

// Per-channel values the readers keep in the channel's general information fields.
inline CString& unitText(CMDChannelqv& channel) { return channel.infoText1; }
inline CString& labelText(CMDChannelqv& channel) { return channel.infoText2; }

// 8-bit text of a recording as a wide string: UTF-8 when it is valid UTF-8, else Windows-1252.
CString systemText(std::string_view bytes);
// A NUL-terminated text field of at most `width` bytes.
CString fieldText(const BYTE* field, size_t width);
// The number at the start of the text after blanks, as C's atof and atoi read it; 0 without one.
double leadingDouble(const CString& text);
long long leadingInteger(const CString& text);
// A value read from a file as an integer: truncated toward zero, saturated at the type's range,
// 0 when it is not a number (a plain cast of such a value is undefined).
long long toInt64(double value);
int toInt(double value);

// Marker classes a reader builds before it hands them to a manager; whatever is still in the
// list when it goes is destroyed.
struct OwnedClasses {
  std::vector<CMarkerDataqv*> items;
  OwnedClasses() = default;
  OwnedClasses(const OwnedClasses&) = delete;
  OwnedClasses& operator=(const OwnedClasses&) = delete;
  ~OwnedClasses();
};

}  // namespace eegnx

class CEegNxRead {
 public:
  // Channel kinds and the codes they give a channel.
  enum ChannelKind : int { kindEEG = 0, kindECG, kindEMG, kindEOG, kindMEG };
  struct KindCodes {
    int channelType;
    int geomType;
  };

  CEegNxRead() = default;
  CEegNxRead(const CEegNxRead&) = delete;
  CEegNxRead& operator=(const CEegNxRead&) = delete;
  // Deletes the trial and the dataset that were not handed over.
  virtual ~CEegNxRead();

  // The frame around readFile(): 1 with one new dataset appended to `datasets`, 0 with nothing
  // appended (a null array returns 0 without a message).
  int readInto(const CString& path, CPtrArray* datasets, CDocument* document);

  // The kind a channel name gives: "EEG", "EKG" (and, with ecgName, "ECG"), "EMG", "EOG",
  // "MEG" anywhere in the name, case-sensitive, first match wins; EEG otherwise.
  static ChannelKind kindFromName(const CString& name, bool ecgName);
  static KindCodes codesOf(ChannelKind kind);

 protected:
  // The format's own reading into m_pDataset and m_pTrial; 1 or 0.
  virtual int readFile() = 0;

  // Unit text, channel type, a new sensor object of the kind and the display switch of channel
  // `index`; the kind.
  ChannelKind setupChannelKindByName(CMDChannelqv* channel, int index, const CString& name, bool ecgName);
  // Opens for reading with shared access; "Can't open file %s, error = %u\n" and false when
  // that fails.
  bool openShared(CFile& file, const CString& path);
  // Shows why the read fails; 0, for `return refuse(...)`.
  int refuse(const CString& text);
  // Tells the user about something left out of a read that goes on.
  void note(const CString& text);
  // A yes/no question; true on Yes. A No counts as the read's message.
  bool ask(const char* question);
  // Hands the current trial to the dataset; the dataset owns it once this returns 1.
  int handOverTrial();
  // The file that holds the recording's samples, mapped for the dataset to make its trial from
  // whenever it opens it; null when it cannot be mapped, and the samples are then read into
  // memory.
  virtual std::shared_ptr<const CSampleBytes> mapSamples(const CString& path);
  // Hands the current trial (its channels set up, without samples) to the dataset as the model
  // of a recorded trial: its samples lie where `samples` says, each times its channel's factor
  // in `scales`, and `finish` does the rest of what the reader does to them. The trial is gone
  // once this returns; 1 when the dataset made the trial.
  int handOverRecordedTrial(CRecordedTrial samples, std::vector<double> scales,
                            std::function<bool(CMDTrialqv&)> finish);
  // For a finish that changes the samples after they are made: each channel keeps a copy of
  // them as its raw data (without it, a recorded trial's raw data are the stored values times
  // their factor, made from the recording when asked for).
  static bool keepRawData(CMDTrialqv& trial);
  // Reads up to count bytes at offset; the bytes read (0 when the offset lies outside the file).
  static size_t readAt(CFile& file, ULONGLONG offset, void* buffer, size_t count);

  CString m_strPath;
  CDocument* m_pDocument = nullptr;
  CMEGDataqv* m_pDataset = nullptr;  // owned until appended to the caller's array
  CMDTrialqv* m_pTrial = nullptr;    // owned until handed to the dataset
};
