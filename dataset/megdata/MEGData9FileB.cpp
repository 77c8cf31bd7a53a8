// The dataset archive "MEGDATASETQV": the header, the version dispatch and the sections of the
// layout written today.
#include "dataset/megdata/MEGData9FileB.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialFreqRestore.h"
#include "dataset/trial/MDTrialqv.h"

#include <climits>
#include <memory>
#include <new>

namespace {

// The tag is compared on loading, so changing its text would make the datasets already saved
// unreadable.
const char* const kTag = "MEGDATASETQV";
const char* const kNotDataset = "The opened file is not MEG dataset file or corrupted!";

// Colours are stored as uint32.
void exchangeColor(CArchive& ar, COLORREF& color) {
  // The value makes the round trip in both directions: storing writes it and puts the same colour
  // back, loading overwrites it before it is cast to the colour.
  unsigned int value = static_cast<unsigned int>(color);
  exchange(ar, value);
  color = static_cast<COLORREF>(value);
}

}  // namespace

CMEGData9FileB::~CMEGData9FileB() = default;

// ---- Header and dispatch -------------------------------------------------------------------

int CMEGData9FileB::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tag and version come first, because loading needs them to choose the reader. A failing
    // section returns 0 before the flush.
    ar << CString(kTag) << kDatasetVersion;
    if (!serializeqv20220918(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox(kNotDataset, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  // Today's version has its own path and other numbers go through olderReader, which gives a null
  // member pointer for a version it does not know. A change of the layout therefore needs a new
  // version number, with the present sequence kept as an older reader.
  if (version == kDatasetVersion) return serializeqv20220918(ar) ? 1 : 0;
  const Section reader = olderReader(version);
  if (!reader) {
    AfxMessageBox("Wrong MEG dataset file format!!?", MB_OK);
    return 0;
  }
  return (this->*reader)(ar) ? 1 : 0;
}

int CMEGData9FileB::serializeqv20220918(CArchive& ar) {
  using Section = int (CMEGData9FileB::*)(CArchive&);
  // The order of this table is the order of the data in the file. Nothing between the sections
  // marks where one ends, so moving, adding or dropping an entry makes existing files of this
  // version unreadable. The numbers in the names have gaps and do not decide the order.
  static constexpr Section sections[] = {
      &CMEGData9FileB::_00serializeMDTrialInfo, &CMEGData9FileB::_01serializeFiducialPts,
      &CMEGData9FileB::_02serializeTrgMkSgTrPtAm, &CMEGData9FileB::_03serializeSensors,
      &CMEGData9FileB::_04serializeFilterInfo, &CMEGData9FileB::_06serializeRecordInfo,
      &CMEGData9FileB::_09serializeShowInfo, &CMEGData9FileB::_10serializeMEGOthers,
      &CMEGData9FileB::_11serializeROI, &CMEGData9FileB::_12serializeParam4AllTrlChnlShow_new,
      &CMEGData9FileB::_13serializeMkMgSelect4Cut, &CMEGData9FileB::_14serializeEegData,
      &CMEGData9FileB::serializeWaveResults, &CMEGData9FileB::serializeLateSettings,
  };
  // A section that fails has shown its message; what follows it cannot be read or written.
  for (Section section : sections)
    if (!(this->*section)(ar)) return 0;
  // The trials come last because loading them needs the paths from the first section and the
  // sample rate from the record info. Storing passes a failure on; loading reports it and still
  // returns 1, so the dataset opens with its settings.
  if (ar.IsStoring()) return _20serializeTrials(1);
  if (!_20serializeTrials(0)) AfxMessageBox("Serial trial error!", MB_OK);
  return 1;
}

// ---- Sections ------------------------------------------------------------------------------

int CMEGData9FileB::_00serializeMDTrialInfo(CArchive& ar) {
  // The trial files are looked up beside the file under the archive.
  m_files.datasetFilePath.Empty();
  checkFilePath(&ar);
  CStringArray paths;
  // The store works on a plain string array, so the paths are copied out for storing, and on
  // loading they are assigned back only after the store was read successfully.
  paths.Copy(m_trials.paths.paths());
  const int result = serializeTrialStore(ar, m_files.trialFolder, paths, kNotDataset);
  if (ar.IsStoring() || !result) return result;
  m_trials.paths.assign(paths);
  // Before anything walks the trials.
  const int trials = trialsWithPaths(m_trials.slots.count(), paths.GetSize());
  // With 10 trials stored but 7 paths, the slots are made again for 7, so that each slot has a
  // path. The existence flag is kept unless no trial is left.
  if (trials != m_trials.slots.count()) m_trials.slots.reset(trials, m_trials.slots.exist() && trials > 0);
  return result;
}

int CMEGData9FileB::serializeTrialStore(CArchive& ar, CString& folder, CStringArray& paths, const char* badMessage) {
  if (ar.IsStoring()) {
    // These values, the path count, the paths and the slot flag are read back below in the same
    // order and widths; the path count is 64 bits wide, unlike the trial count.
    ar << m_trials.slots.count() << m_trials.current << m_trials.recordedCount << m_trials.virtualCount
       << m_files.documentTitle << m_files.sessionName << m_files.datasetFlag << folder;
    ar << static_cast<INT64>(paths.GetSize());
    for (const CString& path : paths) ar << path;
    ar << (m_trials.slots.exist() ? 1 : 0);
    return 1;
  }

  // The old trials and paths go before the first read, so a load that fails does not leave trials
  // of the former dataset beside the new header.
  _cleanDatasetTrials();
  paths.RemoveAll();
  int trials = 0;
  int current = -1;
  ar >> trials >> current >> m_trials.recordedCount >> m_trials.virtualCount >> m_files.documentTitle >>
      m_files.sessionName >> m_files.datasetFlag >> folder;
  INT64 count = 0;
  ar >> count;
  // Every stored path takes at least its length byte.
  if (trials < 0 || count < 0 || count > INT_MAX || !ar.CanHold(static_cast<ULONGLONG>(count), 1)) {
    AfxMessageBox(badMessage, MB_OK);
    return 0;
  }
  for (INT64 i = 0; i < count; ++i) {
    CString path;
    ar >> path;
    paths.Add(path);
  }
  int hasSlots = 0;
  ar >> hasSlots;
  // Empty slots take no memory until a trial is loaded into one.
  m_trials.slots.reset(trials, hasSlots != 0 && trials > 0);
  m_trials.current = current;
  return 1;
}

int CMEGData9FileB::trialsWithPaths(int trials, INT64 paths) {
  // Surplus paths are accepted and the trial count stands. With 5 trials and 3 paths the result is
  // 3, and with no paths it is 0 under the other message. The cast is safe because paths is below
  // an int at that point.
  if (trials <= paths) return trials;
  AfxMessageBox(paths == 0 ? "No trial path for opening trial!" : "File path and trial error!", MB_OK);
  return static_cast<int>(paths);
}

int CMEGData9FileB::_01serializeFiducialPts(CArchive& ar) {
  return m_fiducials.headLocalization.serializeqv(ar) ? 1 : 0;
}

int CMEGData9FileB::_02serializeTrgMkSgTrPtAm(CArchive& ar) {
  // The order of the lists is part of the file layout. The first list that fails ends the section,
  // as the position in the archive is then unknown.
  for (CMarkerManagerqv* list :
       {&m_markers.triggers, &m_markers.recordedTriggers, &m_markers.markers, &m_markers.segments, &m_markers.classes,
        &m_markers.thresholdMarks, &m_markers.patternMarks, &m_markers.aiMarks})
    if (!list->serializeMLM(ar)) return 0;
  return 1;
}

// This section takes no bytes in the archive and merely reports success, so it does not shift the
// sections after it.
int CMEGData9FileB::_03serializeSensors(CArchive&) { return 1; }

int CMEGData9FileB::_04serializeFilterInfo(CArchive& ar) {
  exchange(ar, {&m_filters.settingInstalls, &m_filters.secondSettingInstalls});
  if (!m_filters.setting.serializeqv(ar)) return 0;
  return m_filters.secondSetting.serializeqv(ar) ? 1 : 0;
}

int CMEGData9FileB::_06serializeRecordInfo(CArchive& ar) { return m_recordInfo.serialize(ar) ? 1 : 0; }

int CMEGData9FileB::_09serializeShowInfo(CArchive& ar) { return exchangeShowInfo(ar, zoomKinds, true, false); }

int CMEGData9FileB::exchangeShowInfo(CArchive& ar, int zooms, bool mapSettings, bool acquisition) {
  CSensorDisplay& sensors = m_display.sensors;
  CWaveDisplay& waves = m_display.waves;
  // The three variables adapt one routine to several layouts: zooms says how many zoom values the
  // layout has, mapSettings whether the map values follow at the end, and acquisition whether
  // three of the zooms are placeholders.
  exchange(ar, {&waves.showVirtualChannels, &sensors.showActiveSensors, &sensors.overlap2D, &sensors.showSensors,
                &m_display.kept.afterSensorSwitches[0], &m_display.kept.afterSensorSwitches[1]});
  for (int kind = 0; kind < zooms; ++kind) {
    const bool acquisitionOwn = kind == zoomVirtual || kind == zoomType902 || kind == zoomType904;
    if (!acquisition || !acquisitionOwn) {
      exchange(ar, waves.zoom[kind]);
    } else if (ar.IsStoring()) {
      // The three kinds keep their place in an acquisition layout: 1.0 is written for them, and on
      // loading the value is read and dropped, so the dataset's own zoom stays as it was. Leaving
      // the read out would shift all that follows by one double.
      ar << 1.0;
    } else {
      double skipped = 0.0;
      ar >> skipped;
    }
  }
  exchange(ar, waves.timeScaleX);
  exchange(ar, sensors.size2D);
  exchange(ar, {&sensors.coilSize3D, &sensors.colours2D.stepNegative, &sensors.colours2D.stepPositive,
                &sensors.colours2D.thresholdPositive, &sensors.colours2D.thresholdNegative});
  exchange(ar, sensors.style3D);
  exchange(ar, {&sensors.directionMarkSizes3D[0], &sensors.directionMarkSizes3D[1]});
  if (!mapSettings) return 1;
  exchange(ar, {&m_display.maps.measureColourLow, &m_display.maps.measureColourHigh});
  exchange(ar, {&m_display.maps.contourGridSize, &m_display.kept.afterGridSize});
  return 1;
}

int CMEGData9FileB::_10serializeMEGOthers(CArchive& ar) {
  exchange(ar, m_otherInfo);
  return 1;
}

int CMEGData9FileB::_11serializeROI(CArchive& ar) {
  exchange(ar, m_region.shown);
  exchangeColor(ar, m_region.colour);
  exchangeColor(ar, m_region.colour3D);
  exchange(ar, m_region.shape);
  exchange(ar, {&m_region.minX, &m_region.maxX, &m_region.minY, &m_region.maxY, &m_region.minZ, &m_region.maxZ,
                &m_region.sizeX, &m_region.sizeY, &m_region.sizeZ});
  return 1;
}

int CMEGData9FileB::_12serializeParam4AllTrlChnlShow_new(CArchive& ar) {
  return serializeChnlFlags(ar, 3, kNotDataset);
}

int CMEGData9FileB::serializeChnlFlags(CArchive& ar, int arraysStored, const char* badMessage) {
  if (ar.IsStoring()) {
    const int count = m_channelFlags.count();
    ar << count;
    // Each array is preceded by a flag of 1 or 0, and its values follow only after a 1. With 300
    // channels and just the first and third array present, the archive gets 300, 1, 300 values, 0,
    // 1 and 300 values.
    for (int k = 0; k < arraysStored; ++k) {
      const int* values = m_channelFlags.values(static_cast<CChannelFlags::Kind>(k));
      ar << (values ? 1 : 0);
      if (values) ar.WriteArray(values, static_cast<size_t>(count));
    }
    return 1;
  }

  _cleanChnlParam();
  int count = 0;
  ar >> count;
  if (count < 0) {
    AfxMessageBox(badMessage, MB_OK);
    return 0;
  }
  bool read = false;
  for (int k = 0; k < arraysStored; ++k) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    // The archive must be able to hold the values before memory is made for them, so a damaged
    // count does not lead to a huge allocation.
    if (!ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) {
      AfxMessageBox(badMessage, MB_OK);
      return 0;
    }
    // The array need not be cleared, since ReadArray fills all of it right away.
    int* values = m_channelFlags.make(static_cast<CChannelFlags::Kind>(k), count, false);
    if (!values) return 0;
    ar.ReadArray(values, static_cast<size_t>(count));
    read = true;
  }
  // A count without a stored array holds no flags: nothing is made for it.
  if (!read) count = 0;
  // The arrays a layout does not store (the fourth one in the dataset archive) are made cleared
  // beside the others, so that fitting the arrays to a trial later keeps the flags read.
  if (count > 0) {
    // With three arrays stored, this makes just the fourth. An array inside the stored range that
    // was marked absent is not made here.
    for (int k = arraysStored; k < CChannelFlags::kinds; ++k) {
      const auto kind = static_cast<CChannelFlags::Kind>(k);
      if (!m_channelFlags.has(kind) && !m_channelFlags.make(kind, count, true)) return 0;
    }
  }
  // The count is set last, when the arrays it describes exist; after a section without arrays it
  // is 0.
  m_channelFlags.setCount(count);
  return 1;
}

int CMEGData9FileB::_13serializeMkMgSelect4Cut(CArchive& ar) {
  exchange(ar, {&m_processing.segmentsRemoved, &m_processing.removalMode});
  return m_markers.selectedSegments.serializeMLM(ar) ? 1 : 0;
}

int CMEGData9FileB::_14serializeEegData(CArchive& ar) {
  // Both EEG sets have to be read before the drawing values; a failure in either one ends the
  // section with the display settings untouched.
  if (!m_fiducials.eeg.serialize(ar)) return 0;
  if (!m_fiducials.eegWorking.serialize(ar)) return 0;
  CElectrodeDisplay& electrodes = m_display.electrodes;
  exchange(ar, electrodes.showElectrodes);
  exchange(ar, electrodes.size);
  exchange(ar, electrodes.drawMode);
  exchange(ar, {&electrodes.colours2D.stepNegative, &electrodes.colours2D.stepPositive,
                &electrodes.colours2D.thresholdPositive, &electrodes.colours2D.thresholdNegative, &electrodes.rangeLow,
                &electrodes.rangeHigh});
  return 1;
}

int CMEGData9FileB::serializeWaveResults(CArchive& ar) { return m_waveResults.serialize(ar) ? 1 : 0; }

int CMEGData9FileB::serializeLateSettings(CArchive& ar) { return serializeLateSettingsOf(ar, kDatasetVersion); }

// ---- Trial files ---------------------------------------------------------------------------

bool CMEGData9FileB::trialSamplesDiffer(CMDTrialqv* trial, INT64& samples) const {
  // samples is set on each path, to 0 for a missing or empty trial, so the caller can print it
  // without checking.
  samples = 0;
  if (!trial || trial->getTotalChannel() <= 0) return false;
  const CMDChannelqv* first = trial->getChannel(0);
  samples = first ? first->getTotalSample() : 0;
  // Both conditions are needed. With a recorded ratio of 1 and 1200 samples, a trial with step 2
  // and 600 samples counts as changed, while one with step 1 and 600 samples does not. The first
  // channel speaks for the whole trial.
  return trial->getResampling().step != m_recordInfo.resampleRatio && samples != m_recordInfo.samplesPerTrial;
}

int CMEGData9FileB::_20serializeTrials(int storing) {
  // Storing writes the trials that no trial file holds yet, all in one batch.
  if (storing) return m_trials.slots.exist() ? saveTrialFiles() : 1;

  // A dataset without trials or without slots has nothing to open, which is a success and not an
  // error.
  if (m_trials.slots.count() <= 0 || !m_trials.slots.exist()) return 1;
  const int paths = static_cast<int>(m_trials.paths.GetSize());
  if (paths == 0) {
    AfxMessageBox("No trial path for opening trial!", MB_OK);
    return 0;
  }
  if (m_trials.slots.count() != paths) AfxMessageBox("File path and trial error!", MB_OK);
  int current = m_trials.current;
  // The stored index is limited by slots and paths, as the first section may have reduced the
  // slots: 9 with 7 slots and 7 paths becomes 6, and -1 becomes 0.
  if (current > m_trials.slots.count() - 1) current = m_trials.slots.count() - 1;
  if (current > paths - 1) current = paths - 1;
  if (current < 0) current = 0;
  m_trials.current = current;

  // Only the current trial is read here; the other slots stay empty, so opening a large dataset
  // costs the memory of one trial.
  std::unique_ptr<CMDTrialqv> read(new (std::nothrow) CMDTrialqv());
  if (!read) return 1;  // it is opened from its file when it is needed
  CString path = m_trials.paths[current];
  if (!read->openTrialData(path, m_files.document, m_files.datasetFilePath)) {
    AfxMessageBox("Open trial data failed ", MB_OK);
    return 0;
  }
  // The trial may have been opened from another place than the stored path, so the path it reports
  // replaces the stored one.
  m_trials.paths.SetAt(current, read->getTrialPath());
  // The file keeps the trial's Fourier results but not the frequency data drawn from them.
  restoreTrialFreqData(*read, m_recordInfo.sampleRate);
  // The bare pointer is taken before the move, which leaves read empty; the slot owns the trial
  // from then on.
  CMDTrialqv* trial = read.get();
  m_trials.slots.put(current, std::move(read));
  INT64 samples = 0;
  // A changed sample count is only reported. The trial stays loaded and the section succeeds.
  if (trialSamplesDiffer(trial, samples)) {
    CString text;
    text.Format("Sample has been changed: %I64d->%I64d, Please re-sample and check the data",
                m_recordInfo.samplesPerTrial, samples);
    AfxMessageBox(text, MB_OK);
  }
  return 1;
}
