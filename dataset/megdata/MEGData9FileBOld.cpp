// The dataset archive "MEGDATASETQV" as earlier releases wrote it: the readers of the older
// versions and the section forms that have changed since.
#include "dataset/megdata/MEGData9FileB.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "dataset/trial/MDTrialqv.h"

#include <climits>
#include <iterator>
#include <memory>
#include <new>

namespace {

// Shown when a stored count cannot fit in what is left of the archive; section 12 in its older
// form also hands this text to serializeChnlFlags.
const char* const kNotDataset = "The opened file is not MEG dataset file or corrupted!";
// Covers two cases: a trial object that could not be allocated, and a flagged trial that
// getTrialqv could not open for whatever reason.
const char* const kNoTrialMemory = "Is there enough memory for read MEG trial data?";

}  // namespace

// ---- Version dispatch ------------------------------------------------------------------------

CMEGData9FileB::Section CMEGData9FileB::olderReader(int version) {
  // Pairs a stored version number with the member that reads its body. The lookup goes by this
  // number and not by the method's name, so the two may differ.
  struct Reader {
    int version;
    Section read;
  };
  using B = CMEGData9FileB;
  // Version 20080609 is read by serializeqv20090727, the one row whose number and method name
  // differ. The current version 20220918 has no row, as its body is serializeqv20220918. A new row
  // can go anywhere, since the search does not rely on the order.
  static constexpr Reader readers[] = {
      {20080104, &B::serializeqv20080104}, {20080609, &B::serializeqv20090727}, {20100428, &B::serializeqv20100428},
      {20110210, &B::serializeqv20110210}, {20120326, &B::serializeqv20120326}, {20120419, &B::serializeqv20120419},
      {20120501, &B::serializeqv20120501}, {20120527, &B::serializeqv20120527}, {20120824, &B::serializeqv20120824},
      {20130404, &B::serializeqv20130404}, {20130421, &B::serializeqv20130421}, {20130502, &B::serializeqv20130502},
      {20130508, &B::serializeqv20130508}, {20140516, &B::serializeqv20140516}, {20150724, &B::serializeqv20150724},
      {20150806, &B::serializeqv20150806}, {20160222, &B::serializeqv20160222}, {20161123, &B::serializeqv20161123},
      {20170706, &B::serializeqv20170706}, {20171006, &B::serializeqv20171006}, {20190609, &B::serializeqv20190609},
      {20190725, &B::serializeqv20190725}, {20200729, &B::serializeqv20200729},
  };
  // Only an exact match counts. A stored 20120502 lies between two rows, but it gets null and not
  // the reader of 20120501, because a neighbouring layout would take the wrong bytes for its
  // sections.
  for (const Reader& r : readers)
    if (r.version == version) return r.read;
  return nullptr;
}

// The array reference lets N be deduced from the braced list at each call, so a reader is little
// more than its list of sections.
template <size_t N>
int CMEGData9FileB::runSections(CArchive& ar, const Section (&sections)[N]) {
  // List order is stored order: each section starts where the one before stopped, so a swapped,
  // missing or extra entry makes all later sections read foreign bytes. A failure ends the run at
  // once, and whatever the earlier sections loaded stays in the dataset. Archive exceptions pass
  // through to the caller.
  for (Section section : sections)
    if (!(this->*section)(ar)) return 0;
  return 1;
}

// ---- Readers, oldest first -------------------------------------------------------------------

using B = CMEGData9FileB;

int CMEGData9FileB::serializeqv20080104(CArchive&) { return 1; }

int CMEGData9FileB::serializeqv20090727(CArchive& ar) {
  // The oldest list with content: the trials come first, nested in the archive, and there is
  // neither a region of interest, nor channel flags, nor late settings. Members belonging to those
  // keep the values they had before the load.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_zold_Zold_02serializeTrigs_obsolete20140421, &B::_03serializeSensors,
                       &B::_04serializeProcessInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20120419, &B::_10serializeMEGOthers});
}

// Shares the layout of serializeqv20090727, so an edit to that list changes how three things
// behave: stored versions 20080609 and 20100428, and this method.
int CMEGData9FileB::serializeqv20100428(CArchive& ar) { return serializeqv20090727(ar); }

// No section 10: the region of interest follows the display settings.
int CMEGData9FileB::serializeqv20110210(CArchive& ar) {
  // Channel flags appear here for the first time, in the form with two arrays. The filter section
  // is still _04serializeProcessInfo, which carries the further MEG information along.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_zold_Zold_02serializeTrigs_obsolete20140421, &B::_03serializeSensors,
                       &B::_04serializeProcessInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20120419, &B::_11serializeROI,
                       &B::_Zold_12serializeParam4AllTrlChnlShow});
}

int CMEGData9FileB::serializeqv20120326(CArchive& ar) {
  // Section 10 is back, ahead of the region of interest, and the filter section changes from
  // _04serializeProcessInfo to _04serializeFilterInfo from here on.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_zold_Zold_02serializeTrigs_obsolete20140421, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20120419, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_Zold_12serializeParam4AllTrlChnlShow});
}

int CMEGData9FileB::serializeqv20120419(CArchive& ar) {
  // Differs from 20120326 in the display settings alone, which now carry the colour range, the
  // grid size and the flag after it.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_zold_Zold_02serializeTrigs_obsolete20140421, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_Zold_12serializeParam4AllTrlChnlShow});
}

int CMEGData9FileB::serializeqv20120501(CArchive& ar) {
  // The && keeps the late settings from being read at a wrong position after a failed section. For
  // 20120501 they are just selectFirst and selectLast. This reader builds on the list of 20120419,
  // so a change there reaches both versions.
  return serializeqv20120419(ar) && serializeLateSettingsOf(ar, 20120501);
}

int CMEGData9FileB::serializeqv20120527(CArchive& ar) {
  // The cut section stands between the channel flags and the late settings. Building on
  // serializeqv20120501 would not work, since that has already read the late settings when it
  // returns.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_zold_Zold_02serializeTrigs_obsolete20140421, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_Zold_12serializeParam4AllTrlChnlShow, &B::_zold_13serializeSelectCut}) &&
         serializeLateSettingsOf(ar, 20120527);
}

// 20120824 and 20130404: the selected channel flags join section 12; 20130404 adds late settings.
int CMEGData9FileB::serializeqv20120824(CArchive& ar) {
  // The late settings are still the two selection bounds, as 20120824 lies below the first
  // threshold, 20130404.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_zold_Zold_02serializeTrigs_obsolete20140421, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_zold_13serializeSelectCut}) &&
         serializeLateSettingsOf(ar, 20120824);
}

int CMEGData9FileB::serializeqv20130404(CArchive& ar) {
  // The section list equals that of 20120824; what differs is the number handed to
  // serializeLateSettingsOf, which now goes on to the two view3D values and sizeScale3D.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_zold_Zold_02serializeTrigs_obsolete20140421, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_zold_13serializeSelectCut}) &&
         serializeLateSettingsOf(ar, 20130404);
}

// 20130421 to 20130508: six marker lists; 20130508 has today's cut selection.
int CMEGData9FileB::serializeqv20130421(CArchive& ar) {
  // Only the marker section differs from 20130404. The late settings are the same five members,
  // because the next threshold is 20130502.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_Zold_02serializeTrigs, &B::_03serializeSensors, &B::_04serializeFilterInfo,
                       &B::_06serializeRecordInfo, &B::_09serializeShowInfo_obsolete20220918,
                       &B::_10serializeMEGOthers, &B::_11serializeROI, &B::_12serializeParam4AllTrlChnlShow_new,
                       &B::_zold_13serializeSelectCut}) &&
         serializeLateSettingsOf(ar, 20130421);
}

int CMEGData9FileB::serializeqv20130502(CArchive& ar) {
  // Same sections as 20130421, but the version number now lets the three mark line settings be
  // read too, which makes eight late members.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_Zold_02serializeTrigs, &B::_03serializeSensors, &B::_04serializeFilterInfo,
                       &B::_06serializeRecordInfo, &B::_09serializeShowInfo_obsolete20220918,
                       &B::_10serializeMEGOthers, &B::_11serializeROI, &B::_12serializeParam4AllTrlChnlShow_new,
                       &B::_zold_13serializeSelectCut}) &&
         serializeLateSettingsOf(ar, 20130502);
}

int CMEGData9FileB::serializeqv20130508(CArchive& ar) {
  // Only the cut section changes against 20130502; the late settings stay at eight members until
  // 20161123.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_Zold_02serializeTrigs, &B::_03serializeSensors, &B::_04serializeFilterInfo,
                       &B::_06serializeRecordInfo, &B::_09serializeShowInfo_obsolete20220918,
                       &B::_10serializeMEGOthers, &B::_11serializeROI, &B::_12serializeParam4AllTrlChnlShow_new,
                       &B::_13serializeMkMgSelect4Cut}) &&
         serializeLateSettingsOf(ar, 20130508);
}

// 20140516: seven marker lists; 20150724: the trials are opened from their files.
int CMEGData9FileB::serializeqv20140516(CArchive& ar) {
  // The marker section must change together with the version: the recorded triggers were put in
  // second place, so the form with six lists would load them as markers.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl, &B::_01serializeFiducialPts,
                       &B::_Zold_02serializeTrigs20170706, &B::_03serializeSensors, &B::_04serializeFilterInfo,
                       &B::_06serializeRecordInfo, &B::_09serializeShowInfo_obsolete20220918,
                       &B::_10serializeMEGOthers, &B::_11serializeROI, &B::_12serializeParam4AllTrlChnlShow_new,
                       &B::_13serializeMkMgSelect4Cut}) &&
         serializeLateSettingsOf(ar, 20140516);
}

int CMEGData9FileB::serializeqv20150724(CArchive& ar) {
  // The trial section still comes first, so the flagged trial files are opened before any of the
  // following sections has been loaded. The archive itself holds only flags for them.
  return runSections(ar, {&B::_Zold_00serializeMDTrialqvsml, &B::_01serializeFiducialPts,
                       &B::_Zold_02serializeTrigs20170706, &B::_03serializeSensors, &B::_04serializeFilterInfo,
                       &B::_06serializeRecordInfo, &B::_09serializeShowInfo_obsolete20220918,
                       &B::_10serializeMEGOthers, &B::_11serializeROI, &B::_12serializeParam4AllTrlChnlShow_new,
                       &B::_13serializeMkMgSelect4Cut}) &&
         serializeLateSettingsOf(ar, 20150724);
}

// From 20150806 to 20190725 the trial section comes last, after the late settings.
int CMEGData9FileB::serializeqv20150806(CArchive& ar) {
  // With the trials at the end, the late settings must stop exactly where the trial counts begin.
  // For 20150806 that is after eight members, up to markLineOffset; a wrong version number here
  // would make the trial section take a setting for its trial count.
  return runSections(ar, {&B::_01serializeFiducialPts, &B::_Zold_02serializeTrigs20170706, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut}) &&
         serializeLateSettingsOf(ar, 20150806) && _Zold_00serializeMDTrialqvsml(ar);
}

// 20160222 to 20171006: with the EEG data; the versions differ in marker lists and late settings.
int CMEGData9FileB::serializeqv20160222(CArchive& ar) {
  // The EEG data follow the cut selection. The late settings are still the eight members of
  // 20150806.
  return runSections(ar, {&B::_01serializeFiducialPts, &B::_Zold_02serializeTrigs20170706, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut,
                       &B::_14serializeEegData}) &&
         serializeLateSettingsOf(ar, 20160222) && _Zold_00serializeMDTrialqvsml(ar);
}

int CMEGData9FileB::serializeqv20161123(CArchive& ar) {
  // Same sections as 20160222; the late settings grow to ten members with showSeegProbes and
  // seegFlag.
  return runSections(ar, {&B::_01serializeFiducialPts, &B::_Zold_02serializeTrigs20170706, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut,
                       &B::_14serializeEegData}) &&
         serializeLateSettingsOf(ar, 20161123) && _Zold_00serializeMDTrialqvsml(ar);
}

int CMEGData9FileB::serializeqv20170706(CArchive& ar) {
  // The marker section becomes _02serializeTrgMkSgTrPtAm, and markLineParam joins the late
  // settings ahead of the electrode flags, making eleven members.
  return runSections(ar, {&B::_01serializeFiducialPts, &B::_02serializeTrgMkSgTrPtAm, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut,
                       &B::_14serializeEegData}) &&
         serializeLateSettingsOf(ar, 20170706) && _Zold_00serializeMDTrialqvsml(ar);
}

int CMEGData9FileB::serializeqv20171006(CArchive& ar) {
  // Same sections as 20170706, with three more electrode settings at the end of the late ones,
  // fourteen members in all.
  return runSections(ar, {&B::_01serializeFiducialPts, &B::_02serializeTrgMkSgTrPtAm, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut,
                       &B::_14serializeEegData}) &&
         serializeLateSettingsOf(ar, 20171006) && _Zold_00serializeMDTrialqvsml(ar);
}

// 20190609 and 20190725: the wave-analysis results before the late settings.
int CMEGData9FileB::serializeqv20190609(CArchive& ar) {
  // The late settings gain goodChannelsOnly as their fifteenth member.
  return runSections(ar, {&B::_01serializeFiducialPts, &B::_02serializeTrgMkSgTrPtAm, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut,
                       &B::_14serializeEegData, &B::serializeWaveResults}) &&
         serializeLateSettingsOf(ar, 20190609) && _Zold_00serializeMDTrialqvsml(ar);
}

int CMEGData9FileB::serializeqv20190725(CArchive& ar) {
  // Same sections as 20190609; rebuildFastDraw completes the late settings, so this version passes
  // every threshold in serializeLateSettingsOf.
  return runSections(ar, {&B::_01serializeFiducialPts, &B::_02serializeTrgMkSgTrPtAm, &B::_03serializeSensors,
                       &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                       &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                       &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut,
                       &B::_14serializeEegData, &B::serializeWaveResults}) &&
         serializeLateSettingsOf(ar, 20190725) && _Zold_00serializeMDTrialqvsml(ar);
}

// Today's layout but for the display settings; the trials are handled as today.
int CMEGData9FileB::serializeqv20200729(CArchive& ar) {
  // The trial information leads the list again, and the late settings run as an ordinary section
  // without a version number. No trial is nested in this archive, so the trial itself is opened
  // only after all sections have been read.
  if (!runSections(ar, {&B::_00serializeMDTrialInfo, &B::_01serializeFiducialPts, &B::_02serializeTrgMkSgTrPtAm,
                     &B::_03serializeSensors, &B::_04serializeFilterInfo, &B::_06serializeRecordInfo,
                     &B::_09serializeShowInfo_obsolete20220918, &B::_10serializeMEGOthers, &B::_11serializeROI,
                     &B::_12serializeParam4AllTrlChnlShow_new, &B::_13serializeMkMgSelect4Cut,
                     &B::_14serializeEegData, &B::serializeWaveResults, &B::serializeLateSettings}))
    return 0;
  // A current trial that cannot be opened is reported but does not fail the load: it lives in its
  // own file, and the dataset's sections are complete without it.
  if (!_20serializeTrials(0)) AfxMessageBox("Serial trial error!", MB_OK);
  return 1;
}

// ---- Late settings -----------------------------------------------------------------------------

int CMEGData9FileB::serializeLateSettingsOf(CArchive& ar, int version) {
  // A ladder of thresholds: each version stores the settings of the older ones and some more, so a
  // reader leaves at the first threshold above its version. Version 20140516, for example, reads
  // up to markLineOffset, skips markLineParam and returns at the 20161123 test. The result is 1 on
  // each path; trouble with the archive can only surface as an exception.
  CWaveDisplay& waves = m_display.waves;
  CElectrodeDisplay& electrodes = m_display.electrodes;
  exchange(ar, {&m_processing.selectFirst, &m_processing.selectLast});
  if (version < 20130404) return 1;
  exchange(ar, {&m_display.kept.view3D[0], &m_display.kept.view3D[1]});
  exchange(ar, m_display.maps.sizeScale3D);
  if (version < 20130502) return 1;
  exchange(ar, {&waves.markLineType, &waves.showMarkLines});
  exchange(ar, waves.markLineOffset);
  // This setting was put in the middle of the sequence and not at its end, hence a condition
  // instead of an early return. A 20161123 archive lacks it but still has the electrode flags that
  // come next.
  if (version >= 20170706) exchange(ar, waves.markLineParam);
  if (version < 20161123) return 1;
  exchange(ar, {&electrodes.showSeegProbes, &electrodes.seegFlag});
  if (version < 20171006) return 1;
  exchange(ar, {&electrodes.showSeegContacts, &electrodes.seegValues[0], &electrodes.seegValues[1]});
  if (version < 20190609) return 1;
  exchange(ar, waves.goodChannelsOnly);
  if (version < 20190725) return 1;
  exchange(ar, waves.rebuildFastDraw);
  return 1;
}

// ---- Older trial sections ----------------------------------------------------------------------

int CMEGData9FileB::exchangeOldTrialHead(CArchive& ar, int& trials, int& current) {
  // When storing, trials and current are left untouched, and the order of the fields has to mirror
  // the loading half below.
  if (ar.IsStoring()) {
    ar << m_trials.slots.count() << m_trials.current << m_trials.recordedCount << m_trials.virtualCount
       << m_files.trialFolder;
    // The cast fixes the width of the stored count, which must match the INT64 that loading reads.
    ar << static_cast<INT64>(m_trials.paths.GetSize());
    for (const CString& path : m_trials.paths) ar << path;
    const int hasSlots = m_trials.slots.exist() ? 1 : 0;
    ar << m_files.documentTitle << m_files.sessionName << m_files.datasetFlag << hasSlots;
    return hasSlots;
  }
  // From here on the former trials are gone, and a load that fails later does not bring them back.
  // The paths have to be emptied because the loop below appends to them.
  _cleanDatasetTrials();
  m_trials.paths.RemoveAll();
  ar >> trials >> current >> m_trials.recordedCount >> m_trials.virtualCount >> m_files.trialFolder;
  // The counts are checked before the path loop starts. The trial count is only tested for being
  // negative here; its upper bound is left to the caller, by makeOldTrialSlots where present flags
  // follow and by trialsWithPaths where trials are opened from paths.
  INT64 paths = 0;
  ar >> paths;
  // Every stored path takes at least its length byte.
  if (trials < 0 || paths < 0 || paths > INT_MAX || !ar.CanHold(static_cast<ULONGLONG>(paths), 1)) {
    AfxMessageBox(kNotDataset, MB_OK);
    // Not 0, because 0 is a valid answer meaning that no slots follow; callers test for a negative
    // result.
    return -1;
  }
  for (INT64 i = 0; i < paths; ++i) {
    CString path;
    ar >> path;
    m_trials.paths.Add(path);
  }
  int hasSlots = 0;
  ar >> m_files.documentTitle >> m_files.sessionName >> m_files.datasetFlag >> hasSlots;
  return hasSlots;
}

int CMEGData9FileB::makeOldTrialSlots(CArchive& ar, int trials) {
  // One present flag a trial follows the block.
  if (!ar.CanHold(static_cast<ULONGLONG>(trials), sizeof(int))) {
    // The count is checked before it sizes the slots. With an int of four bytes, 500 trials need
    // at least 2000 more bytes in the archive. Callers pass a positive count, as a negative one
    // would turn huge in the cast.
    AfxMessageBox(kNotDataset, MB_OK);
    return 0;
  }
  m_trials.slots.reset(trials);
  return 1;
}

int CMEGData9FileB::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl(CArchive& ar) {
  int trials = 0;
  int current = -1;
  const int hasSlots = exchangeOldTrialHead(ar, trials, current);
  if (ar.IsStoring()) {
    // Without slots no flags are written, which matches the loading half: it returns before its
    // flag loop when there are none.
    for (int i = 0; hasSlots && i < m_trials.slots.count(); ++i) {
      CMDTrialqv* trial = m_trials.slots.at(i);
      ar << (trial ? 1 : 0);
      // The trial's body directly follows its flag, so a trial that fails to store leaves an
      // incomplete archive and ends the section.
      if (trial && !trial->serializeqv(ar)) return 0;
    }
    return 1;
  }
  if (hasSlots < 0) return 0;
  // Two ways to bound the stored count. With three trials and slots, three empty slots are made if
  // three flags fit in the archive. With three trials, no slots and two paths, the count is cut to
  // two.
  if (hasSlots && trials > 0) {
    // The trials stored here are bounded by their present flags.
    if (!makeOldTrialSlots(ar, trials)) return 0;
  } else {
    // Without them every trial is opened from its path.
    m_trials.slots.reset(trialsWithPaths(trials, m_trials.paths.GetSize()), false);
  }
  // Taken as stored, without a range check here; loadedTrialForExport, for one, clamps it into the
  // slots before using it.
  m_trials.current = current;
  if (!m_trials.slots.exist()) return 1;
  for (int i = 0; i < trials; ++i) {
    int present = 0;
    ar >> present;
    // An absent trial takes up only its flag, and its slot stays empty. Flags 1, 0, 1 mean a body
    // after the first and after the third.
    if (!present) continue;
    // The nothrow form turns a memory shortage into the message and a 0 instead of an exception.
    std::unique_ptr<CMDTrialqv> made(new (std::nothrow) CMDTrialqv());
    if (!made) {
      AfxMessageBox(kNoTrialMemory, MB_OK);
      return 0;
    }
    // In its slot while it is read, so that an archive exception leaves nothing behind.
    CMDTrialqv* trial = made.get();
    // Ownership passes to the slot here and leaves made empty, which is why the raw pointer was
    // fetched beforehand.
    m_trials.slots.put(i, std::move(made));
    if (!trial->serializeqv(ar)) {
      // The trial reader has said why; the rest of the archive cannot be found after it.
      m_trials.slots.take(i);
      // Only the failed trial is taken out again; those read before it keep their slots.
      return 0;
    }
  }
  return 1;
}

int CMEGData9FileB::_Zold_00serializeMDTrialqvsml(CArchive& ar) {
  if (ar.IsStoring()) {
    // Needed only to satisfy the signature, since the head is written from the dataset's own
    // members.
    int trials = 0;
    int current = -1;
    // Flags are written without bodies, and only when the head reported slots. The samples are not
    // part of this form, so they have to be in the trial files already.
    if (exchangeOldTrialHead(ar, trials, current))
      for (int i = 0; i < m_trials.slots.count(); ++i) ar << (m_trials.slots.at(i) ? 1 : 0);
    return 1;
  }
  // The trial files are looked up beside the file under the archive.
  m_files.datasetFilePath.Empty();
  // This has to happen before the flag loop below, where getTrialqv opens the trial files.
  checkFilePath(&ar);
  int trials = 0;
  int current = -1;
  const int hasSlots = exchangeOldTrialHead(ar, trials, current);
  if (hasSlots < 0) return 0;
  // Every trial is opened from its path; the present flags of all stored slots follow.
  const int stored = trials;
  const bool flags = hasSlots && stored > 0;
  // Called here for its check that the flags fit in the archive; the slots it makes are replaced
  // just below by the possibly smaller number.
  if (flags && !makeOldTrialSlots(ar, stored)) return 0;
  trials = trialsWithPaths(trials, m_trials.paths.GetSize());
  // With five stored trials and three paths, three slots remain, yet five flags are still to be
  // read.
  m_trials.slots.reset(trials, flags && trials > 0);
  m_trials.current = current;
  if (!flags) return 1;
  for (int i = 0; i < stored; ++i) {
    int present = 0;
    ar >> present;
    // The flag has been read before it is ignored. Leaving the loop instead would strand the
    // remaining flags, and in version 20150724 the following sections would begin with them.
    if (i >= trials) continue;
    // Opening a trial writes back the one opened before: the last one flagged stays loaded.
    if (present && !getTrialqv(i)) {
      AfxMessageBox(kNoTrialMemory, MB_OK);
      // Unlike version 20200729, a flagged trial that cannot be opened fails the whole section,
      // and with it the load.
      return 0;
    }
  }
  return 1;
}

// ---- Older forms of the other sections ---------------------------------------------------------

int CMEGData9FileB::_zold_01serializeFiducialPts(CArchive& ar) {
  return m_fiducials.headLocalization.serializeqv(ar) ? 1 : 0;
}

int CMEGData9FileB::_zold_Zold_02serializeTrigs_obsolete20140421(CArchive& ar) {
  // The sequence of the lists is the stored one and the only thing that tells them apart, so it
  // must not be rearranged. The first list that fails ends the section.
  for (CMarkerManagerqv* list : {&m_markers.triggers, &m_markers.markers, &m_markers.segments, &m_markers.classes})
    if (!list->serializeMLM(ar)) return 0;
  return 1;
}

int CMEGData9FileB::_Zold_02serializeTrigs(CArchive& ar) {
  // The two newer lists stand at the end, so the first four match the form with four lists.
  for (CMarkerManagerqv* list : {&m_markers.triggers, &m_markers.markers, &m_markers.segments, &m_markers.classes,
                                 &m_markers.thresholdMarks, &m_markers.patternMarks})
    if (!list->serializeMLM(ar)) return 0;
  return 1;
}

int CMEGData9FileB::_Zold_02serializeTrigs20170706(CArchive& ar) {
  // The recorded triggers come second, not last, which shifts all lists after the triggers by one
  // place against _Zold_02serializeTrigs.
  for (CMarkerManagerqv* list :
       {&m_markers.triggers, &m_markers.recordedTriggers, &m_markers.markers, &m_markers.segments, &m_markers.classes,
        &m_markers.thresholdMarks, &m_markers.patternMarks})
    if (!list->serializeMLM(ar)) return 0;
  return 1;
}

int CMEGData9FileB::_04serializeProcessInfo(CArchive& ar) {
  // The filter setting comes first, and if it fails, neither the count nor the further information
  // is read, as their position is then unknown.
  if (!m_filters.setting.serializeqv(ar)) return 0;
  exchange(ar, m_filters.settingInstalls);
  exchange(ar, m_otherInfo);
  return 1;
}

// The zoom factors of the source-analysis sensors and of type 420 came later, and the colour
// range of measured values, the grid size and the flag after it with 20120419.
int CMEGData9FileB::_09serializeShowInfo_obsolete20120419(CArchive& ar) {
  // The index of the first gain that came later doubles as the number of gains stored before it.
  // Inserting a zoom ahead of it would change how many values old archives are read for.
  return exchangeShowInfo(ar, zoomSourceSns, false, false);
}

int CMEGData9FileB::_09serializeShowInfo_obsolete20220918(CArchive& ar) {
  // The same older number of gains, but with the colour range, the grid size and the following
  // flag.
  return exchangeShowInfo(ar, zoomSourceSns, true, false);
}

int CMEGData9FileB::_Zold_12serializeParam4AllTrlChnlShow(CArchive& ar) {
  // Two arrays are stored in this form, good and shown, each behind its presence flag.
  return serializeChnlFlags(ar, 2, kNotDataset);
}

int CMEGData9FileB::_zold_13serializeSelectCut(CArchive& ar) {
  // Only this flag reaches the dataset; the marker record after it is handled by a local object.
  exchange(ar, m_processing.segmentsRemoved);
  // The cut selection of those versions has no place in the dataset any more.
  CMarkerDataqv dropped;
  // Although its content is dropped, the record must be read to move the archive past it, or the
  // late settings that follow would be filled from its bytes. When storing, a default record takes
  // the place, so the layout stays the same.
  return dropped.serializeqv(ar) ? 1 : 0;
}
