// The state a trial holds, grouped by meaning: its channel array, who it is and where its file
// is, its trigger mark, sensor layout, values kept for its archive, re-sampling, montages, SEEG
// probes and the results computed for it.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/sensors/electric/ContourMap2DInfo.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include <memory>
#include <vector>

class CMDChannelqv;
class CSpctmTrialqv;
class CFreqDataTrialqv;
class CSnsCohFaceqv;
class CGroupMeegCxcFaceqv;
class CMEGSpctmCCDataFaceqv;
class CFaceVirtChnlSpctmqv;
class CSrcCohFaceqv;
class CFaceVolumSourceImageqv;
class CFaceVolumSourceCoherenceImageqv;
class CFaceIcaqv;
class CSeegProbeqv;
class CMtgUnit4CommonRefqv;
class CMtgUnit4IndividualRefqv;

// The channels of a trial: an array of channel pointers, one entry a channel, with the current
// channel. An entry may be null; the others are owned. The array comes from the C allocator and
// is what getAllChannelPt hands out; without an array the trial has no channels.
class CTrialChannels {
 public:
  CTrialChannels() = default;
  ~CTrialChannels() { clear(); }
  CTrialChannels(const CTrialChannels&) = delete;
  CTrialChannels& operator=(const CTrialChannels&) = delete;

  bool exist() const { return m_array != nullptr; }
  // The number of entries; 0 without an array.
  int count() const { return m_array ? m_count : 0; }
  CMDChannelqv** array() const { return m_array; }
  // The channel of the entry; null for an empty entry or an index outside the entries.
  CMDChannelqv* at(int index) const { return m_array && index >= 0 && index < m_count ? m_array[index] : nullptr; }
  bool inRange(int index) const { return m_array && index >= 0 && index < m_count; }
  // Calls fn(channel) for every present channel, in index order.
  template <class Fn>
  void forEach(Fn fn) const {
    for (int i = 0; i < count(); ++i)
      if (m_array[i]) fn(*m_array[i]);
  }
  // The current index as stored; it may lie outside the entries (a stored file keeps its own).
  int current() const { return m_current; }
  void setCurrent(int index) { m_current = index; }

  // Deletes every channel and leaves `count` empty entries, current 0; false, and no array,
  // when the array cannot be allocated or count is not above 0.
  bool makeEntries(int count);
  // The entry takes the channel, deleting the one it held; false for an index outside the
  // entries, the channel then deleted.
  bool put(int index, CMDChannelqv* channel);
  // Appends an entry holding the channel; false when memory runs out, the channel staying with
  // the caller.
  bool append(CMDChannelqv* channel);
  // Deletes every channel and frees the array; count 0, current 0.
  void clear();
  // Takes the array, count and current index of `from`, which is left without channels.
  void takeFrom(CTrialChannels& from);

 private:
  int m_current = 0;
  int m_count = 0;
  CMDChannelqv** m_array = nullptr;
};

// Who a trial is and where its file is.
struct CTrialIdentity {
  CString name;          // the label the dataset gives it, as "ImportTrial%d"
  CString filePath;      // the trial file that holds it; set by every open and save
  INT64 index = 0;       // its place in its dataset
  int origin = 0;        // what made it: a code the dataset sets and the trial only keeps
  int virtualTrial = 0;  // 1 when it was computed rather than read from a recording
};

// The trigger mark of a trial: the source name a marker class of the dataset must carry (in any
// case) to belong to the trial, and five values the trial archive keeps for their producer.
struct CTrialTrigMark {
  INT64 value1 = 0;
  double value2 = 0.0;
  int value3 = 0;
  INT64 value4 = -1;
  INT64 value5 = 0;
  CString sourceName;
};

// Where a trial's MEG sensors and EEG electrodes lie: the extent of each array (3D box, 2D
// layout bounds and scale) and whether the array was laid out on the 2D plane. The archive
// stores the MEG extent's doubles and MEG flag only.
struct CTrialSensorLayout {
  CContourMap2DInfoqv megExtent;
  CContourMap2DInfoqv eegExtent;
  int megLaidOut2D = 0;
  int eegLaidOut2D = 0;
};

// Values the basic section of the trial archive keeps and no operation reads.
struct CTrialReservedValues {
  INT64 value1 = 0;
  int value2 = 0;
  int value3 = 0;
};

// How the samples were last re-sampled by the dataset: by averaging (1) or picking (0), and the
// decimation step, 1 when never re-sampled.
struct CTrialResampling {
  int averaged = 0;
  INT64 step = 1;
};

// Whether a trial's montages are applied to its samples: the common-reference subtraction
// (while 1) and the individual-reference subtraction (1 after it ran).
struct CMontageApplied {
  int commonRef = 0;
  int individualRef = 0;
};

// The montage units of a trial: the common reference and the individual references, whose
// list may hold empty entries.
struct CTrialMontageUnits {
  CTrialMontageUnits();
  ~CTrialMontageUnits();
  std::unique_ptr<CMtgUnit4CommonRefqv> commonRef;
  std::vector<std::unique_ptr<CMtgUnit4IndividualRefqv>> individualRefs;
};

// The SEEG probes of a trial and the current probe; -1 after the list was emptied.
struct CTrialSeegProbes {
  CTrialSeegProbes();
  ~CTrialSeegProbes();
  std::vector<std::unique_ptr<CSeegProbeqv>> probes;
  int current = 0;
};

// The trial spectra and frequency data of the kinds A, C and R, each made on first use.
struct CTrialSpectra {
  CTrialSpectra();
  ~CTrialSpectra();
  // Frees the spectrum's planes and deletes it.
  void releaseSpectrum(int kind);
  std::unique_ptr<CSpctmTrialqv> spectra[3];
  std::unique_ptr<CFreqDataTrialqv> frequencyData[3];
};

// The coherence results of a trial: channel coherence in time, group cross-channel coherence
// and cross-channel spectra.
struct CTrialCoherence {
  CTrialCoherence();
  ~CTrialCoherence();
  std::unique_ptr<CSnsCohFaceqv> channels;
  std::unique_ptr<CGroupMeegCxcFaceqv> groups;
  std::unique_ptr<CMEGSpctmCCDataFaceqv> crossSpectra;
};

// The virtual sensors of a trial: sets of virtual-channel waves, their spectra and the source
// coherence.
struct CTrialVirtualSensors {
  CTrialVirtualSensors();
  ~CTrialVirtualSensors();
  CPkgFaceVirtChnlWaveqv waves;
  std::unique_ptr<CFaceVirtChnlSpctmqv> spectra;
  std::unique_ptr<CSrcCohFaceqv> sourceCoherence;
};

// The volume source images and volume source-coherence images of a trial.
struct CTrialSourceImages {
  CTrialSourceImages();
  ~CTrialSourceImages();
  std::unique_ptr<CFaceVolumSourceImageqv> images;
  std::unique_ptr<CFaceVolumSourceCoherenceImageqv> coherenceImages;
};
