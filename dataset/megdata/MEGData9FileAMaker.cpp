// The import layers of the dataset chain: a trial of virtual-sensor waves, the trials of a CTF
// recording filled from its sample blocks, imported trials and trials dropped from another
// dataset.
#include "dataset/megdata/MEGData9FileA.h"

#include "dataset/megdata/RecordedTrials.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <new>

namespace {

const char* const kOpenError = "Open trial data error?";
const char* const kNoChannels = "Channels have not been initialized!?";

// The wave's shown flag and six drawing values go to the channel's stored fields of the same
// kinds, so that the channel archive keeps them: shown and good to the two flags, the two filter
// values to info values 5 and 6, the real, flag and word extras to info value 2, info int 1 and
// the info count.
void takeWaveDrawingValues(const CVirtChnlWaveqv& wave, CMDChannelqv& channel) {
  channel.flag2 = wave.shown;
  channel.flag3 = wave.good;
  channel.infoValue5 = wave.filterParam1;
  channel.infoValue6 = wave.filterParam2;
  channel.infoValue2 = wave.auxRealB;
  channel.infoInt1 = wave.auxFlag;
  channel.infoCount = wave.auxWord;
}

}  // namespace

CMEGData9FileA00Maker::~CMEGData9FileA00Maker() = default;
CMEGData9FileA01CtfMISL::~CMEGData9FileA01CtfMISL() = default;
CMEGData9FileA02Neuromag::~CMEGData9FileA02Neuromag() = default;

// ---- Virtual-sensor trials --------------------------------------------------------------------

CMDTrialqv* CMEGData9FileA00Maker::makeTrial4VirtSns2xEeg(CMEGData9FileA00Maker* source, CFaceVirtChnlWaveqv* waves,
                                                          int type, bool useRange, INT64 first, INT64 last,
                                                          bool shownOnly) {
  // With a source, the record info is taken over first and then the session name, trigger average
  // and trial count are overwritten, so the order matters. A source equal to this dataset skips
  // the copy but still gets the three new values; a null source leaves them all as they are.
  if (source) {
    if (source != this) setMEGRecordInfoqv(&source->m_recordInfo);
    m_files.sessionName = CString("VirtualWaveform");
    m_recordInfo.averageTrigValue = 0;
    m_recordInfo.trials = 1;
  }
  if (!waves) return nullptr;
  const INT64 total = waves->getMaxSample(1);
  INT64 length = total;
  if (useRange) {
    // The range includes both ends and has to lie inside the waves: with 1000 samples, 100 to 299
    // gives a length of 200, while a last of 1000 is refused.
    if (first < 0 || first > last || last >= total) return nullptr;
    length = last - first + 1;
  }
  if (length <= 0) return nullptr;
  // The count fixes how many channels are allocated, so it has to follow the same choice, shown
  // waves or all of them, as the filling loop below. The upper limit protects the cast to int.
  const INT64 count = shownOnly ? waves->getNumShowSns() : waves->checkVirtChnl();
  if (count <= 0 || count > INT_MAX) return nullptr;

  // The trial is held by a bare pointer until it is returned, so each failing exit from here on
  // deletes it. On success the caller receives it.
  CMDTrialqv* trial = new (std::nothrow) CMDTrialqv();
  if (!trial || !trial->allocateChannels(static_cast<int>(count))) {
    delete trial;
    AfxMessageBox("Not enough memory?");
    return nullptr;
  }
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    if (!trial->getChannel(i)->initData(length, true)) {
      delete trial;
      return nullptr;
    }
  }
  int next = 0;
  // The wave index and the channel index run separately: next moves on only for a wave that is
  // used, so the channels fill without gaps. With waves shown, hidden, shown and shownOnly set,
  // waves 0 and 2 go to channels 0 and 1. The second loop condition stops the filling when the
  // allocated channels run out.
  for (INT_PTR i = 0; i < waves->GetSize() && next < trial->getTotalChannel(); ++i) {
    const CVirtChnlWaveqv* wave = waves->channelAt(i);
    if (!wave || (shownOnly && !wave->shown)) continue;
    CMDChannelqv* channel = trial->getChannel(next++);
    channel->_cleanGeomHw();
    CString typeName;
    // Type 1 gives channel type 340 and the iEEG prefix; type 2 gives 302 and other values give
    // 350, both with the EEG prefix.
    if (type == 1) {
      typeName.Format("Vc2iEEG_%s", wave->showName);
      channel->setChannelType(340);
    } else {
      typeName.Format("Vc2EEG_%s", wave->showName);
      channel->setChannelType(type == 2 ? 302 : 350);
    }
    channel->setChannelTypeName(typeName);
    // The electrode exists only once the channel has taken the electrode geometry, so a refused
    // geometry and a missing electrode both end as nullptr and abandon the whole trial.
    CEEGelectrodeqv* electrode = channel->setGeomType(CMDChannel::geomEEGElectrode) ? channel->getEegElectrode(0)
                                                                                      : nullptr;
    if (!electrode) {
      delete trial;
      AfxMessageBox("Is there enough memory?!");
      return nullptr;
    }
    // A wave without sensor parameters still gets its channel and name; its electrode is just not
    // given a position here.
    if (wave->sensorParam) electrode->setPosDiir(wave->sensorParam->location, wave->sensorParam->direction);
    channel->setChannelName(wave->showName, false);
    takeWaveDrawingValues(*wave, *channel);
  }
  // The identity is read, changed in two fields and written back, which keeps its other fields.
  // Origin is 8 here, against 1 for the CTF import and 7 for a dropped trial below.
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = 1;
  identity.origin = 8;
  trial->setTrialIdentity(identity);
  return trial;
}

// ---- CTF import -------------------------------------------------------------------------------

int CMEGData9FileA01CtfMISL::importTrialChannels(int trials, int channels, CPtrArray* sensors, CPtrArray* electrodes,
                                                 CStringArray* sensorNames, CStringArray* channelNames,
                                                 CDocument* doc) {
  // Unusable counts are turned away before the cleaning below, so the trials already in the
  // dataset survive such a call. After the cleaning, a failing exit leaves the old trials gone.
  if (trials <= 0 || channels <= 0) return 0;
  _cleanDatasetTrials();
  m_trials.paths.RemoveAll();
  if (!setDocument(doc, true)) return 0;
  CProgressqv progress;
  progress.showProgress("Importing and checking trial and channel parameters ...");
  progress.setRange(0, trials);
  // Every trial has the same channels: they are made once, as the model the trials are made
  // from when they are opened, and nothing is written until the document is saved.
  std::unique_ptr<CMDTrialqv> model(new (std::nothrow) CMDTrialqv());
  // The recording is built up in a local pointer and handed to m_trials only near the end, once
  // the model, the finishing step and the identities are in place.
  auto recording = std::make_shared<CRecordedTrials>();
  if (!model || !model->allocateChannels(channels)) {
    AfxMessageBox("Not enough memory?");
    return 0;
  }
  const INT_PTR sensorCount = sensors ? sensors->GetSize() : 0;
  // The sensor's place in the list is also its channel index in the model. A null entry is
  // reported and skipped without shifting the ones after it: if entry 2 is null, entry 3 still
  // goes to channel 3.
  for (INT_PTR i = 0; i < sensorCount; ++i) {
    const CMEGSensorqv* sensor = static_cast<const CMEGSensorqv*>(sensors->GetAt(i));
    if (!sensor) {
      AfxMessageBox("Finding recorded MEG sensor error!");
      continue;
    }
    // A name list shorter than the sensor list cannot name this sensor.
    const bool named = sensorNames && channelNames && i < sensorNames->GetSize() && i < channelNames->GetSize();
    CString sensorName = named ? sensorNames->GetAt(i) : CString();
    CString channelName = named ? channelNames->GetAt(i) : CString();
    // The checks run from left to right, so the index is known to fit an int before it is cast,
    // and a sensor is named only after its parameters were accepted. A failure ends the loop but
    // not the import, which goes on with the sensors set so far.
    if (!named || i > INT_MAX || !model->setMEGSensorParameter(sensor, static_cast<int>(i)) ||
        !model->setMEGSensorName(sensorName, channelName, static_cast<int>(i))) {
      AfxMessageBox("Set sensor error");
      break;
    }
  }
  if (electrodes) {
    for (INT_PTR e = 0; e < electrodes->GetSize(); ++e) {
      const CEEGelectrodeqv* electrode = static_cast<const CEEGelectrodeqv*>(electrodes->GetAt(e));
      if (electrode) model->setEEG_electrodes(electrode);
    }
  }
  if (!recording->setModel(*model)) {
    AfxMessageBox("Not enough memory?");
    return 0;
  }
  model.reset();
  // The averaging count is copied into the function, which therefore needs neither this object nor
  // the record info later. Changing trials4Avrg after the import does not alter how these trials
  // are finished.
  const int averaged = m_recordInfo.trials4Avrg;
  recording->setFinish([averaged](CMDTrialqv& trial) { return finishCtfTrial(trial, averaged); });
  // The slots are sized before origins are set on them, and no trial is current until openTrial(0)
  // further down.
  m_trials.slots.reset(trials);
  m_trials.current = -1;
  for (int b = 0; b < trials; ++b) {
    progress.setPosition(b);
    CTrialIdentity identity;
    identity.virtualTrial = 0;
    identity.origin = 1;
    identity.index = b;
    identity.name.Format("ImportTrial%d", b);
    recording->setIdentity(b, identity);
    CString wanted;
    // Trial 4 of session S asks for the trial folder followed by S_ImportTrial4.trl;
    // uniqueTrialPath has the last word on the name. One path is added per slot in the same order,
    // so path b belongs to slot b.
    wanted.Format("%s%s_%s.trl", m_files.trialFolder, m_files.sessionName, identity.name);
    m_trials.paths.Add(uniqueTrialPath(wanted));
    m_trials.slots.setOrigin(b, CTrialSlots::Origin::recording, b);
  }
  m_trials.recording = std::move(recording);
  m_trials.recordedCount = trials;
  m_trials.virtualCount = 0;
  // The recording and both counts must be in m_trials before this call, because the trial is made
  // from them. A first trial that does not open skips the channel setup, yet the import still
  // returns 1.
  if (openTrial(0)) {
    checkInitChnlParam(getCurrentTrialPt());
    setShowMEGMeasureChannel();
  }
  return 1;
}

bool CMEGData9FileA01CtfMISL::finishCtfTrial(CMDTrialqv& trial, int averaged) {
  // The gains and directions are applied before the averaging factor. With averaged at 8 the waves
  // are scaled by 2/8 = 0.25 and the unit factors by 8/2 = 4: a value of 100 with factor 3 becomes
  // 25 with factor 12, and both give 300. At 2 the scaling would be by 1, and at 1 or less it is
  // skipped.
  trial.applyMEGSnsrGainDir2Chnls(false);
  if (averaged > 1) {
    trial.scaleWaveData(2.0 / averaged, 1, 0);
    // The unit factors undo that scaling, so that a stored sample times its factor stays the
    // recorded value in its unit.
    CMDChannelqv** all = trial.getAllChannelPt();
    // Channels with a unit factor of zero are passed over, and the unit text is handed back
    // unchanged with the new factor.
    for (int c = 0; all && c < trial.getTotalChannel(); ++c)
      if (all[c] && all[c]->infoValue1 != 0.0) all[c]->setUnit(all[c]->infoValue1 * (averaged / 2.0), all[c]->infoText1);
  }
  return true;
}

namespace {

// Every loaded trial made from recorded trial `trial` (any, for -1) made again from the
// recording; it keeps the channel that was made current on it.
void remakeLoadedRecorded(CDatasetTrials& trials, int trial) {
  // The loop does not stop at the first match, since more than one slot may refer to the same
  // recorded trial. Empty slots are left alone: their trials are made with the new state when they
  // are opened.
  for (int i = 0; i < trials.slots.count(); ++i) {
    CMDTrialqv* loaded = trials.slots.at(i);
    const int recorded = trials.slots.recordedIndex(i);
    if (!loaded || recorded < 0 || (trial >= 0 && recorded != trial)) continue;
    // The current channel and the identity are taken from the loaded trial before put replaces it,
    // so the remade trial carries both over.
    const int channel = loaded->getCurntChnlIndx();
    std::unique_ptr<CMDTrialqv> made = trials.recording->make(recorded, loaded->getTrialIdentity());
    if (made) made->setCurrentChannel(channel);
    // If the trial cannot be made again, its slot is emptied rather than left holding a trial from
    // the earlier state of the recording.
    if (made)
      trials.slots.put(i, std::move(made));
    else
      trials.slots.unload(i);
  }
}

}  // namespace

int CMEGData9FileA01CtfMISL::setRecordedSamples(int trial, CRecordedTrial samples) {
  // The samples are moved into the recording, and nothing loaded is touched if there is no
  // recording or it refuses them.
  if (!m_trials.recording || !m_trials.recording->setTrial(trial, std::move(samples))) return 0;
  // A trial made before its samples were known is made again with them.
  remakeLoadedRecorded(m_trials, trial);
  return 1;
}

int CMEGData9FileA01CtfMISL::setRecordedUnscaled() {
  if (!m_trials.recording) return 0;
  // This replaces the finishing step set at import: gains and directions are still applied, but
  // the averaging factor and the matching change of the unit factors are left out. Loaded trials
  // have to be remade afterwards, as they were finished by the former step.
  m_trials.recording->setFinish([](CMDTrialqv& trial) {
    trial.applyMEGSnsrGainDir2Chnls(false);
    return true;
  });
  remakeLoadedRecorded(m_trials, -1);
  return 1;
}

int CMEGData9FileA01CtfMISL::importCtfDataT(int trial, int channels, INT64 samples, const INT32* data) {
  // The finishing step receives the whole trial and not just the samples added, so the samples of
  // a trial belong in one call. The averaging count is the one in the record info at this moment,
  // not the one captured at import.
  CMDTrialqv* filled = appendTrialData(trial, channels, samples, data);
  if (!filled) return 0;
  return finishCtfTrial(*filled, m_recordInfo.trials4Avrg) ? 1 : 0;
}

int CMEGData9FileA01CtfMISL::importCtfDataC(int trial, int channel, INT64 samples, const INT32* data) {
  CMDTrialqv* opened = getTrialqv(trial);
  if (!opened) {
    AfxMessageBox(kOpenError);
    return 0;
  }
  if (opened->getTotalChannel() <= 0) {
    AfxMessageBox(kNoChannels);
    return 0;
  }
  CMDChannelqv* target = opened->getChannel(channel);
  // The tests come before addDataL, so a missing channel, null data or a sample count of zero or
  // less adds nothing. Gain and direction are then applied to this one channel, without the
  // averaging scale of importCtfDataT.
  if (!target || !data || samples <= 0 || target->addDataL(samples, data) <= 0) return 0;
  target->applyMEGSnsrGainDir2Data(false);
  return 1;
}

int CMEGData9FileA01CtfMISL::importCtfDataTsplit(int split, int perSplit, int channels, INT64 step, INT64 samples,
                                                 const INT32* data) {
  // The block holds one run of step values per channel, and each run holds the trials of the split
  // one after another, samples values each.
  if (split < 0 || perSplit <= 0 || channels <= 0 || samples <= 0 || step <= 0 || !data) return 0;
  // Every trial of the split must lie inside a channel's values, and every index must fit.
  if (perSplit > step / samples || step > std::numeric_limits<INT64>::max() / channels) return 0;
  if (static_cast<INT64>(split) * perSplit + perSplit > INT_MAX) return 0;
  for (int k = 0; k < perSplit; ++k) {
    // Splits follow each other without gaps: with 4 trials per split, split 1 fills trials 4 to 7.
    // A trial that cannot be opened ends the call with 0, and the trials filled before it keep
    // their samples.
    const int index = split * perSplit + k;
    CMDTrialqv* trial = getTrialqv(index);
    if (!trial) {
      AfxMessageBox(kOpenError);
      return 0;
    }
    if (trial->getTotalChannel() <= 0) {
      AfxMessageBox(kNoChannels);
      return 0;
    }
    const int count = std::min(channels, trial->getTotalChannel());
    for (int j = 0; j < count; ++j) {
      CMDChannelqv* channel = trial->getChannel(j);
      // With step 1000 and samples 250, channel 3 of the split's trial 2 starts at 3 * 1000 + 2 *
      // 250 = 3500. The casts make the products 64 bits wide.
      if (channel) channel->addDataL(samples, data + static_cast<INT64>(j) * step + static_cast<INT64>(k) * samples);
    }
    trial->applyMEGSnsrGainDir2Chnls(false);
  }
  return 1;
}

int CMEGData9FileA01CtfMISL::initSensorBasic(int a, int channel, int b, bool show, CString name1, CString name2, int c,
                                             int* p, double* q, double* r, double* s, double* t) {
  for (int i = 0; i < m_trials.slots.count(); ++i) {
    CMDTrialqv* trial = m_trials.slots.at(i);
    // Slots without a loaded trial are skipped and not opened for this.
    if (!trial) continue;
    checkInitChnlParam(trial);
    // A channel of -1 stands for the trial's own current channel here, so the shown channel can
    // differ from one trial to the next.
    setShowChnl4Alltrials(channel == -1 ? trial->getCurntChnlIndx() : channel, show ? 1 : 0);
    CMDChannelqv* target = trial->getChannel(channel);
    if (target) target->initSensorBasic(a, b, name1, name2, c, p, q, r, s, t);
  }
  return 1;
}

// ---- Imported and dropped trials --------------------------------------------------------------

int CMEGData9FileA02Neuromag::addImportNeuromagTrial(CMDTrialqv* trial, int isVirtual) {
  // A trial that already sits in a slot is refused, so the same object is never held by two slots
  // through this call.
  if (!trial || slotOf(trial) >= 0) return 0;
  const int n = appendImportTrial(trial, isVirtual, 1);
  if (n < 0) return 0;
  trial->codeSnsLocation2Name();
  // n is the index of the appended trial, so the count is one more: the first trial gets index 0
  // and makes the count 1.
  m_trials.recordedCount = n + 1;
  m_trials.virtualCount = 0;
  checkInitChnlParam(trial);
  setShowMEGMeasureChannel();
  return 1;
}

int CMEGData9FileA02Neuromag::chopSize4Select(CMDTrialqv* trial, INT64 samples, int mode, INT64 first, INT64 last) {
  if (!trial || trial->getTotalChannel() <= 0) return 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (channel) channel->chopSize4Select(samples, mode, first, last);
  }
  // The dataset's samples per trial follow the cut, so both counts in the record info take the new
  // length.
  m_recordInfo.samplesPerTrial = samples;
  m_recordInfo.orgSamplesPerTrial = samples;
  saveAllTrialsExcept(trial);
  return 1;
}

int CMEGData9FileA02Neuromag::dropNewMeg(CMEGData9FileA02Neuromag* source, CMDTrialqv* trial, int mode, INT64 first,
                                         INT64 last) {
  if (!source) return 0;
  if (source != this) {
    // A drop from another dataset brings that dataset's record info, head localization, zooms and
    // time scale along. They are in place before dropNewTrial, which may then overwrite the sample
    // counts.
    setMEGRecordInfoqv(&source->m_recordInfo);
    m_fiducials.headLocalization = source->m_fiducials.headLocalization;
    std::copy(source->m_display.waves.zoom, source->m_display.waves.zoom + 9, m_display.waves.zoom);
    m_display.waves.timeScaleX = source->m_display.waves.timeScaleX;
  }
  m_recordInfo.preTrigPts = 0;
  // The flags are fitted to the trial first, so that there are arrays to copy into. The smaller of
  // the two channel counts limits the copy: with 300 flags here and 280 in the source, the last 20
  // keep their own values.
  if (trial && source != this && checkInitChnlParam(trial)) {
    const CChannelFlags& from = source->m_channelFlags;
    const int count = std::min(m_channelFlags.count(), from.count());
    for (int k = 0; k < CChannelFlags::kinds; ++k) {
      const auto kind = static_cast<CChannelFlags::Kind>(k);
      if (!from.has(kind)) continue;
      for (int i = 0; i < count; ++i) m_channelFlags.set(kind, i, from.values(kind)[i]);
    }
  }
  return dropNewTrial(trial, mode, first, last);
}

int CMEGData9FileA02Neuromag::dropNewTrial(CMDTrialqv* trial, int mode, INT64 first, INT64 last) {
  if (!trial) return 0;
  // Modes 1 to 3 cut the selection out; other modes take the trial whole and ignore first and
  // last.
  const bool chop = mode >= 1 && mode <= 3;
  // last - first + 1 without overflow; a selection that runs backwards counts as empty.
  const __int128 span = static_cast<__int128>(last) - first + 1;
  // First 0 and last 999 give 1000 samples; first 5 and last 2 give -2, which becomes 0 and is
  // refused below when cutting.
  INT64 length = span > 0 && span <= std::numeric_limits<INT64>::max() ? static_cast<INT64>(span) : 0;
  if (chop && length <= 1) {
    AfxMessageBox("Selected sample is too small!?, please select at least 2 samples");
    return 0;
  }
  // Without cutting, the trial comes as it is.
  if (!chop) length = trial->getTotalSample(-1);
  // A dataset with trials whose current trial cannot be opened takes no drop.
  CMDTrialqv* current = nullptr;
  if (m_trials.slots.count() > 0) {
    // If the dropped trial is itself the current one, it is used directly instead of being fetched
    // through getTrialqv.
    current = slotOf(trial) >= 0 && slotOf(trial) == m_trials.current ? trial : getTrialqv(-1);
    if (!current) return 0;
  }
  if (current && current != trial) {
    // The question appears only when the channel counts differ, and a refusal returns before a
    // file is written.
    if (current->getTotalChannel() != trial->getTotalChannel() &&
        AfxMessageBox("The droped trial and existing trial have unequal channels, which may be troublesome!  would "
                      "you like to continue?",
                      MB_YESNO) != IDYES)
      return 0;
    // The length of the existing trials wins over that of the selection: with a current trial of
    // 600 samples and a selection of 1000, the cut below is asked for 600.
    length = current->getTotalSample(-1);
    if (!chop && trial->getTotalSample(-1) != length &&
        AfxMessageBox("The droped trial and existing trial have unequal sample, which may be troublesome!  would "
                      "you like to continue?",
                      MB_YESNO) != IDYES)
      return 0;
  } else if (!current) {
    // The first trial of an empty dataset sets the samples per trial that later drops are measured
    // against.
    m_recordInfo.samplesPerTrial = length;
    m_recordInfo.orgSamplesPerTrial = length;
  }
  saveAllTrialsExcept(trial);
  const int n = m_trials.slots.count();
  if (n == INT_MAX) return 0;
  const CString ownPath = trial->getTrialPath();
  CString wanted;
  wanted.Format("%s%sDragDropTrial%d.trl", m_files.trialFolder, m_files.sessionName, n);
  CString path = uniqueTrialPath(wanted);
  // Writing the trial and reading it back gives the dataset a separate object, while the dropped
  // trial stays with its owner.
  const int written = writeTrialAt(trial, path, true);
  // The dropped trial's owner keeps its own file.
  trial->setTrialPath(ownPath);
  if (!written) return 0;  // the trial's own save has said why
  CMDTrialqv* copy = new (std::nothrow) CMDTrialqv();
  if (!copy) {
    AfxMessageBox("Open New Drag-Drop trial error! is Memory enough?");
    return 0;
  }
  if (!readTrialAt(copy, path)) {
    delete copy;
    AfxMessageBox("Open trial data failed ");
    return 0;
  }
  CTrialIdentity identity = copy->getTrialIdentity();
  identity.origin = 7;
  identity.index = n;
  copy->setTrialIdentity(identity);
  // The cut is made on the copy, so the dropped trial keeps its full length. It also updates the
  // samples per trial in the record info.
  if (chop) chopSize4Select(copy, length, mode, first, last);
  // Once appended, the copy belongs to the slots; until then it has to be deleted here. The path
  // is added only after that, so slots and paths grow together and the path of slot n is path n.
  if (!appendSlot(copy)) {
    delete copy;
    return 0;
  }
  m_trials.paths.Add(path);
  return 1;
}
