// Tests of the dataset archive "MEGDATASETQV" and of the trial files of a dataset.
#include "dataset/megdata/MEGData9FileB.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Document.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

// The refusal text for a foreign tag and also for a count the archive cannot hold, so a damaged
// current archive and some other file end in the same message.
const char* const kNotDataset = "The opened file is not MEG dataset file or corrupted!";

// ---- Nested records, from their own writers (each is checked byte for byte by its own tests) --

template <class T, class F>
std::vector<BYTE> nested(F&& write) {
  // A default-constructed object is written, so each nested record has the bytes of a new one. The
  // datasets in these tests keep their nested objects new for the same reason: their stored bytes
  // can then equal the fixture.
  T object;
  return storeWith([&](CArchive& ar) { return write(object, ar); });
}
std::vector<BYTE> headLocation() {
  return nested<CHeadLocalizationqv>([](CHeadLocalizationqv& h, CArchive& ar) { return h.serializeqv(ar); });
}
std::vector<BYTE> markerList() {
  return nested<CMarkerManagerqv>([](CMarkerManagerqv& m, CArchive& ar) { return m.serializeMLM(ar); });
}
std::vector<BYTE> filterSetting() {
  return nested<CFilterDcLtSettingqv>([](CFilterDcLtSettingqv& f, CArchive& ar) { return f.serializeqv(ar); });
}
std::vector<BYTE> recordInfo() {
  return nested<CMEGRecordInfoqvProqv>([](CMEGRecordInfoqvProqv& r, CArchive& ar) { return r.serialize(ar); });
}
std::vector<BYTE> fiducials() {
  return nested<CFiducialqv>([](CFiducialqv& f, CArchive& ar) { return f.serialize(ar); });
}
// The wave-analysis results of a new dataset, by hand.
Bytes waveResults() {
  return Bytes().str("FACEWAVEANALYSISRESULTS").i32(20190609).f64s({1.0, 1.0, 1.0, 1.0}).i64(-1).i64(-1);
}

// ---- The dataset's own fields, by hand ----------------------------------------------------------

// The values of the dataset's own fields; the defaults are those of a new dataset.
struct Fields {
  // No trials goes with a current index of -1; taking the last trial out of a dataset brings back
  // the same pair.
  int trials = 0, current = -1, recorded = 0, virtualTrials = 0;
  std::string docTitle, session = "Unknown";
  int datasetFlag = 1;
  std::string trialFolder;
  std::vector<std::string> paths;
  int hasSlots = 0;
  INT64 filterCount1 = 0, filterCount2 = 0;
  // The order in the array is the order in the archive. The checks and the setter map each index
  // to a named member, so a failed "display flag 3" points to the fourth stored value.
  int show[6] = {1, 1, 1, 1, 1, 1};  // virtual, active MEG, overlap, MEG, two flags
  double zoom[11] = {0.005, 0.001, 0.001, 0.001, 0.005, 0.005, 0.005, 180.0, 0.001, 128.0, 1.0};
  double timeScale = 1.0;
  int sensorSize2D = 4;
  double coilSize3D = 4.0;
  // In stored order: negative step, positive step, positive threshold, negative threshold. The
  // thresholds come positive first, unlike the steps.
  double sensorScale[4] = {0, 0, 0, 0};
  int sensor3DStyle = 0;
  double directionMarks[2] = {1.0, 1.0};
  double measureRange[2] = {0.0, 100.0};
  int contourGrid = 512, showFlag3 = 1;
  std::string otherInfo;
  int showROI = 0;
  // Kept as unsigned 32-bit values, since 0xFF00FF00 does not fit a signed int; the checks cast
  // the dataset's colours to the same type before comparing.
  uint32_t roiColor = 0x0000FF00, roiColor3D = 0xFF00FF00;
  int roiShape = 0;
  // Three minimum and maximum pairs for x, y and z, then the three sizes. The defaults agree with
  // each other: 90 - (-90) = 180, 120 - 20 = 100 and 100 - (-100) = 200. The sizes are stored
  // values of their own, though, and nothing here derives them.
  double roi[9] = {-90.0, 90.0, 20.0, 120.0, -100.0, 100.0, 180.0, 100.0, 200.0};
  int channelCount = 0;
  // A present array must have exactly channelCount entries, because the record gives no length for
  // each array; a different size would shift every field behind it.
  std::vector<int> good, shown, selected;  // empty: the array is absent
  int segmentRemoved = 0, segmentMode = 1;
  int showElectrodes = 1;
  double electrodeSize = 3.0;
  int electrodeMode = 2;
  // The first four follow the order of sensorScale (steps, then positive and negative threshold);
  // the last two are the low and high end of the range.
  double eegRange[6] = {-1.0, 1.0, 1.0, -1.0, 0.0, 100.0};
  INT64 selectFirst = 1, selectLast = 1;
  int show3D[2] = {1, 1};
  double sizeScale3D = 2.0;
  int markLineType = 1, showMarkLines = 1;
  INT64 markLineOffset = 10;
  int late[8] = {0, 1, 1, 0, 0, 0, 0, 1};  // mark-line parameter ... fast-draw flag
};

// Writes the whole archive in the order the dataset reads it. The version argument changes just
// the number in the header: the body keeps the current layout whatever date is given, which lets a
// test offer a complete archive under a refused version.
Bytes datasetRecord(const Fields& f, int version = 20220918) {
  Bytes b;
  b.str("MEGDATASETQV").i32(version);
  b.i32(f.trials).i32(f.current).i32(f.recorded).i32(f.virtualTrials).str(f.docTitle).str(f.session);
  // The path count takes eight bytes while the counts before it take four. It is written from the
  // vector and is independent of f.trials, so a record can hold more or fewer paths than trials.
  b.i32(f.datasetFlag).str(f.trialFolder).i64(static_cast<int64_t>(f.paths.size()));
  for (const auto& p : f.paths) b.str(p);
  b.i32(f.hasSlots);
  b.append(headLocation());
  // Eight marker lists stand here and a ninth follows the segment settings further down. The
  // damaged-record test counts these eight to find its offsets, so a change here must be made
  // there too.
  for (int i = 0; i < 8; ++i) b.append(markerList());
  // The two counts take 16 bytes together and come before both filter settings, not one before
  // each.
  b.i64(f.filterCount1).i64(f.filterCount2).append(filterSetting()).append(filterSetting());
  b.append(recordInfo());
  for (int v : f.show) b.i32(v);
  for (double v : f.zoom) b.f64(v);
  b.f64(f.timeScale).i32(f.sensorSize2D).f64(f.coilSize3D);
  for (double v : f.sensorScale) b.f64(v);
  b.i32(f.sensor3DStyle).f64(f.directionMarks[0]).f64(f.directionMarks[1]);
  b.f64(f.measureRange[0]).f64(f.measureRange[1]).i32(f.contourGrid).i32(f.showFlag3);
  b.str(f.otherInfo);
  b.i32(f.showROI).u32(f.roiColor).u32(f.roiColor3D).i32(f.roiShape);
  for (double v : f.roi) b.f64(v);
  b.i32(f.channelCount);
  // Each array is preceded by 1 or 0 for present or absent. With good = {0, 1, 0} the record gets
  // 1, 0, 1, 0; an empty vector adds a single 0 and no values.
  for (const auto* values : {&f.good, &f.shown, &f.selected}) {
    b.i32(values->empty() ? 0 : 1);
    for (int v : *values) b.i32(v);
  }
  // From the channel count to the end, two tests rebuild this part by hand to find where the count
  // stands. A field added or moved below that point must be repeated in both tails, or their
  // offsets go wrong.
  b.i32(f.segmentRemoved).i32(f.segmentMode).append(markerList());
  b.append(fiducials()).append(fiducials());
  b.i32(f.showElectrodes).f64(f.electrodeSize).i32(f.electrodeMode);
  for (double v : f.eegRange) b.f64(v);
  b.append(waveResults());
  b.i64(f.selectFirst).i64(f.selectLast).i32(f.show3D[0]).i32(f.show3D[1]).f64(f.sizeScale3D);
  b.i32(f.markLineType).i32(f.showMarkLines).i64(f.markLineOffset);
  for (int v : f.late) b.i32(v);
  return b;
}

// Every field of its own value, so that two fields read in each other's place show.
Fields distinctFields() {
  Fields f;
  // Zero trials and no slots keep trial files out of the round trip: the load is expected to give
  // no message although the paths are plain sample strings. The current index 7 also comes back as
  // stored, although no such trial exists.
  f.trials = 0;
  f.current = 7;
  f.recorded = 3;
  f.virtualTrials = 4;
  f.docTitle = "Doc";
  f.session = "Session";
  f.datasetFlag = 5;
  f.trialFolder = "/data/ds/";
  f.paths = {"/data/ds/a.trl", "/data/ds/b.trl"};
  f.hasSlots = 0;
  f.filterCount1 = 11;
  f.filterCount2 = 12;
  for (int i = 0; i < 6; ++i) f.show[i] = 20 + i;
  // The runs are spaced so that they do not meet: zoom covers 30.5 to 40.5 and the time scale
  // follows at 41.5. The halves also show a double that went through an integer.
  for (int i = 0; i < 11; ++i) f.zoom[i] = 30.5 + i;
  f.timeScale = 41.5;
  f.sensorSize2D = 42;
  f.coilSize3D = 43.5;
  for (int i = 0; i < 4; ++i) f.sensorScale[i] = 44.5 + i;
  f.sensor3DStyle = 48;
  f.directionMarks[0] = 49.5;
  f.directionMarks[1] = 50.5;
  f.measureRange[0] = 51.5;
  f.measureRange[1] = 52.5;
  f.contourGrid = 768;
  f.showFlag3 = 53;
  f.otherInfo = "Further info";
  f.showROI = 54;
  f.roiColor = 0x00112233;
  f.roiColor3D = 0x44556677;
  f.roiShape = 1;
  for (int i = 0; i < 9; ++i) f.roi[i] = 60.5 + i;
  f.channelCount = 3;
  f.good = {0, 1, 0};
  // An absent array between two present ones: a reader that took the presence marks in the wrong
  // order, or read values for an absent array, would be out of step for the third array and all
  // fields after it.
  f.shown = {};
  f.selected = {1, 1, 0};
  f.segmentRemoved = 70;
  f.segmentMode = 71;
  f.showElectrodes = 72;
  f.electrodeSize = 73.5;
  f.electrodeMode = 74;
  for (int i = 0; i < 6; ++i) f.eegRange[i] = 75.5 + i;
  f.selectFirst = 81;
  f.selectLast = 82;
  f.show3D[0] = 83;
  f.show3D[1] = 84;
  f.sizeScale3D = 85.5;
  f.markLineType = 6;
  f.showMarkLines = 86;
  f.markLineOffset = 87;
  // Gives 88 to 95. The last of them ends the record, so a reader that stops one field early
  // leaves four bytes unread.
  for (int i = 0; i < 8; ++i) f.late[i] = 88 + i;
  return f;
}

// The dataset's state that the fields above stand for.
void expectFields(const CMEGDataqv& d, const Fields& f) {
  // Used after a load and also to show that a refused load changed nothing. An ASSERT in this
  // helper leaves the helper but not the calling test, so the test goes on with whatever follows
  // the call.
  const CDatasetDisplay& s = d.getDisplaySettings();
  const CDewarRegion& r = d.getDewarRegion();
  EXPECT_EQ(d.getTotalTrial(), f.trials);
  EXPECT_EQ(d.getCurrentTrialIndx(), f.current);
  EXPECT_EQ(d.getTrialStore().recordedCount, f.recorded);
  EXPECT_EQ(d.getTrialStore().virtualCount, f.virtualTrials);
  EXPECT_EQ(d.getDatasetFiles().documentTitle, CString(f.docTitle.c_str()));
  EXPECT_EQ(d.getSessionName(), CString(f.session.c_str()));
  EXPECT_EQ(d.getDatasetFiles().datasetFlag, f.datasetFlag);
  EXPECT_EQ(d.getDatasetFiles().trialFolder, CString(f.trialFolder.c_str()));
  // Must stop here on a wrong size, because the loop below indexes the dataset's paths by the
  // expected count.
  ASSERT_EQ(d.getTrialStore().paths.GetSize(), static_cast<INT_PTR>(f.paths.size()));
  for (size_t i = 0; i < f.paths.size(); ++i) EXPECT_EQ(d.getTrialStore().paths[i], CString(f.paths[i].c_str()));
  // Slots exist only when the record says so and there is at least one trial; a slot mark beside a
  // trial count of 0 makes none.
  EXPECT_EQ(d.getTrialStore().slots.exist(), f.hasSlots != 0 && f.trials > 0);
  EXPECT_EQ(d.getFilterSettings().settingInstalls, f.filterCount1);
  EXPECT_EQ(d.getFilterSettings().secondSettingInstalls, f.filterCount2);
  // Gathers members of different groups into the stored order, so that one loop can compare them
  // and name the failing position. The setter has the same table with pointers; the two must list
  // the members in the same order.
  const int show[6] = {s.waves.showVirtualChannels, s.sensors.showActiveSensors,   s.sensors.overlap2D,
                       s.sensors.showSensors,       s.kept.afterSensorSwitches[0], s.kept.afterSensorSwitches[1]};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(show[i], f.show[i]) << "display flag " << i;
  for (int i = 0; i < 11; ++i) EXPECT_EQ(s.waves.zoom[i], f.zoom[i]) << "zoom " << i;
  EXPECT_EQ(s.waves.timeScaleX, f.timeScale);
  EXPECT_EQ(s.sensors.size2D, f.sensorSize2D);
  EXPECT_EQ(s.sensors.coilSize3D, f.coilSize3D);
  EXPECT_EQ(s.sensors.colours2D.stepNegative, f.sensorScale[0]);
  EXPECT_EQ(s.sensors.colours2D.stepPositive, f.sensorScale[1]);
  EXPECT_EQ(s.sensors.colours2D.thresholdPositive, f.sensorScale[2]);
  EXPECT_EQ(s.sensors.colours2D.thresholdNegative, f.sensorScale[3]);
  EXPECT_EQ(s.sensors.style3D, f.sensor3DStyle);
  EXPECT_EQ(s.sensors.directionMarkSizes3D[0], f.directionMarks[0]);
  EXPECT_EQ(s.sensors.directionMarkSizes3D[1], f.directionMarks[1]);
  EXPECT_EQ(s.maps.measureColourLow, f.measureRange[0]);
  EXPECT_EQ(s.maps.measureColourHigh, f.measureRange[1]);
  EXPECT_EQ(s.maps.contourGridSize, f.contourGrid);
  EXPECT_EQ(s.kept.afterGridSize, f.showFlag3);
  EXPECT_EQ(d.getMEGOtherInfo(), CString(f.otherInfo.c_str()));
  EXPECT_EQ(r.shown, f.showROI);
  EXPECT_EQ(static_cast<uint32_t>(r.colour), f.roiColor);
  EXPECT_EQ(static_cast<uint32_t>(r.colour3D), f.roiColor3D);
  EXPECT_EQ(r.shape, f.roiShape);
  const double roi[9] = {r.minX, r.maxX, r.minY, r.maxY, r.minZ, r.maxZ, r.sizeX, r.sizeY, r.sizeZ};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(roi[i], f.roi[i]) << "region value " << i;
  EXPECT_EQ(d.getChannelFlags().count(), f.channelCount);
  // Pairs each array of the dataset with the expected vector. The dataset's side is a plain
  // pointer, null when the array is absent.
  const std::pair<const int*, const std::vector<int>*> arrays[] = {
      {d.getChannelFlags().values(CChannelFlags::good), &f.good},
      {d.getChannelFlags().values(CChannelFlags::shown), &f.shown},
      {d.getChannelFlags().values(CChannelFlags::selected), &f.selected}};
  for (const auto& [values, want] : arrays) {
    // Null has to go with an empty vector. Once this holds, the loop below cannot read through a
    // null pointer: for an absent array it makes no pass at all.
    ASSERT_EQ(values != nullptr, !want->empty());
    for (size_t i = 0; i < want->size(); ++i) EXPECT_EQ(values[i], (*want)[i]);
  }
  EXPECT_EQ(d.getProcessingState().segmentsRemoved, f.segmentRemoved);
  EXPECT_EQ(d.getProcessingState().removalMode, f.segmentMode);
  EXPECT_EQ(s.electrodes.showElectrodes, f.showElectrodes);
  EXPECT_EQ(s.electrodes.size, f.electrodeSize);
  EXPECT_EQ(s.electrodes.drawMode, f.electrodeMode);
  const double eeg[6] = {s.electrodes.colours2D.stepNegative,
                         s.electrodes.colours2D.stepPositive,
                         s.electrodes.colours2D.thresholdPositive,
                         s.electrodes.colours2D.thresholdNegative,
                         s.electrodes.rangeLow,
                         s.electrodes.rangeHigh};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(eeg[i], f.eegRange[i]) << "EEG value " << i;
  EXPECT_EQ(d.getProcessingState().selectFirst, f.selectFirst);
  EXPECT_EQ(d.getProcessingState().selectLast, f.selectLast);
  EXPECT_EQ(s.kept.view3D[0], f.show3D[0]);
  EXPECT_EQ(s.kept.view3D[1], f.show3D[1]);
  EXPECT_EQ(s.maps.sizeScale3D, f.sizeScale3D);
  EXPECT_EQ(s.waves.markLineType, f.markLineType);
  EXPECT_EQ(s.waves.showMarkLines, f.showMarkLines);
  EXPECT_EQ(s.waves.markLineOffset, f.markLineOffset);
  const int late[8] = {s.waves.markLineParam,         s.electrodes.showSeegProbes, s.electrodes.seegFlag,
                       s.electrodes.showSeegContacts, s.electrodes.seegValues[0],  s.electrodes.seegValues[1],
                       s.waves.goodChannelsOnly,      s.waves.rebuildFastDraw};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(late[i], f.late[i]) << "late setting " << i;
}

// Gives the dataset the fields through its operations (nested objects stay new).
void setFields(CMEGDataqv& d, const Fields& f) {
  // Display settings and region are edited as copies and reach the dataset in the last two calls.
  // A display change made directly on the dataset in between would be overwritten there.
  CDatasetDisplay s = d.getDisplaySettings();
  CDewarRegion r = d.getDewarRegion();
  // Makes the trial count without slots, and f.hasSlots is not looked at. Fields with hasSlots = 1
  // and trials above 0 would therefore fail the slot check in expectFields after this setter.
  d.setTrialSlots(f.trials, false);
  d.setCurrentTrialIndx(f.current);
  d.setTrialRecordVirtual(f.recorded, f.virtualTrials);
  datasettest::changeFiles(d, [&](CDatasetFiles& files) {
    files.documentTitle = f.docTitle.c_str();
    files.sessionName = f.session.c_str();
    files.datasetFlag = f.datasetFlag;
    files.trialFolder = f.trialFolder.c_str();
  });
  CStringArray paths;
  for (const auto& p : f.paths) paths.Add(CString(p.c_str()));
  d.setTrialFilePaths(paths);
  // Starts from the dataset's present filters, so the two nested filter settings stay as they are
  // and just the counts change.
  CDatasetFilters filters = d.getFilterSettings();
  filters.settingInstalls = f.filterCount1;
  filters.secondSettingInstalls = f.filterCount2;
  d.setFilterSettings(filters);
  int* show[6] = {&s.waves.showVirtualChannels, &s.sensors.showActiveSensors,   &s.sensors.overlap2D,
                  &s.sensors.showSensors,       &s.kept.afterSensorSwitches[0], &s.kept.afterSensorSwitches[1]};
  for (int i = 0; i < 6; ++i) *show[i] = f.show[i];
  for (int i = 0; i < 11; ++i) s.waves.zoom[i] = f.zoom[i];
  s.waves.timeScaleX = f.timeScale;
  s.sensors.size2D = f.sensorSize2D;
  s.sensors.coilSize3D = f.coilSize3D;
  s.sensors.colours2D.stepNegative = f.sensorScale[0];
  s.sensors.colours2D.stepPositive = f.sensorScale[1];
  s.sensors.colours2D.thresholdPositive = f.sensorScale[2];
  s.sensors.colours2D.thresholdNegative = f.sensorScale[3];
  s.sensors.style3D = f.sensor3DStyle;
  s.sensors.directionMarkSizes3D[0] = f.directionMarks[0];
  s.sensors.directionMarkSizes3D[1] = f.directionMarks[1];
  s.maps.measureColourLow = f.measureRange[0];
  s.maps.measureColourHigh = f.measureRange[1];
  s.maps.contourGridSize = f.contourGrid;
  s.kept.afterGridSize = f.showFlag3;
  d.setMEGOtherInfo(f.otherInfo.c_str());
  r.shown = f.showROI;
  r.colour = f.roiColor;
  r.colour3D = f.roiColor3D;
  r.shape = f.roiShape;
  double* roi[9] = {&r.minX, &r.maxX, &r.minY, &r.maxY, &r.minZ, &r.maxZ, &r.sizeX, &r.sizeY, &r.sizeZ};
  for (int i = 0; i < 9; ++i) *roi[i] = f.roi[i];
  // An absent array is passed as null. The data() of an empty vector need not be null, so it
  // cannot be handed on directly.
  auto arrayOf = [](const std::vector<int>& values) { return values.empty() ? nullptr : values.data(); };
  // The last array has no counterpart in Fields and no place in the stored record, so it is given
  // as absent.
  d.setChannelFlags(f.channelCount, arrayOf(f.good), arrayOf(f.shown), arrayOf(f.selected), nullptr);
  datasettest::changeProcessing(d, [&](CDatasetProcessing& p) {
    p.segmentsRemoved = f.segmentRemoved;
    p.removalMode = f.segmentMode;
  });
  s.electrodes.showElectrodes = f.showElectrodes;
  s.electrodes.size = f.electrodeSize;
  s.electrodes.drawMode = f.electrodeMode;
  double* eeg[6] = {&s.electrodes.colours2D.stepNegative,
                    &s.electrodes.colours2D.stepPositive,
                    &s.electrodes.colours2D.thresholdPositive,
                    &s.electrodes.colours2D.thresholdNegative,
                    &s.electrodes.rangeLow,
                    &s.electrodes.rangeHigh};
  for (int i = 0; i < 6; ++i) *eeg[i] = f.eegRange[i];
  datasettest::storeSelection(d, f.selectFirst, f.selectLast);
  s.kept.view3D[0] = f.show3D[0];
  s.kept.view3D[1] = f.show3D[1];
  s.maps.sizeScale3D = f.sizeScale3D;
  s.waves.markLineType = f.markLineType;
  s.waves.showMarkLines = f.showMarkLines;
  s.waves.markLineOffset = f.markLineOffset;
  int* late[8] = {&s.waves.markLineParam,         &s.electrodes.showSeegProbes, &s.electrodes.seegFlag,
                  &s.electrodes.showSeegContacts, &s.electrodes.seegValues[0],  &s.electrodes.seegValues[1],
                  &s.waves.goodChannelsOnly,      &s.waves.rebuildFastDraw};
  for (int i = 0; i < 8; ++i) *late[i] = f.late[i];
  d.setDisplaySettings(s);
  d.setDewarRegion(r);
}

// Returns the dataset's own result, 1 for read and 0 for refused. An archive that ends too soon
// gives no result but an exception. Through left a test can check that the whole record was
// consumed.
int load(CMEGDataqv& d, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes, [&](CArchive& ar) { return d.serializeqv(ar); }, left);
}
// Stores to memory, which is enough for comparing bytes; tests that need the dataset to know its
// own file use storeToFile.
std::vector<BYTE> store(CMEGDataqv& d, int* result = nullptr) {
  return storeWith([&](CArchive& ar) { return d.serializeqv(ar); }, result);
}

// ---- The current layout, both ways ----------------------------------------------------------

TEST(MEGDatasetArchive, ANewDatasetIsStoredAsTheHandBuiltDefaults) {
  // Takes the message boxes from here on, so the test can demand that there were none and is not
  // held up by one.
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  int result = 0;
  // The fixture is built without the dataset's writer, so this pins the order, width and default
  // of every field. A changed default in the dataset has to be changed in Fields as well.
  EXPECT_EQ(store(d, &result), datasetRecord(Fields()).b);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGDatasetArchive, DefaultsLoadIntoADatasetThatHeldOtherValues) {
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  // Fills the dataset first, because in a new one a field the load skipped would already hold the
  // default and the gap would not show. It also proves that absent flag arrays replace present
  // ones.
  setFields(d, distinctFields());
  // Starts at 1, so that the 0 expected below must have come from the load.
  ULONGLONG left = 1;
  ASSERT_EQ(load(d, datasetRecord(Fields()).b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  expectFields(d, Fields());
}

TEST(MEGDatasetArchive, DistinctValuesBothWays) {
  testsupport::MessageBoxRecorder boxes;
  const Bytes fixture = datasetRecord(distinctFields());
  CMEGDataqv loaded;
  ULONGLONG left = 1;
  ASSERT_EQ(load(loaded, fixture.b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  // Checks the members one by one. Storing the dataset again would not be enough alone: a reader
  // and a writer that swap the same two fields would still give back the same bytes.
  expectFields(loaded, distinctFields());
  EXPECT_NE(loaded.getChannelFlags().values(CChannelFlags::acquisition),
            nullptr);  // made beside the stored flags, all 0
  for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.getChannelFlags().values(CChannelFlags::acquisition)[i], 0);
  int again = 0;
  EXPECT_EQ(store(loaded, &again), fixture.b);  // and stored as read
  EXPECT_EQ(again, 1);

  // Now the writer without the reader: the values come in through the dataset's operations, so
  // nothing the load did can hide a field that is stored wrongly.
  CMEGDataqv built;
  setFields(built, distinctFields());
  int result = 0;
  EXPECT_EQ(store(built, &result), fixture.b);
  EXPECT_EQ(result, 1);
}

// With slots marked present the load makes one empty slot for each trial and then tries to open
// the current one. Neither path exists, so both slots must stay null while the trial count stays
// 2.
TEST(MEGDatasetArchive, SlotsAreMadeEmptyForTheStoredTrialCount) {
  testsupport::MessageBoxRecorder boxes;
  Fields f;
  f.trials = 2;
  f.current = 0;
  f.hasSlots = 1;
  f.paths = {"/nowhere/a.trl", "/nowhere/b.trl"};
  CMEGDataqv d;
  // The trial step fails (no such file), which the load reports but survives.
  ASSERT_EQ(load(d, datasetRecord(f).b), 1);
  ASSERT_TRUE(d.getTrialStore().slots.exist());
  EXPECT_EQ(d.getMDTrial(0), nullptr);
  EXPECT_EQ(d.getMDTrial(1), nullptr);
  EXPECT_EQ(d.getTotalTrial(), 2);
  ASSERT_GE(boxes.count(), 2u);
  // The two last messages are compared, since others may come before them. The count was checked
  // above: with fewer than two messages the unsigned subtraction would wrap round.
  EXPECT_EQ(boxes.texts()[boxes.count() - 2], CString("Open trial data failed "));
  EXPECT_EQ(boxes.last(), CString("Serial trial error!"));
}

// ---- Refused archives -----------------------------------------------------------------------

TEST(MEGDatasetArchive, WrongTagsAndVersionsAreRefusedUnchanged) {
  // A wrong tag and a wrong version have different messages. The tag is compared with its case, so
  // the lower-case one counts as a foreign file.
  const char* const wrongVersion = "Wrong MEG dataset file format!!?";
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"other tag", Bytes().str("MEGDATASETQX").i32(20220918), kNotDataset},
      {"lower-case tag", Bytes().str("megdatasetqv").i32(20220918), kNotDataset},
      {"unknown version", Bytes().str("MEGDATASETQV").i32(20220919), wrongVersion},
      {"version without reader", Bytes().str("MEGDATASETQV").i32(20090727), wrongVersion},
      // A whole archive under a date next to a stored version.
      {"version between stored versions", datasetRecord(Fields(), 20200728), wrongVersion},
  };
  // Most of these archives end right after the version. A load that went on reading would run into
  // the end and throw, so a result of 0 also shows that it stopped at the header.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    // Values unlike the defaults make it visible if a refused load resets or overwrites any field.
    setFields(d, distinctFields());
    EXPECT_EQ(load(d, c.bytes.b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    expectFields(d, distinctFields());
  }
}

// A nested record that cannot be read ends the load there, with its own single message.
TEST(MEGDatasetArchive, ADamagedNestedRecordStopsTheLoadWithOneMessage) {
  Fields f = distinctFields();
  const Bytes good = datasetRecord(f);
  // Offsets of the nested records in the fixture.
  Bytes prefix;
  // Repeats the front of datasetRecord up to the slot mark, field for field, to learn how long it
  // is. It has to follow any change made there.
  prefix.str("MEGDATASETQV").i32(20220918);
  prefix.i32(f.trials).i32(f.current).i32(f.recorded).i32(f.virtualTrials).str(f.docTitle).str(f.session);
  prefix.i32(f.datasetFlag).str(f.trialFolder).i64(2).str(f.paths[0]).str(f.paths[1]).i32(0);
  const size_t headAt = prefix.b.size();
  // Skips the head record and the first two marker lists, which puts the offset at the start of
  // the third.
  const size_t thirdListAt = headAt + headLocation().size() + 2 * markerList().size();
  // From the third list on there are six lists left of the eight, then 16 bytes for the two 64-bit
  // filter counts, then the first filter setting.
  const size_t secondFilterAt = thirdListAt + 6 * markerList().size() + 16 + filterSetting().size();
  const size_t recordAt = secondFilterAt + filterSetting().size();
  struct Case {
    const char* name;
    size_t at;
    const char* message;
  } cases[] = {
      {"head localisation", headAt, "The opened file is not trial head localization!"},
      {"third marker list", thirdListAt, "It is not Mark/class/trigger file or corrupted!"},
      {"second filter setting", secondFilterAt, "There is an error in opening filter settings!"},
      {"record information", recordAt, "The opened file is not recording information file or corrupted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes damaged = good;
    // Four bytes precede the characters of a tag, and they stay as they are. Only one bit of one
    // character changes, so the record keeps its length and what fails is the comparison of the
    // tag, not the reading of it.
    damaged.b[c.at + 4] ^= 0x01;  // the first character of the nested tag
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    // Both values stand behind all four damaged records in the archive. If the load went on after
    // the failure they would turn into "Further info" and 87.
    d.setMEGOtherInfo("kept");
    datasettest::changeDisplay(d, [](CDatasetDisplay& s) { s.waves.markLineOffset = 1234; });
    // A load that fails inside a nested record is not rolled back: it returns 0, but the dataset
    // keeps what was read up to there, as the session name below shows. This differs from a wrong
    // tag or version, which leaves everything as it was.
    EXPECT_EQ(load(d, damaged.b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // Section 00 was read; nothing after the damaged record.
    EXPECT_EQ(d.getSessionName(), CString("Session"));
    EXPECT_EQ(d.getMEGOtherInfo(), CString("kept"));
    EXPECT_EQ(d.getDisplaySettings().waves.markLineOffset, 1234);
  }
}

TEST(MEGDatasetArchive, CountsBeyondTheFileAreRefusedBeforeAllocating) {
  // The path count of section 00.
  Bytes hugePaths;
  // One trial and an otherwise plain front part, so the path count is the first thing wrong.
  hugePaths.str("MEGDATASETQV").i32(20220918).i32(1).i32(0).i32(0).i32(0).str("").str("").i32(1).str("");
  // Claims 2 to the power 40 paths and delivers one. The load has to weigh the count against what
  // the archive can still hold before it makes room for that many strings.
  hugePaths.i64(int64_t{1} << 40).str("only one");
  Bytes negativeTrials;
  // A negative trial count, with the rest of the section complete, so the refusal comes from the
  // count and not from missing bytes.
  negativeTrials.str("MEGDATASETQV").i32(20220918).i32(-3).i32(0).i32(0).i32(0).str("").str("").i32(1).str("");
  negativeTrials.i64(0).i32(0);
  // The channel count of section 12: everything before it as in a new dataset.
  Bytes beforeFlags;
  {
    // Cut the default fixture after section 11 by rebuilding its front.
    Fields f;
    Bytes b = datasetRecord(f);
    // The part of a default record from the channel count to the end. Just its length is used, to
    // cut the record right before the count.
    Bytes tail;
    tail.i32(0).i32(0).i32(0).i32(0);  // count and three absent arrays
    tail.i32(f.segmentRemoved).i32(f.segmentMode).append(markerList());
    tail.append(fiducials()).append(fiducials());
    tail.i32(1).f64(3.0).i32(2).f64s({-1.0, 1.0, 1.0, -1.0, 0.0, 100.0}).append(waveResults());
    tail.i64(1).i64(1).i32(1).i32(1).f64(2.0).i32(1).i32(1).i64(10);
    for (int v : Fields().late) tail.i32(v);
    // Without this the subtraction below could wrap round, as both sizes are unsigned.
    ASSERT_EQ(b.b.size() > tail.b.size(), true);
    beforeFlags = b.cut(b.b.size() - tail.b.size());
  }
  Bytes hugeChannels = beforeFlags;
  // Claims 1073741824 channels with a present first array, which would need 4 GiB, and then gives
  // two values.
  hugeChannels.i32(1 << 30).i32(1).i32(5).i32(6);
  Bytes negativeChannels = beforeFlags;
  // Here no array is present, and the negative count is refused all the same. A large positive
  // count without arrays is accepted, as the next test shows.
  negativeChannels.i32(-1).i32(0).i32(0).i32(0);
  for (const Bytes* bytes : {&hugePaths, &negativeTrials, &hugeChannels, &negativeChannels}) {
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    EXPECT_EQ(load(d, bytes->b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(kNotDataset));
    // Nothing may have been made on the way to the refusal, neither flags nor trial slots, even
    // though the first archive asks for one trial.
    EXPECT_EQ(d.getChannelFlags().values(CChannelFlags::good), nullptr);
    EXPECT_FALSE(d.getTrialStore().slots.exist());
  }
}

// Section 12 stores a channel count and then the arrays it has: a count with none of them holds
// no flags, and nothing is made for it (a damaged count made cleared arrays of its size).
TEST(MEGDatasetArchive, AChannelCountWithoutStoredFlagsHoldsNone) {
  Fields f;
  Bytes b = datasetRecord(f);
  // The count stands before the three absent flags and the sections that follow them.
  Bytes tail;
  tail.i32(0).i32(0).i32(0).i32(0);
  tail.i32(f.segmentRemoved).i32(f.segmentMode).append(markerList());
  tail.append(fiducials()).append(fiducials());
  tail.i32(1).f64(3.0).i32(2).f64s({-1.0, 1.0, 1.0, -1.0, 0.0, 100.0}).append(waveResults());
  tail.i64(1).i64(1).i32(1).i32(1).f64(2.0).i32(1).i32(1).i64(10);
  for (int v : Fields().late) tail.i32(v);
  // The offset of the channel count: the tail starts with it, so the length of the whole less the
  // length of the tail leads there.
  const size_t at = b.b.size() - tail.b.size();
  // Two counts that would need gigabytes and one ordinary one. Arrays for 300 channels would be
  // small enough to slip under the allocation limit, so for that count the checks on the flags
  // themselves decide.
  for (int32_t count : {1 << 30, INT32_MAX, 300}) {
    SCOPED_TRACE(count);
    // Overwrites the four bytes of the count in place; the record keeps its length and the three
    // absent marks stay behind it. The next pass overwrites them again, so no fresh copy is
    // needed.
    std::memcpy(&b.b[at], &count, 4);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    // Set up after the dataset and right before the load, so that building the fixture and the
    // dataset does not count. The limit of 1 MiB lies far below what the two large counts would
    // ask for.
    testsupport::LargestAllocation largest;
    ASSERT_EQ(load(d, b.b), 1);
    EXPECT_LT(largest.bytes(), size_t{1} << 20);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(d.getChannelFlags().count(), 0);
    // Goes through every kind, including the acquisition flags, which a load makes by itself when
    // other flags are stored. Without stored flags they must be absent too.
    for (int k = 0; k < CChannelFlags::kinds; ++k)
      EXPECT_EQ(d.getChannelFlags().values(static_cast<CChannelFlags::Kind>(k)), nullptr);
  }
}

TEST(MEGDatasetArchive, ATruncatedArchiveThrows) {
  const Bytes fixture = datasetRecord(distinctFields());
  // The first cut keeps 20 bytes: 4 before the tag, 12 characters and 4 of the version, so the
  // header is accepted and the first field is missing. The last cut takes one byte off the final
  // integer.
  for (size_t keep : {size_t{20}, fixture.b.size() / 2, fixture.b.size() - 1}) {
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    // Running out of bytes is an exception and not a result of 0, so callers of the load have two
    // kinds of failure to handle.
    EXPECT_THROW(load(d, fixture.cut(keep).b), CArchiveException) << keep;
  }
}

// ---- Trial files ------------------------------------------------------------------------------

// A trial of one channel with `samples` values base, base + 1, ...
CMDTrialqv* makeTrial(const char* name, double base, int samples = 4) {
  // The caller gets the trial and has to delete it or hand it on.
  auto* t = new CMDTrialqv();
  EXPECT_EQ(t->allocateChannels(1), 1);
  std::vector<double> v;
  for (int i = 0; i < samples; ++i) v.push_back(base + i);
  t->getChannel(0)->addData(samples, v.data());
  t->setTrialName(name);
  return t;
}

// Writes a trial file and returns its path.
CString writeTrialFile(const testsupport::TempDir& dir, const std::string& file, const char* name, double base) {
  // The trial lives just long enough to be written. Afterwards the file is all that is left, so a
  // dataset given the path starts with nothing in memory.
  CMDTrialqv* t = makeTrial(name, base);
  CString path = dir.file(file);
  EXPECT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
  delete t;
  return path;
}

// Reads the name from the file into a trial of its own, independent of what a dataset holds in
// memory. An unreadable file gives a text that is no trial's name, so the comparison in the test
// fails with a readable value.
CString trialNameIn(const CString& path) {
  CMDTrialqv t;
  CString p = path;
  if (!t.openTrialData(p, nullptr, CString())) return CString("<unreadable>");
  return t.getTrialName();
}

// A dataset of three trials with files in dir; trial `loaded` is in memory and current.
void makeDatasetWithTrialFiles(CMEGDataqv& d, const testsupport::TempDir& dir, int loaded) {
  // Trial i has the values 10i to 10i + 3 and the name "T" with its number. With loaded = -1
  // nothing is in memory and trial 0 is current.
  const char* names[] = {"T0", "T1", "T2"};
  d.setTrialSlots(3, true);
  for (int i = 0; i < 3; ++i)
    datasettest::addTrialPath(d, writeTrialFile(dir, "t" + std::to_string(i) + ".trl", names[i], 10.0 * i));
  // The folder is stored with its closing slash.
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  // Matches the four samples that makeTrial puts into each channel by default.
  d.getMEGRecordInfoqv()->samplesPerTrial = 4;
  if (loaded >= 0) {
    CMDTrialqv* t = new CMDTrialqv();
    CString path = d.getTrialStore().paths[loaded];
    EXPECT_EQ(t->openTrialData(path, nullptr, CString()), 1);
    // Renamed after reading, so memory and file differ from now on. Whether a save wrote this
    // trial can then be told from the name in its file.
    t->setTrialName("Changed in memory");
    // The trial is handed to the dataset here and is not deleted by this function.
    d.setLoadedTrial(loaded, t);
  }
  d.setCurrentTrialIndx(loaded >= 0 ? loaded : 0);
}

// A real file instead of memory: the dataset takes its own path from the archive's file, and the
// trial files are read and written as part of the same call.
int storeToFile(CMEGDataqv& d, const CString& path) {
  CFile file(path, CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  const int result = d.serializeqv(ar);
  // Closing writes out what the archive still buffers, while the file below it is open.
  ar.Close();
  return result;
}

int loadFromFile(CMEGDataqv& d, const CString& path) {
  CFile file(path, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  return d.serializeqv(ar);
}

TEST(MEGDatasetTrialFiles, SavingWritesTheLoadedTrialAndLoadingOpensOnlyTheCurrentOne) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  makeDatasetWithTrialFiles(d, dir, 1);
  // Trials 0 and 2 are not in memory, so a save has nothing to write for them; their files must
  // stay the same to the byte.
  const auto before0 = testsupport::readFileBytes(dir.path() + "/t0.trl");
  const auto before2 = testsupport::readFileBytes(dir.path() + "/t2.trl");
  const CString archive = dir.file("set.meds");
  ASSERT_EQ(storeToFile(d, archive), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.getDatasetFiles().datasetFilePath, archive);
  // Only the loaded trial went to its file; it stays loaded.
  EXPECT_EQ(trialNameIn(d.getTrialStore().paths[1]), CString("Changed in memory"));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/t0.trl"), before0);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/t2.trl"), before2);
  // Saving does not unload the trial, so work on it can go on.
  EXPECT_NE(d.getMDTrial(1), nullptr);

  CMEGDataqv back;
  ASSERT_EQ(loadFromFile(back, archive), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(back.getTotalTrial(), 3);
  EXPECT_EQ(back.getCurrentTrialIndx(), 1);
  ASSERT_TRUE(back.getTrialStore().slots.exist());
  // The load makes all three slots but fills just the current one. Code that uses another trial
  // must expect a null slot until that trial is opened.
  EXPECT_EQ(back.getMDTrial(0), nullptr);
  EXPECT_EQ(back.getMDTrial(2), nullptr);
  ASSERT_NE(back.getMDTrial(1), nullptr);
  EXPECT_EQ(back.getMDTrial(1)->getTrialName(), CString("Changed in memory"));
  EXPECT_EQ(back.getMDTrial(1)->getChannel(0)->getTotalSample(), 4);
  ASSERT_EQ(back.getTrialStore().paths.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back.getTrialStore().paths[i], d.getTrialStore().paths[i]);
  EXPECT_EQ(back.getDatasetFiles().datasetFilePath, archive);
}

// The trial read with the dataset archive gets back the frequency data of the Fourier results
// its file keeps (the file does not keep the frequency data themselves).
TEST(MEGDatasetTrialFiles, TheCurrentTrialReadWithTheDatasetHasItsFourierDataBack) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  makeDatasetWithTrialFiles(d, dir, 1);
  // The rebuilt frequency data carry this rate. It is stored with the dataset, so the value
  // checked after the load has passed through the archive.
  d.getMEGRecordInfoqv()->sampleRate = 1000.0;
  CMDTrialqv* loaded = d.getMDTrial(1);
  ASSERT_NE(loaded, nullptr);
  CWaveAnalyzDataxFrqqv* record = loaded->getChannel(0)->getWaveAnalyzeResult(1, 0)->getFrqAnalyData(1);
  // Three values are what the non-negative frequencies of four samples need: 4 / 2 + 1 = 3.
  ASSERT_EQ(record->checkInit(3), 1);
  for (int k = 0; k < 3; ++k) {
    // Gives the real parts 4, 3, 2 and the imaginary parts 0, 2, 0. The first and the last bin are
    // real, as they are in the transform of a real signal.
    record->real[k] = 4.0 - k;
    record->imag[k] = k == 1 ? 2.0 : 0.0;
  }
  const CString archive = dir.file("set.meds");
  ASSERT_EQ(storeToFile(d, archive), 1);
  CMEGDataqv back;
  ASSERT_EQ(loadFromFile(back, archive), 1);
  CMDTrialqv* read = back.getMDTrial(1);
  ASSERT_NE(read, nullptr);
  auto* head = static_cast<CFreqDataTrialqv*>(read->getFreqDataTrial(0, false));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_size, 4);
  EXPECT_EQ(head->m_sampleRate, 1000.0);
  auto* f = static_cast<CFreqDataChnlqv*>(read->getChannel(0)->getFreqChnl(false, 0));
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->m_nFreq, 4);
  // The three stored bins become a full spectrum of four. Bin 3 mirrors bin 1 as its conjugate,
  // index 4 - 3 = 1, so 3 + 2i comes back as 3 - 2i; bins 0 and 2 have no partner and are taken
  // over.
  const double real[] = {4, 3, 2, 3}, imag[] = {0, 2, 0, -2};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f->m_real[k], real[k]) << k;
    EXPECT_EQ(f->m_imag[k], imag[k]) << k;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGDatasetTrialFiles, ADatasetWhoseTrialsWereNeverOpenedWritesNoTrialFile) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  // Nothing is in memory, but the paths are there. The save must leave the files alone and not
  // replace them with empty trials.
  makeDatasetWithTrialFiles(d, dir, -1);
  std::vector<std::vector<unsigned char>> before;
  for (int i = 0; i < 3; ++i) before.push_back(testsupport::readFileBytes(dir.path() + "/t" + std::to_string(i) + ".trl"));
  ASSERT_EQ(storeToFile(d, dir.file("set.meds")), 1);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/t" + std::to_string(i) + ".trl"), before[i]);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGDatasetTrialFiles, TheStoredCurrentIndexIsClampedOnLoad) {
  // With three trials a stored 7 becomes 2 and -4 becomes 0, both without a message. With two
  // paths for three trials the trial count is cut to 2 with one warning, and the stored 2 then
  // becomes 1.
  struct Case {
    int stored;
    int paths;  // how many of the three paths are stored
    int current;
    size_t warnings;
  } cases[] = {{7, 3, 2, 0}, {-4, 3, 0, 0}, {2, 2, 1, 1}, {1, 3, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    testsupport::TempDir dir;
    CMEGDataqv d;
    makeDatasetWithTrialFiles(d, dir, -1);
    // The index is accepted here even outside the trials and is stored as it is; it is the load
    // that brings it into range.
    d.setCurrentTrialIndx(c.stored);
    // Takes paths off the end, so the remaining ones still belong to the trials of the same
    // number.
    while (d.getTrialStore().paths.GetSize() > c.paths)
      datasettest::removeTrialPath(d, d.getTrialStore().paths.GetSize() - 1);
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(storeToFile(d, dir.file("set.meds")), 1);
    CMEGDataqv back;
    ASSERT_EQ(loadFromFile(back, dir.file("set.meds")), 1);
    EXPECT_EQ(back.getCurrentTrialIndx(), c.current);
    ASSERT_NE(back.getMDTrial(c.current), nullptr);
    // The name shows that the trial opened is the one at the corrected index and not at the stored
    // one.
    EXPECT_EQ(back.getMDTrial(c.current)->getTrialName(), CString(("T" + std::to_string(c.current)).c_str()));
    ASSERT_EQ(boxes.count(), c.warnings);
    if (c.warnings) {
      EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
    }
  }
}

TEST(MEGDatasetTrialFiles, TrialStepFailuresAreReportedButTheLoadCounts) {
  testsupport::TempDir dir;
  // A load whose trial step fails still returns 1: the dataset itself was read, so the caller
  // learns of the missing trial through the messages and the null slot, not through the result.
  struct Case {
    const char* name;
    bool removePaths;
    bool removeFile;
    std::vector<const char*> messages;
  } cases[] = {
      // The trial count is cut to the paths stored: none.
      {"no paths", true, false, {"No trial path for opening trial!"}},
      {"missing file", false, true, {"Open trial data failed ", "Serial trial error!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv d;
    makeDatasetWithTrialFiles(d, dir, -1);
    if (c.removePaths) datasettest::clearTrialPaths(d);
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(storeToFile(d, dir.file("set.meds")), 1);
    // Removed after the save, and it is the file of trial 0, the current one. The loss of another
    // trial's file would not show here, as the load opens just the current trial.
    if (c.removeFile) CFile::Remove(d.getTrialStore().paths[0]);
    // Drops what the save reported, so that the messages below belong to the load.
    boxes.clear();
    CMEGDataqv back;
    EXPECT_EQ(loadFromFile(back, dir.file("set.meds")), 1);
    ASSERT_GE(boxes.count(), c.messages.size());
    // The trial file layer may ask about the missing file first.
    for (size_t i = 0; i < c.messages.size(); ++i)
      EXPECT_EQ(boxes.texts()[boxes.count() - c.messages.size() + i], CString(c.messages[i]));
    EXPECT_EQ(back.getMDTrial(0), nullptr);
  }
}

TEST(MEGDatasetTrialFiles, ASaveThatCannotWriteALoadedTrialFails) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    bool dropPaths;
    const char* message;
  } cases[] = {
      {"trial without a path", true, "File path and trial error!"},
      {"trial file that cannot be made", false, "Save trial data error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv d;
    makeDatasetWithTrialFiles(d, dir, 1);
    // Trial 1 is in memory but has no path left, so the save has no place to put it.
    if (c.dropPaths) {
      datasettest::clearTrialPaths(d);
    } else {
      // The stored folder is not there, and where the file would go beside the dataset a
      // folder of that name is in the way.
      datasettest::setTrialPath(d, 1, dir.file("missing-folder/gone.trl"));
      std::filesystem::create_directory(dir.path() + "/gone.trl");
    }
    const auto before1 = testsupport::readFileBytes(dir.path() + "/t1.trl");
    // Any question asked on the way is answered with No, so the save cannot be rescued by agreeing
    // to another place.
    testsupport::MessageBoxRecorder boxes(IDNO);
    // Unlike a load, a save counts as failed when its trial step fails: data that exist in memory
    // would otherwise be lost unnoticed.
    EXPECT_EQ(storeToFile(d, dir.file("set.meds")), 0);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    ASSERT_NE(d.getMDTrial(1), nullptr);  // still in memory
    EXPECT_EQ(d.getMDTrial(1)->getTrialName(), CString("Changed in memory"));
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/t1.trl"), before1);
    // The name is taken by a folder, so this asks for a regular file and not just for existence.
    EXPECT_FALSE(std::filesystem::is_regular_file(dir.path() + "/gone.trl"));
  }
}

// ---- Adding and taking out trials -------------------------------------------------------------

TEST(MEGDatasetTrialFiles, AddingATrialFileFromTheTrialFolderAsksNoFolderQuestion) {
  testsupport::TempDir dir;
  CMEGDataqv d;
  makeDatasetWithTrialFiles(d, dir, -1);
  const CString extra = writeTrialFile(dir, "extra.trl", "Extra", 5.0);
  testsupport::FileDialogScript files;
  files.choose(extra);
  testsupport::MessageBoxRecorder boxes;
  // One answer is enough, because the chosen file already lies in the trial folder and the second
  // question is left out.
  boxes.answer(IDYES);  // virtual
  EXPECT_EQ(d.addNewTrial2Dataset(), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Add the Trial as Virtual (e.g. averaged)?"));
  EXPECT_EQ(d.getTotalTrial(), 4);
  // The added trial goes to the end and becomes current, and it stays in memory.
  EXPECT_EQ(d.getCurrentTrialIndx(), 3);
  ASSERT_EQ(d.getTrialStore().paths.GetSize(), 4);
  EXPECT_EQ(d.getTrialStore().paths[3], extra);
  ASSERT_NE(d.getMDTrial(3), nullptr);
  EXPECT_EQ(d.getMDTrial(3)->getTrialName(), CString("Extra"));
  EXPECT_EQ(d.getMDTrial(3)->isVirtualTrial(), 1);
  ASSERT_EQ(files.requests().size(), 1u);
}

TEST(MEGDatasetTrialFiles, AddingATrialFileFromElsewhereCanCopyItIntoTheTrialFolder) {
  testsupport::TempDir dir;
  testsupport::TempDir other;
  CMEGDataqv d;
  makeDatasetWithTrialFiles(d, dir, -1);
  const CString outside = writeTrialFile(other, "outside.trl", "Outside", 5.0);
  testsupport::FileDialogScript files;
  files.choose(outside);
  testsupport::MessageBoxRecorder boxes;
  // The answers are used in the order of the questions: first virtual or not, then the folder.
  boxes.answer(IDNO);   // not virtual
  boxes.answer(IDYES);  // copy into the trial folder
  EXPECT_EQ(d.addNewTrial2Dataset(), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Add to the same fold with the dataset file?"));
  // The dataset refers to the copy in its own folder, not to the file that was chosen.
  EXPECT_EQ(d.getTrialStore().paths[3], dir.file("outside.trl"));
  EXPECT_EQ(trialNameIn(dir.file("outside.trl")), CString("Outside"));
  EXPECT_EQ(d.getMDTrial(3)->isVirtualTrial(), 0);
}

TEST(MEGDatasetTrialFiles, CancellingOrAnUnreadableFileAddsNothing) {
  testsupport::TempDir dir;
  CMEGDataqv d;
  makeDatasetWithTrialFiles(d, dir, -1);
  const CString junk = dir.file("junk.trl");
  testsupport::writeFileBytes(dir.path() + "/junk.trl", {1, 2, 3});
  testsupport::FileDialogScript files;
  // The script is used up one entry per dialog: the first call is cancelled, the second gets the
  // unreadable file.
  files.cancel();
  files.choose(junk);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(d.addNewTrial2Dataset(), 0);
  // Cancelling is no error and stays silent, though the result is 0 as for a failure.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.addNewTrial2Dataset(), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial data failed "));
  EXPECT_EQ(d.getTotalTrial(), 3);
  EXPECT_EQ(d.getTrialStore().paths.GetSize(), 3);
}

TEST(MEGDatasetTrialFiles, AStoreThatCannotGrowAddsNothing) {
  testsupport::TempDir dir;
  const CString extra = writeTrialFile(dir, "extra.trl", "Extra", 5.0);
  CMEGDataqv d;
  // As many trials as a store can number, none in memory.
  d.setTrialSlots(INT_MAX, false);
  testsupport::FileDialogScript files;
  files.choose(extra);
  testsupport::MessageBoxRecorder boxes;
  // One trial more would overflow the int that counts them. The refusal is the only message, so it
  // comes before the question about a virtual trial is asked, and no path is left behind without a
  // trial.
  EXPECT_EQ(d.addNewTrial2Dataset(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Not enough memory?!")});
  EXPECT_EQ(d.getTotalTrial(), INT_MAX);
  EXPECT_EQ(d.getTrialStore().paths.GetSize(), 0);
}

TEST(MEGDatasetTrialFiles, TakingOutTrials) {
  testsupport::TempDir dir;
  {
    CMEGDataqv d;
    makeDatasetWithTrialFiles(d, dir, -1);
    testsupport::MessageBoxRecorder boxes;
    // The nearest indexes outside the valid range of 0 to 2.
    for (int bad : {-1, 3}) {
      EXPECT_EQ(d.deleteTrial4Dataset(bad), 0);
      EXPECT_EQ(boxes.last(), CString("Delete Trial ID error!"));
    }
    EXPECT_EQ(d.getTotalTrial(), 3);
  }
  {
    // The only trial: nothing is left.
    CMEGDataqv d;
    d.setTrialSlots(1, true);
    d.setCurrentTrialIndx(0);
    datasettest::addTrialPath(d, writeTrialFile(dir, "only.trl", "Only", 1.0));
    testsupport::MessageBoxRecorder boxes;
    // With the last trial gone the slots go too and the current index becomes -1, the state of a
    // new dataset. The file on disk is left alone.
    EXPECT_EQ(d.deleteTrial4Dataset(0), 1);
    EXPECT_EQ(d.getTotalTrial(), 0);
    EXPECT_EQ(d.getCurrentTrialIndx(), -1);
    EXPECT_FALSE(d.getTrialStore().slots.exist());
    EXPECT_EQ(d.getTrialStore().paths.GetSize(), 0);
    EXPECT_TRUE(CFile::Exists(dir.file("only.trl")));
  }
  // The current index stays where it was unless it falls off the end: taking out a trial below
  // the current one makes the following trial current.
  struct Case {
    // With current 2, taking out trial 0 leaves two trials; index 2 is off the end and becomes 1,
    // which is still the same trial. With current 1, taking out trial 0 leaves the index at 1, and
    // that is now the former trial 2.
    int current;
    int index;
    int newCurrent;
  } cases[] = {{2, 2, 1}, {2, 0, 1}, {1, 0, 1}, {0, 1, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << " index " << c.index);
    CMEGDataqv d;
    makeDatasetWithTrialFiles(d, dir, -1);
    d.setCurrentTrialIndx(c.current);
    // The two paths that should remain, in order, copied before the call. For index 1 these are
    // paths 0 and 2, for index 0 paths 1 and 2, for index 2 paths 0 and 1.
    const CString kept[2] = {d.getTrialStore().paths[c.index == 0 ? 1 : 0],
                             d.getTrialStore().paths[c.index == 2 ? 1 : 2]};
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d.deleteTrial4Dataset(c.index), 1);
    EXPECT_EQ(d.getTotalTrial(), 2);
    EXPECT_EQ(d.getCurrentTrialIndx(), c.newCurrent);
    ASSERT_EQ(d.getTrialStore().paths.GetSize(), 2);
    EXPECT_EQ(d.getTrialStore().paths[0], kept[0]);
    EXPECT_EQ(d.getTrialStore().paths[1], kept[1]);
    EXPECT_TRUE(CFile::Exists(dir.file("t" + std::to_string(c.index) + ".trl")));
  }
}

// ---- Trial files and the document's folder ----------------------------------------------------

TEST(MEGDatasetTrialFiles, SavingATrialUnderANewName) {
  testsupport::TempDir dir;
  testsupport::TempDir docDir;
  CDocument doc;
  doc.SetPathName(docDir.file("proj.meg"));
  // A given name is used as the file name in the trial folder. An empty one is built from the
  // document's name, "Trial" and the number, and -1 stands for the current trial, here 2: "proj" +
  // "Trial" + "2".
  struct Case {
    const char* name;
    bool withDocument;
    const char* newName;
    int index;
    std::string folderFile;  // expected file, in the trial folder
  } cases[] = {
      {"given name", false, "Renamed", 1, "Renamed.trl"},
      {"empty name after binding", true, "", -1, "projTrial2.trl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv d;
    makeDatasetWithTrialFiles(d, dir, 2);
    // Takes back the name given in memory, so that the check below can expect "T" and the number
    // in both cases.
    d.getMDTrial(2)->setTrialName("T2");
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d.saveTrlFile2NewName(c.withDocument ? &doc : nullptr, CString(c.newName), c.index), 1);
    const testsupport::TempDir& folder = c.withDocument ? docDir : dir;
    const int index = c.index < 0 ? 2 : c.index;
    EXPECT_EQ(d.getTrialStore().paths[index], folder.file(c.folderFile));
    // The new name is that of the file alone; the trial inside keeps its own. In the first case
    // trial 1 was not in memory, so its contents had to come from its old file.
    EXPECT_EQ(trialNameIn(folder.file(c.folderFile)), CString(("T" + std::to_string(index)).c_str()));
    EXPECT_EQ(boxes.count(), 0u);
  }
  CMEGDataqv d;
  makeDatasetWithTrialFiles(d, dir, -1);
  testsupport::MessageBoxRecorder boxes;
  // Index 5 is outside the three trials, so there is nothing to save and the call returns 0 with a
  // message.
  EXPECT_EQ(d.saveTrlFile2NewName(nullptr, CString("X"), 5), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial error for saving trial to new name!"));
}

TEST(MEGDatasetTrialFiles, MovingTheTrialFilesIntoTheDocumentFolder) {
  testsupport::TempDir dir;
  testsupport::TempDir docDir;
  CDocument doc;
  doc.SetPathName(docDir.file("proj.meg"));
  CMEGDataqv d;
  d.setTrialSlots(4, true);
  // Two trials share a name; one has none.
  const char* names[] = {"A", "", "A", "B"};
  for (int i = 0; i < 4; ++i)
    datasettest::addTrialPath(d, writeTrialFile(dir, "t" + std::to_string(i) + ".trl", names[i], 10.0 * i));
  d.setCurrentTrialIndx(3);
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(d.moveTrlFile2DocFold(&doc), 1);
  // Each file is named after the document and the trial. The second "A" would overwrite the first
  // and gets "_1"; the trial without a name becomes "Trial1" after its index.
  const char* files[] = {"projA.trl", "projTrial1.trl", "projA_1.trl", "projB.trl"};
  // The suffix stays out of the trial: both keep the name "A". The made-up name "Trial1", however,
  // is stored in the trial as well.
  const char* stored[] = {"A", "Trial1", "A", "B"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.getTrialStore().paths[i], docDir.file(files[i])) << i;
    EXPECT_EQ(trialNameIn(docDir.file(files[i])), CString(stored[i])) << i;
    EXPECT_TRUE(CFile::Exists(dir.file("t" + std::to_string(i) + ".trl")));  // the old files stay
  }
  // Only the remembered current trial is in memory again.
  EXPECT_EQ(d.getCurrentTrialIndx(), 3);
  // Each trial is needed to write its new file, but none except the current one stays loaded.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.getMDTrial(i), nullptr);
  ASSERT_NE(d.getMDTrial(3), nullptr);
  EXPECT_EQ(d.getMDTrial(3)->getTrialName(), CString("B"));
  EXPECT_EQ(boxes.count(), 0u);
}

// A trial whose file is gone stops the move: nothing is moved and the paths stay.
TEST(MEGDatasetTrialFiles, MovingStopsAtATrialThatCannotBeRead) {
  testsupport::TempDir dir;
  testsupport::TempDir docDir;
  CDocument doc;
  doc.SetPathName(docDir.file("proj.meg"));
  CMEGDataqv d;
  d.setTrialSlots(2, true);
  for (int i = 0; i < 2; ++i)
    datasettest::addTrialPath(d, writeTrialFile(dir, "t" + std::to_string(i) + ".trl", "T", 1.0 * i));
  // The second file is missing and the first is good, so a move that worked file by file would
  // have handled trial 0 before it met the failure.
  CFile::Remove(dir.file("t1.trl"));
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(d.moveTrlFile2DocFold(&doc), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial for synchronization error!"));
  // Both paths must be unchanged, also that of the readable trial; a half-moved dataset would have
  // its files in two folders.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(d.getTrialStore().paths[i], dir.file("t" + std::to_string(i) + ".trl")) << i;
  EXPECT_FALSE(CFile::Exists(docDir.file("projT.trl")));
}

TEST(MEGDatasetTrialFiles, FindingMovedTrialFilesAgain) {
  testsupport::TempDir dir;
  testsupport::TempDir moved;
  testsupport::TempDir elsewhere;
  CMEGDataqv d;
  makeDatasetWithTrialFiles(d, dir, -1);
  // t0 stays, t1 moves beside the document, t2 moves elsewhere; a stored Windows path for t1.
  testsupport::writeFileBytes(moved.path() + "/t1.trl", testsupport::readFileBytes(dir.path() + "/t1.trl"));
  testsupport::writeFileBytes(elsewhere.path() + "/t2.trl", testsupport::readFileBytes(dir.path() + "/t2.trl"));
  CFile::Remove(d.getTrialStore().paths[1]);
  CFile::Remove(d.getTrialStore().paths[2]);
  // The folder part is useless on this machine, so the file name has to be taken from behind the
  // backslash and looked for beside the document.
  datasettest::setTrialPath(d, 1, "C:\\old\\t1.trl");
  CDocument doc;
  doc.SetPathName(moved.file("proj.meg"));
  {
    testsupport::FileDialogScript files;
    files.choose(elsewhere.file("t2.trl"));
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d.updateTrlPath4Doc(&doc), 1);
    // Just t2 needed the dialog: t0 was still at its path and t1 was found in the document's
    // folder.
    EXPECT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(boxes.count(), 0u);
  }
  EXPECT_EQ(d.getTrialStore().paths[0], dir.file("t0.trl"));
  EXPECT_EQ(d.getTrialStore().paths[1], moved.file("t1.trl"));
  EXPECT_EQ(d.getTrialStore().paths[2], elsewhere.file("t2.trl"));

  // One answer serves every later file of the chosen folder; cancelling gives up.
  testsupport::TempDir docDir2;
  CDocument doc2;
  doc2.SetPathName(docDir2.file("proj.meg"));
  CMEGDataqv e;
  makeDatasetWithTrialFiles(e, dir, -1);
  // All three files leave their old place and the new document folder is empty, so neither the
  // stored paths nor the document can help.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "/t" + std::to_string(i) + ".trl";
    testsupport::writeFileBytes(elsewhere.path() + name, testsupport::readFileBytes(dir.path() + name));
    CFile::Remove(e.getTrialStore().paths[i]);
  }
  {
    testsupport::FileDialogScript files;
    // Choosing the first file gives the folder for the others: t1 and t2 are found there by name
    // without a second dialog.
    files.choose(elsewhere.file("t0.trl"));
    EXPECT_EQ(e.updateTrlPath4Doc(&doc2), 1);
    EXPECT_EQ(files.requests().size(), 1u);
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.getTrialStore().paths[i], elsewhere.file("t" + std::to_string(i) + ".trl"));
  datasettest::setTrialPath(e, 1, dir.file("gone.trl"));
  {
    testsupport::FileDialogScript files;
    // The missing file is in none of the known folders, so the dialog comes up, and cancelling it
    // makes the whole update return 0.
    files.cancel();
    EXPECT_EQ(e.updateTrlPath4Doc(&doc2), 0);
  }
}

}  // namespace
