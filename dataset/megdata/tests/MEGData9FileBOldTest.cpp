// Tests of the older versions of the dataset archive "MEGDATASETQV", read from hand-built bytes.
#include "dataset/megdata/MEGData9FileB.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

// Both are compared word for word. The second is a question, which the test of a missing trial
// file answers with "no".
const char* const kNotDataset = "The opened file is not MEG dataset file or corrupted!";
const char* const kNoTrialMemory = "Is there enough memory for read MEG trial data?";

// ---- Nested records, from their own writers ---------------------------------------------------

template <class T, class F>
std::vector<BYTE> nested(F&& write) {
  // The record is stored from a default object by its own serializer. The nested parts of the
  // hand-built archives therefore follow the present record formats and change along with them.
  T object;
  return storeWith([&](CArchive& ar) { return write(object, ar); });
}
std::vector<BYTE> headLocation() {
  return nested<CHeadLocalizationqv>([](CHeadLocalizationqv& h, CArchive& ar) { return h.serializeqv(ar); });
}
std::vector<BYTE> markerList() {
  return nested<CMarkerManagerqv>([](CMarkerManagerqv& m, CArchive& ar) { return m.serializeMLM(ar); });
}
std::vector<BYTE> markerData() {
  return nested<CMarkerDataqv>([](CMarkerDataqv& m, CArchive& ar) { return m.serializeqv(ar); });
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
Bytes waveResults() {
  // Written by hand and not by a serializer. The version comes right after the tag, where the test
  // of damaged records changes one bit of it.
  return Bytes().str("FACEWAVEANALYSISRESULTS").i32(20190609).f64s({1.0, 1.0, 1.0, 1.0}).i64(-1).i64(-1);
}
// A trial of one channel holding `samples`, in the trial archive.
std::vector<BYTE> trialRecord(const char* name, std::vector<double> samples) {
  // Such a record goes into the archive only in the layouts with nested trials. The later layouts
  // hold a flag or nothing for a trial and open it from its path.
  CMDTrialqv t;
  EXPECT_EQ(t.allocateChannels(1), 1);
  t.getChannel(0)->addData(static_cast<INT64>(samples.size()), samples.data());
  t.setTrialName(name);
  return storeWith([&](CArchive& ar) { return t.serializeqv(ar); });
}

// ---- The dataset's own values that the older sections carry ------------------------------------

struct Values {
  // One plain set of values serves three ends: it is written as bytes, put into a dataset and
  // compared with one. eachField ties the fields to the dataset, except for the trial count, the
  // paths and the channel flags, which setValues and expectValues handle themselves.
  int trials = 0, current = 0, recorded = 0, virtualTrials = 0;
  CString trialFolder;
  std::vector<CString> paths;
  CString docTitle, session;
  int datasetFlag = 0;
  INT64 filterCount1 = 0, filterCount2 = 0;
  CString otherInfo;
  int show[6] = {};
  // The older layouts written here carry only the first nine of these; the last two must survive a
  // load unchanged.
  double zoom[11] = {};
  double timeScale = 0;
  int sensorSize2D = 0;
  double coilSize3D = 0, sensorScale[4] = {};
  int sensor3DStyle = 0;
  double directionMarks[2] = {}, measureRange[2] = {};
  int contourGrid = 0, showFlag3 = 0;
  int showROI = 0;
  COLORREF roiColor = 0, roiColor3D = 0;
  int roiShape = 0;
  double roi[9] = {};
  int channels = 0;
  std::vector<int> good, shown, selected;
  int segmentRemoved = 0, segmentMode = 0;
  int showElectrodes = 0;
  double electrodeSize = 0;
  int electrodeMode = 0;
  double eeg[6] = {};
  INT64 selectFirst = 0, selectLast = 0;
  int show3D[2] = {};
  double sizeScale3D = 0;
  int markLineType = 0, showMarkLines = 0;
  INT64 markLineOffset = 0;
  int markLineParam = 0;
  int seeg[5] = {};  // show probes, flag, show contacts, two values
  int useGoodChnlOnly = 0, fastDraw = 0;
};

// Values that differ from each other, from a new dataset's and from those made with another base.
Values makeValues(int base) {
  Values v;
  int n = base;
  // The counter is raised before it is used. From base 0 the current trial is 1, the recorded
  // count 2, the folder "/folder4/" and the session "Session8"; from base 1000 the current trial
  // is 1001. Two fields that get swapped thus never agree by chance.
  auto next = [&n] { return ++n; };
  // The half shows whether a real number passed through an integer on its way.
  auto real = [&n] { return ++n + 0.5; };
  v.trials = 2;  // no slot block: nothing is opened
  v.current = next();
  v.recorded = next();
  v.virtualTrials = next();
  v.trialFolder.Format("/folder%d/", next());
  for (int i = 0; i < 2; ++i) {
    CString p;
    p.Format("/folder/t%d.trl", next());
    v.paths.push_back(p);
  }
  v.docTitle.Format("Doc%d", next());
  v.session.Format("Session%d", next());
  v.datasetFlag = next();
  v.filterCount1 = next();
  v.filterCount2 = next();
  v.otherInfo.Format("Other info %d", next());
  for (int& x : v.show) x = next();
  for (double& x : v.zoom) x = real();
  v.timeScale = real();
  v.sensorSize2D = next();
  v.coilSize3D = real();
  for (double& x : v.sensorScale) x = real();
  v.sensor3DStyle = next();
  for (double& x : v.directionMarks) x = real();
  for (double& x : v.measureRange) x = real();
  v.contourGrid = next();
  v.showFlag3 = next();
  v.showROI = next();
  v.roiColor = static_cast<COLORREF>(next());
  v.roiColor3D = static_cast<COLORREF>(next());
  v.roiShape = next();
  for (double& x : v.roi) x = real();
  // A fixed number and not a counted one, because it is also the length of the three flag arrays
  // below.
  v.channels = 3;
  // The elements of a braced list are evaluated from left to right, so the three numbers rise in
  // order.
  v.good = {next(), next(), next()};
  v.shown = {next(), next(), next()};
  v.selected = {next(), next(), next()};
  v.segmentRemoved = next();
  v.segmentMode = next();
  v.showElectrodes = next();
  v.electrodeSize = real();
  v.electrodeMode = next();
  for (double& x : v.eeg) x = real();
  v.selectFirst = next();
  v.selectLast = next();
  for (int& x : v.show3D) x = next();
  v.sizeScale3D = real();
  v.markLineType = next();
  v.showMarkLines = next();
  v.markLineOffset = next();
  v.markLineParam = next();
  for (int& x : v.seeg) x = next();
  v.useGoodChnlOnly = next();
  v.fastDraw = next();
  return v;
}

// The dataset's settings that the values stand for, taken out as whole values and put back.
struct Settings {
  // The dataset hands out and takes back its settings in groups. Working on copies of whole groups
  // lets eachField reach single members without a setter for each.
  CDatasetDisplay display;
  CDewarRegion region;
  CDatasetFilters filters;
  CDatasetProcessing processing;
  CString otherInfo;
  CDatasetFiles files;
  int current = -1, recorded = 0, virtualTrials = 0;
};
Settings settingsOf(const CMEGDataqv& d) {
  // The list fills Settings by position, so its order must follow the order of the members there.
  return {d.getDisplaySettings(),        d.getDewarRegion(),  d.getFilterSettings(),   d.getProcessingState(),
          d.getMEGOtherInfo(),           d.getDatasetFiles(), d.getCurrentTrialIndx(), d.getTrialStore().recordedCount,
          d.getTrialStore().virtualCount};
}
// It must put back each member that settingsOf takes out. One left out here would keep the
// dataset's old value, and setValues would have no effect on it.
void putSettings(CMEGDataqv& d, const Settings& s) {
  d.setDisplaySettings(s.display);
  d.setDewarRegion(s.region);
  d.setFilterSettings(s.filters);
  d.setProcessingState(s.processing);
  d.setMEGOtherInfo(s.otherInfo);
  d.setDatasetFiles(s.files);
  d.setCurrentTrialIndx(s.current);
  d.setTrialRecordVirtual(s.recorded, s.virtualTrials);
}

// Calls f(name, value, member) for each pair of a value and the dataset member or setting it
// stands for.
template <class D, class S, class V, class F>
void eachField(D& d, S& s, V& v, F&& f) {
  // The same table serves for writing and for comparing: setValues passes a function that assigns,
  // expectValues one that checks. S is const in the second case. A new value needs its line here
  // to be both set and tested.
  f("current", v.current, s.current);
  f("recorded", v.recorded, s.recorded);
  f("virtual", v.virtualTrials, s.virtualTrials);
  f("trial folder", v.trialFolder, s.files.trialFolder);
  f("document title", v.docTitle, s.files.documentTitle);
  f("session", v.session, s.files.sessionName);
  f("dataset flag", v.datasetFlag, s.files.datasetFlag);
  f("filter count", v.filterCount1, s.filters.settingInstalls);
  f("second filter count", v.filterCount2, s.filters.secondSettingInstalls);
  f("other info", v.otherInfo, s.otherInfo);
  // The array type comes from the expression, so it holds pointers to const when S is const and
  // plain ones otherwise. Its order is the order in which the flags stand in the archive.
  decltype(&s.display.waves.showVirtualChannels) show[6] = {
      &s.display.waves.showVirtualChannels,   &s.display.sensors.showActiveSensors,
      &s.display.sensors.overlap2D,           &s.display.sensors.showSensors,
      &s.display.kept.afterSensorSwitches[0], &s.display.kept.afterSensorSwitches[1]};
  for (int i = 0; i < 6; ++i) f("display flag " + std::to_string(i), v.show[i], *show[i]);
  for (int i = 0; i < 11; ++i) f("zoom " + std::to_string(i), v.zoom[i], s.display.waves.zoom[i]);
  f("time scale", v.timeScale, s.display.waves.timeScaleX);
  f("2D sensor size", v.sensorSize2D, s.display.sensors.size2D);
  f("3D coil size", v.coilSize3D, s.display.sensors.coilSize3D);
  decltype(&s.display.sensors.coilSize3D) scale[4] = {
      &s.display.sensors.colours2D.stepNegative, &s.display.sensors.colours2D.stepPositive,
      &s.display.sensors.colours2D.thresholdPositive, &s.display.sensors.colours2D.thresholdNegative};
  // The order is that of the archive: negative step, positive step, positive threshold, negative
  // threshold. The first four EEG values below follow the same order.
  for (int i = 0; i < 4; ++i) f("colour scale " + std::to_string(i), v.sensorScale[i], *scale[i]);
  f("3D style", v.sensor3DStyle, s.display.sensors.style3D);
  f("direction mark 1", v.directionMarks[0], s.display.sensors.directionMarkSizes3D[0]);
  f("direction mark 2", v.directionMarks[1], s.display.sensors.directionMarkSizes3D[1]);
  f("measure low", v.measureRange[0], s.display.maps.measureColourLow);
  f("measure high", v.measureRange[1], s.display.maps.measureColourHigh);
  f("contour grid", v.contourGrid, s.display.maps.contourGridSize);
  f("display flag 3", v.showFlag3, s.display.kept.afterGridSize);
  f("show region", v.showROI, s.region.shown);
  f("region colour", v.roiColor, s.region.colour);
  f("region 3D colour", v.roiColor3D, s.region.colour3D);
  f("region shape", v.roiShape, s.region.shape);
  decltype(&s.region.minX) roi[9] = {&s.region.minX, &s.region.maxX,  &s.region.minY,  &s.region.maxY, &s.region.minZ,
                                     &s.region.maxZ, &s.region.sizeX, &s.region.sizeY, &s.region.sizeZ};
  // Lows and highs of the three axes alternate, and the three sizes come last, as Writer::region
  // writes them.
  for (int i = 0; i < 9; ++i) f("region " + std::to_string(i), v.roi[i], *roi[i]);
  f("segments removed", v.segmentRemoved, s.processing.segmentsRemoved);
  f("removal mode", v.segmentMode, s.processing.removalMode);
  f("show electrodes", v.showElectrodes, s.display.electrodes.showElectrodes);
  f("electrode size", v.electrodeSize, s.display.electrodes.size);
  f("electrode mode", v.electrodeMode, s.display.electrodes.drawMode);
  decltype(&s.display.electrodes.size) eeg[6] = {&s.display.electrodes.colours2D.stepNegative,
                                                 &s.display.electrodes.colours2D.stepPositive,
                                                 &s.display.electrodes.colours2D.thresholdPositive,
                                                 &s.display.electrodes.colours2D.thresholdNegative,
                                                 &s.display.electrodes.rangeLow,
                                                 &s.display.electrodes.rangeHigh};
  for (int i = 0; i < 6; ++i) f("EEG value " + std::to_string(i), v.eeg[i], *eeg[i]);
  f("selection first", v.selectFirst, s.processing.selectFirst);
  f("selection last", v.selectLast, s.processing.selectLast);
  f("3D flag 1", v.show3D[0], s.display.kept.view3D[0]);
  f("3D flag 2", v.show3D[1], s.display.kept.view3D[1]);
  f("3D size scale", v.sizeScale3D, s.display.maps.sizeScale3D);
  f("mark-line type", v.markLineType, s.display.waves.markLineType);
  f("show mark lines", v.showMarkLines, s.display.waves.showMarkLines);
  f("mark-line offset", v.markLineOffset, s.display.waves.markLineOffset);
  f("mark-line parameter", v.markLineParam, s.display.waves.markLineParam);
  decltype(&s.display.electrodes.seegFlag) seeg[5] = {
      &s.display.electrodes.showSeegProbes, &s.display.electrodes.seegFlag, &s.display.electrodes.showSeegContacts,
      &s.display.electrodes.seegValues[0], &s.display.electrodes.seegValues[1]};
  for (int i = 0; i < 5; ++i) f("SEEG value " + std::to_string(i), v.seeg[i], *seeg[i]);
  f("good channels only", v.useGoodChnlOnly, s.display.waves.goodChannelsOnly);
  f("fast-draw flag", v.fastDraw, s.display.waves.rebuildFastDraw);
}

void setValues(CMEGDataqv& d, const Values& v) {
  // It starts from the dataset's present settings, so members that eachField does not name keep
  // their state when the groups are put back.
  Settings s = settingsOf(d);
  eachField(d, s, v, [](const std::string&, const auto& value, auto& member) { member = value; });
  putSettings(d, s);
  d.setTrialSlots(0, false);  // a dataset without trials, so no trial file is involved
  datasettest::clearTrialPaths(d);
  for (const CString& p : v.paths) datasettest::addTrialPath(d, p);
  // The last array is null: the sets of values hold only the good, shown and selected flags.
  d.setChannelFlags(v.channels, v.good.data(), v.shown.data(), v.selected.data(), nullptr);
}

// The trial count is a parameter because it does not follow the set: setValues leaves a dataset
// without trials, while a loaded archive gives the stored count.
void expectValues(const CMEGDataqv& d, const Values& v, int trials) {
  const Settings s = settingsOf(d);
  eachField(d, s, v,
            [](const std::string& name, const auto& value, const auto& member) { EXPECT_EQ(member, value) << name; });
  EXPECT_EQ(d.getTotalTrial(), trials);
  // An ASSERT, since the loop after it indexes the dataset's paths by the size of the expected
  // list.
  ASSERT_EQ(d.getTrialStore().paths.GetSize(), static_cast<INT_PTR>(v.paths.size()));
  for (size_t i = 0; i < v.paths.size(); ++i) EXPECT_EQ(d.getTrialStore().paths[i], v.paths[i]);
  EXPECT_EQ(d.getChannelFlags().count(), v.channels);
  const std::vector<int>* flags[] = {&v.good, &v.shown, &v.selected};
  const int* arrays[] = {d.getChannelFlags().values(CChannelFlags::good),
                         d.getChannelFlags().values(CChannelFlags::shown),
                         d.getChannelFlags().values(CChannelFlags::selected)};
  for (int k = 0; k < 3; ++k) {
    // A missing array must end the test here, before its elements are read.
    ASSERT_NE(arrays[k], nullptr) << "flag array " << k;
    for (size_t i = 0; i < flags[k]->size(); ++i) EXPECT_EQ(arrays[k][i], (*flags[k])[i]) << k << " " << i;
  }
}

// ---- Layouts of the older versions --------------------------------------------------------------

enum class Trials { none, nested, flagged, today };
// Each value names the last group of late settings that a version stores and includes the groups
// before it. seegFlag, for example, means the selection, the 3D size, the mark lines and the first
// two SEEG values.
enum class Late { none, selection, size3D, markLineOffset, seegFlag, lastSeeg, goodChnl, complete };

// One row describes one version. olderArchive turns it into a fixed sequence of sections, and each
// member switches a section on or off or picks its form.
struct Layout {
  int version;
  Trials trials;
  bool trialsLast;  // after the late settings
  int lists;        // marker lists in section 02
  bool processForm;  // section 04 with the further MEG information
  // Form 1 ends after the two direction marks; form 2 adds the measure range, the contour grid and
  // one more flag.
  int show;          // form of section 09
  // twelveNew says whether the selected flags are stored beside the good and the shown ones.
  bool has10, has11And12, twelveNew;
  int thirteen;  // 0 absent, 1 old form, 2 today's
  bool has14, waveResults;
  Late late;
  // Kept apart from "late" because this value stands in the middle of the mark-line settings and
  // came in with a later version than the values around it.
  bool markLineParam;
};

// The layouts as the releases wrote them.
const Layout kLayouts[] = {
    {20080104, Trials::none, false, 0, false, 0, false, false, false, 0, false, false, Late::none, false},
    {20080609, Trials::nested, false, 4, true, 1, true, false, false, 0, false, false, Late::none, false},
    {20100428, Trials::nested, false, 4, true, 1, true, false, false, 0, false, false, Late::none, false},
    {20110210, Trials::nested, false, 4, true, 1, false, true, false, 0, false, false, Late::none, false},
    {20120326, Trials::nested, false, 4, false, 1, true, true, false, 0, false, false, Late::none, false},
    {20120419, Trials::nested, false, 4, false, 2, true, true, false, 0, false, false, Late::none, false},
    {20120501, Trials::nested, false, 4, false, 2, true, true, false, 0, false, false, Late::selection, false},
    {20120527, Trials::nested, false, 4, false, 2, true, true, false, 1, false, false, Late::selection, false},
    {20120824, Trials::nested, false, 4, false, 2, true, true, true, 1, false, false, Late::selection, false},
    {20130404, Trials::nested, false, 4, false, 2, true, true, true, 1, false, false, Late::size3D, false},
    {20130421, Trials::nested, false, 6, false, 2, true, true, true, 1, false, false, Late::size3D, false},
    {20130502, Trials::nested, false, 6, false, 2, true, true, true, 1, false, false, Late::markLineOffset, false},
    {20130508, Trials::nested, false, 6, false, 2, true, true, true, 2, false, false, Late::markLineOffset, false},
    {20140516, Trials::nested, false, 7, false, 2, true, true, true, 2, false, false, Late::markLineOffset, false},
    {20150724, Trials::flagged, false, 7, false, 2, true, true, true, 2, false, false, Late::markLineOffset, false},
    {20150806, Trials::flagged, true, 7, false, 2, true, true, true, 2, false, false, Late::markLineOffset, false},
    {20160222, Trials::flagged, true, 7, false, 2, true, true, true, 2, true, false, Late::markLineOffset, false},
    {20161123, Trials::flagged, true, 7, false, 2, true, true, true, 2, true, false, Late::seegFlag, false},
    {20170706, Trials::flagged, true, 8, false, 2, true, true, true, 2, true, false, Late::seegFlag, true},
    {20171006, Trials::flagged, true, 8, false, 2, true, true, true, 2, true, false, Late::lastSeeg, true},
    {20190609, Trials::flagged, true, 8, false, 2, true, true, true, 2, true, true, Late::goodChnl, true},
    {20190725, Trials::flagged, true, 8, false, 2, true, true, true, 2, true, true, Late::complete, true},
    {20200729, Trials::today, false, 8, false, 2, true, true, true, 2, true, true, Late::complete, true},
};

// Writes the stored values `s` in a layout and records in `e` what a reader must then hold; the
// offsets of the nested records go to `at`, by name.
class Writer {
 public:
  // Both sets are held by reference. What is written is noted in the expected set at the same
  // moment, so fields that a layout lacks keep the value they had before the load.
  Writer(const Values& stored, Values& expected) : s(stored), e(expected) {}

  Bytes b;
  std::map<std::string, size_t> at;

  void nestedRecord(const std::string& name, const std::vector<BYTE>& bytes) {
    // The offset is taken before the bytes are added and so points at the first byte of the
    // record, counted from the start of the whole archive.
    at[name] = b.b.size();
    b.append(bytes);
  }

  // All forms start with the four counts. Today's form then puts the names before the folder and
  // the paths, the older ones after them, and only the older ones can have a flag for each trial.
  // The trial count is not noted in the expected set; the tests give it to expectValues.
  void trials(Trials form, int hasSlots, const std::vector<std::vector<BYTE>>& nestedTrials = {},
              const std::vector<int>& flags = {}) {
    e.current = s.current;
    e.recorded = s.recorded;
    e.virtualTrials = s.virtualTrials;
    e.trialFolder = s.trialFolder;
    e.paths = s.paths;
    e.docTitle = s.docTitle;
    e.session = s.session;
    e.datasetFlag = s.datasetFlag;
    b.i32(s.trials).i32(s.current).i32(s.recorded).i32(s.virtualTrials);
    auto paths = [&] {
      // The number of paths is stored by itself, apart from the trial count, so the two can
      // disagree. Some tests below rely on that.
      b.i64(static_cast<int64_t>(s.paths.size()));
      for (const CString& p : s.paths) b.str(p.toUtf16());
    };
    auto names = [&] { b.str(s.docTitle.toUtf16()).str(s.session.toUtf16()).i32(s.datasetFlag); };
    if (form == Trials::today) {
      names();
      b.str(s.trialFolder.toUtf16());
      paths();
      b.i32(hasSlots);
      return;
    }
    b.str(s.trialFolder.toUtf16());
    paths();
    names();
    b.i32(hasSlots);
    for (size_t i = 0; i < flags.size(); ++i) {
      b.i32(flags[i]);
      // Only the nested form puts a trial's record right behind its flag, so the records and the
      // flags must have the same indices. In the flagged form the flag stands alone.
      if (form == Trials::nested && flags[i]) nestedRecord("trial " + std::to_string(i), nestedTrials[i]);
    }
  }

  void lists(int count) {
    for (int i = 0; i < count; ++i) nestedRecord("list " + std::to_string(i), markerList());
  }

  // The older form has one filter, with its count behind it and a text after that. The other form
  // has both counts first and then two filters. With the older form the second count keeps its
  // value from before the load.
  void filterInfo(bool processForm) {
    if (processForm) {
      nestedRecord("filter", filterSetting());
      b.i64(s.filterCount1).str("Info of section 04");
      e.filterCount1 = s.filterCount1;
      // This holds only until otherInfo() runs: where section 10 exists, its text comes later and
      // replaces this one.
      e.otherInfo = "Info of section 04";
      return;
    }
    b.i64(s.filterCount1).i64(s.filterCount2);
    nestedRecord("filter", filterSetting());
    nestedRecord("second filter", filterSetting());
    e.filterCount1 = s.filterCount1;
    e.filterCount2 = s.filterCount2;
  }

  void show(int form) {
    // The assignment inside the call writes the value and notes it as expected in one step, so the
    // two cannot drift apart. The other section writers do the same.
    for (int i = 0; i < 6; ++i) b.i32(e.show[i] = s.show[i]);
    const int zooms = form == 3 ? 11 : 9;
    // With nine factors the expected zoom[9] and zoom[10] are left as they were, and the time
    // scale follows directly after the ninth.
    for (int i = 0; i < zooms; ++i) b.f64(e.zoom[i] = s.zoom[i]);
    b.f64(e.timeScale = s.timeScale).i32(e.sensorSize2D = s.sensorSize2D).f64(e.coilSize3D = s.coilSize3D);
    for (int i = 0; i < 4; ++i) b.f64(e.sensorScale[i] = s.sensorScale[i]);
    b.i32(e.sensor3DStyle = s.sensor3DStyle);
    for (int i = 0; i < 2; ++i) b.f64(e.directionMarks[i] = s.directionMarks[i]);
    // The fields after this point are not in form 1, so the dataset must keep its own.
    if (form == 1) return;
    for (int i = 0; i < 2; ++i) b.f64(e.measureRange[i] = s.measureRange[i]);
    b.i32(e.contourGrid = s.contourGrid).i32(e.showFlag3 = s.showFlag3);
  }

  void otherInfo() { b.str((e.otherInfo = s.otherInfo).toUtf16()); }

  void region() {
    b.i32(e.showROI = s.showROI).u32(e.roiColor = s.roiColor).u32(e.roiColor3D = s.roiColor3D);
    b.i32(e.roiShape = s.roiShape);
    for (int i = 0; i < 9; ++i) b.f64(e.roi[i] = s.roi[i]);
  }

  void channelFlags(bool withSelected) {
    b.i32(e.channels = s.channels);
    // Each array has a 1 in front of it and then one number for each channel, so three channels
    // take 16 bytes an array.
    b.i32(1);
    for (int v : e.good = s.good) b.i32(v);
    b.i32(1);
    for (int v : e.shown = s.shown) b.i32(v);
    if (withSelected) {
      b.i32(1);
      for (int v : e.selected = s.selected) b.i32(v);
    } else {
      // An exception among the values a layout lacks: the selected flags from before the load do
      // not survive. Three channels give 0, 0, 0.
      e.selected.assign(static_cast<size_t>(s.channels), 0);  // made cleared beside the others
    }
  }

  // Form 1 has a single marker and no removal mode, form 2 has the mode and a whole marker list.
  // After form 1 the mode must be the one from before the load.
  void cutSelection(int form) {
    b.i32(e.segmentRemoved = s.segmentRemoved);
    if (form == 1) {
      nestedRecord("cut marker", markerData());
      return;
    }
    b.i32(e.segmentMode = s.segmentMode);
    nestedRecord("cut list", markerList());
  }

  void eegData() {
    nestedRecord("EEG fiducials", fiducials());
    nestedRecord("EEG working fiducials", fiducials());
    b.i32(e.showElectrodes = s.showElectrodes).f64(e.electrodeSize = s.electrodeSize);
    b.i32(e.electrodeMode = s.electrodeMode);
    for (int i = 0; i < 6; ++i) b.f64(e.eeg[i] = s.eeg[i]);
  }

  // The settings were only ever added at the end, apart from the mark-line parameter, so each
  // version is written by stopping at its last group.
  void late(Late upTo, bool markLineParam) {
    if (upTo == Late::none) return;
    b.i64(e.selectFirst = s.selectFirst).i64(e.selectLast = s.selectLast);
    if (upTo == Late::selection) return;
    b.i32(e.show3D[0] = s.show3D[0]).i32(e.show3D[1] = s.show3D[1]).f64(e.sizeScale3D = s.sizeScale3D);
    if (upTo == Late::size3D) return;
    b.i32(e.markLineType = s.markLineType).i32(e.showMarkLines = s.showMarkLines);
    b.i64(e.markLineOffset = s.markLineOffset);
    // This value sits between the mark-line offset and the SEEG values. Writing it for a version
    // without it would shift all that follows by four bytes.
    if (markLineParam) b.i32(e.markLineParam = s.markLineParam);
    if (upTo == Late::markLineOffset) return;
    b.i32(e.seeg[0] = s.seeg[0]).i32(e.seeg[1] = s.seeg[1]);
    if (upTo == Late::seegFlag) return;
    for (int i = 2; i < 5; ++i) b.i32(e.seeg[i] = s.seeg[i]);
    if (upTo == Late::lastSeeg) return;
    b.i32(e.useGoodChnlOnly = s.useGoodChnlOnly);
    if (upTo == Late::goodChnl) return;
    b.i32(e.fastDraw = s.fastDraw);
  }

 private:
  const Values& s;
  Values& e;
};

// A whole archive of the layout holding `stored`; `expected` starts as the dataset's values
// before the load and ends as what it must hold after it.
struct Fixture {
  // The offsets let a test damage one named record without working out the sizes of the sections
  // before it.
  Bytes bytes;
  std::map<std::string, size_t> at;
};
// With the defaults the slot flag is 0 and no trial flags follow, so an archive can state two
// trials without a trial file being needed.
Fixture olderArchive(const Layout& l, const Values& stored, Values& expected, int hasSlots = 0,
                     const std::vector<std::vector<BYTE>>& nestedTrials = {}, const std::vector<int>& flags = {}) {
  Writer w(stored, expected);
  w.b.str("MEGDATASETQV").i32(l.version);
  // The oldest version consists of the tag and the version alone; a load of it must change
  // nothing.
  if (l.trials != Trials::none) {
    // The trial section stands either here or after the late settings, never in both places. This
    // decides which values a damaged record in between can keep from being read.
    if (!l.trialsLast) w.trials(l.trials, hasSlots, nestedTrials, flags);
    w.nestedRecord("head localisation", headLocation());
    w.lists(l.lists);
    w.filterInfo(l.processForm);
    w.nestedRecord("record information", recordInfo());
    w.show(l.show);
    if (l.has10) w.otherInfo();
    if (l.has11And12) {
      w.region();
      w.channelFlags(l.twelveNew);
    }
    // The number is both the switch and the form: 0 leaves the section out, 1 and 2 are passed on.
    if (l.thirteen) w.cutSelection(l.thirteen);
    if (l.has14) w.eegData();
    if (l.waveResults) w.nestedRecord("wave results", waveResults().b);
    w.late(l.late, l.markLineParam);
    if (l.trialsLast) w.trials(l.trials, hasSlots, nestedTrials, flags);
  }
  return {w.b, w.at};
}

// The archive lies in memory with no file behind it. Tests that open trials from files or check
// the dataset's own path go through loadFile instead.
int load(CMEGDataqv& d, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes, [&](CArchive& ar) { return d.serializeqv(ar); }, left);
}

const Layout& layoutOf(int version) {
  for (const Layout& l : kLayouts)
    if (l.version == version) return l;
  ADD_FAILURE() << "no layout " << version;
  // The first row is returned only so that the reference is valid; the test has already been
  // marked as failed.
  return kLayouts[0];
}

// ---- Every older version ------------------------------------------------------------------------

TEST(MEGDatasetOlderArchive, EachVersionReadsItsOwnLayoutAndKeepsWhatItDoesNotCarry) {
  // The dataset starts with numbers above 1000 and the archive holds small ones, so each field
  // shows whether it was read or kept.
  const Values before = makeValues(1000);
  const Values stored = makeValues(0);
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.version);
    // The set starts as the values before the load, and olderArchive overwrites just those the
    // version carries.
    Values expected = before;
    const Fixture f = olderArchive(l, stored, expected);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    setValues(d, before);
    // It starts at 1 so that a count that is never set cannot pass for zero. Zero bytes left means
    // that the reader took exactly the sections the version wrote.
    ULONGLONG left = 1;
    ASSERT_EQ(load(d, f.bytes.b, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    // The oldest version has no trial section, so the count stays at the 0 that setValues left;
    // the others give the stored 2.
    expectValues(d, expected, l.trials == Trials::none ? 0 : stored.trials);
    EXPECT_FALSE(d.getTrialStore().slots.exist());
    // Stored again, in today's layout, every value read comes back.
    int result = 0;
    const std::vector<BYTE> today = storeWith([&](CArchive& ar) { return d.serializeqv(ar); }, &result);
    EXPECT_EQ(result, 1);
    // The second dataset is not filled beforehand, so each value has to come from the new bytes,
    // including the two zoom factors that the older layouts lack.
    CMEGDataqv again;
    ASSERT_EQ(load(again, today, &left), 1);
    EXPECT_EQ(left, 0u);
    expectValues(again, expected, l.trials == Trials::none ? 0 : stored.trials);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// The cases the layouts are easiest to confuse by.
TEST(MEGDatasetOlderArchive, DifferencesBetweenNeighbouringLayouts) {
  const Values before = makeValues(1000);
  const Values stored = makeValues(0);
  // It loads one version over the same starting values and hands back the dataset, so each check
  // below names just the version and the one value it is about.
  auto loaded = [&](int version) {
    Values expected = before;
    auto d = std::make_unique<CMEGDataqv>();
    setValues(*d, before);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(load(*d, olderArchive(layoutOf(version), stored, expected).bytes.b), 1);
    return d;
  };
  // The further MEG information stored twice: the second copy stays; without section 10 the
  // first one does.
  EXPECT_EQ(loaded(20080609)->getMEGOtherInfo(), stored.otherInfo);
  EXPECT_EQ(loaded(20110210)->getMEGOtherInfo(), CString("Info of section 04"));
  // Nine zoom factors before the time scale: those of types 900/901 and 420 are kept.
  for (int version : {20080609, 20120419, 20200729}) {
    // Three versions from the early, middle and late rows, which write section 09 in form 1 or
    // form 2.
    auto d = loaded(version);
    EXPECT_EQ(d->getDisplaySettings().waves.zoom[CMEGData::zoomSourceSns], before.zoom[9]) << version;
    EXPECT_EQ(d->getDisplaySettings().waves.zoom[CMEGData::zoomType420], before.zoom[10]) << version;
    // The time scale comes right after the ninth factor. A reader that took eleven would find two
    // later values in the zoom array and a wrong number here.
    EXPECT_EQ(d->getShowTimeScaleX(), stored.timeScale) << version;
  }
  // The trial section at the end still gives the names and paths.
  auto last = loaded(20150806);
  // In this version the late settings are written before the trial section. Both checks hold only
  // if the reader takes them in that order too.
  EXPECT_EQ(last->getSessionName(), stored.session);
  EXPECT_EQ(last->getDisplaySettings().waves.markLineOffset, stored.markLineOffset);
  // The old cut selection carries no removal mode.
  EXPECT_EQ(loaded(20130502)->getProcessingState().removalMode, before.segmentMode);
  EXPECT_EQ(loaded(20130508)->getProcessingState().removalMode, stored.segmentMode);
}

// ---- Trials inside the archive ------------------------------------------------------------------

TEST(MEGDatasetOlderArchive, NestedTrialsAreReadIntoTheirSlots) {
  const std::vector<BYTE> t0 = trialRecord("First", {1, 2, 3});
  const std::vector<BYTE> t2 = trialRecord("Third", {7, 8});
  struct Case {
    const char* name;
    // The records run parallel to the flags. An absent trial has an empty entry, which is never
    // written because its flag is 0.
    std::vector<int> flags;
    std::vector<std::vector<BYTE>> records;
  } cases[] = {
      {"first and third present", {1, 0, 1}, {t0, {}, t2}},
      {"all absent: empty slots", {0, 0, 0}, {{}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Values stored = makeValues(0);
    // Three trials against the two paths of makeValues. The count is still not cut and no message
    // appears, since nested trials come from the archive and do not need a path.
    stored.trials = 3;
    Values expected = makeValues(1000);
    const Fixture f = olderArchive(layoutOf(20120326), stored, expected, 1, c.records, c.flags);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    ULONGLONG left = 1;
    ASSERT_EQ(load(d, f.bytes.b, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(d.getTotalTrial(), 3);
    // The slot block exists even when all three flags are 0: an empty slot is not the same as no
    // slots.
    ASSERT_TRUE(d.getTrialStore().slots.exist());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.getMDTrial(i) != nullptr, c.flags[i] != 0) << i;
    if (c.flags[0]) {
      EXPECT_EQ(d.getMDTrial(0)->getTrialName(), CString("First"));
      EXPECT_EQ(d.getMDTrial(0)->getChannel(0)->getTotalSample(), 3);
      EXPECT_EQ(d.getMDTrial(2)->getTrialName(), CString("Third"));
      // The second sample of the third trial was stored as 8, so the samples came from its own
      // record and not from that of the first trial.
      EXPECT_EQ(d.getMDTrial(2)->getChannel(0)->getDataWave()[1], 8.0);
    }
    EXPECT_EQ(d.getSessionName(), stored.session);
  }
}

// ---- Trials opened from their files -------------------------------------------------------------

CString writeTrialFile(const testsupport::TempDir& dir, const std::string& file, const char* name) {
  // The file is a real one, written by the trial itself, because the dataset opens flagged trials
  // from their paths. The name given here lets a test tell which file was opened.
  CMDTrialqv t;
  EXPECT_EQ(t.allocateChannels(1), 1);
  const double samples[] = {1, 2};
  t.getChannel(0)->addData(2, samples);
  t.setTrialName(name);
  CString path = dir.file(file);
  EXPECT_EQ(t.saveTrialData(path, nullptr, CString(), true), 1);
  return path;
}

// The archive is read through a named file, so the dataset can take over the path; a test below
// checks that it does.
int loadFile(CMEGDataqv& d, const CString& path) {
  CFile file(path, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  return d.serializeqv(ar);
}

TEST(MEGDatasetOlderArchive, FlaggedTrialsAreOpenedFromTheirFilesAndTheLastStaysLoaded) {
  // One version with the trial section ahead of the other sections and one with it at the end.
  for (int version : {20150724, 20190725}) {
    SCOPED_TRACE(version);
    testsupport::TempDir dir;
    Values stored = makeValues(0);
    stored.trials = 3;
    stored.paths = {writeTrialFile(dir, "a.trl", "A"), writeTrialFile(dir, "b.trl", "B"),
                    writeTrialFile(dir, "c.trl", "C")};
    Values expected = makeValues(1000);
    // Trials 0 and 1 are flagged and 2 is not. Trial 0 is opened first and gives way to trial 1,
    // so just one trial is in memory after the load.
    const Fixture f = olderArchive(layoutOf(version), stored, expected, 1, {}, {1, 1, 0});
    const CString archive = dir.file("old.meds");
    testsupport::writeFileBytes(dir.path() + "/old.meds", f.bytes.b);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    ASSERT_EQ(loadFile(d, archive), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(d.getDatasetFiles().datasetFilePath, archive);
    // The index is that of the last trial opened and also the one stored, as makeValues(0) numbers
    // the current trial 1.
    EXPECT_EQ(d.getCurrentTrialIndx(), 1);
    ASSERT_TRUE(d.getTrialStore().slots.exist());
    EXPECT_EQ(d.getMDTrial(0), nullptr);
    EXPECT_EQ(d.getMDTrial(2), nullptr);
    ASSERT_NE(d.getMDTrial(1), nullptr);
    EXPECT_EQ(d.getMDTrial(1)->getTrialName(), CString("B"));
  }
}

// Each trial is opened from its path: a stored trial count above the paths is cut to them
// (a count of 2^31 - 1 was walked by every save and by every loop over the trials).
TEST(MEGDatasetOlderArchive, ATrialCountAboveTheStoredPathsIsCutToThem) {
  struct Case {
    const char* name;
    int version;
    int trials;
    // Without slots the count must be cut as well, although there is no trial to open. With
    // today's layout no flags follow even when slots exist.
    int hasSlots;
    std::vector<int> flags;
  } cases[] = {
      {"today's layout", 20200729, INT_MAX, 1, {}},
      {"today's layout without slots", 20200729, INT_MAX, 0, {}},
      {"flagged trials", 20150724, 5, 1, {0, 1, 0, 0, 1}},
      {"flagged trials without slots", 20150724, INT_MAX, 0, {}},
      {"nested trials without slots", 20120326, INT_MAX, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    Values stored = makeValues(0);
    stored.trials = c.trials;
    // Index 1 is the last that remains valid once the count has been cut to the two paths.
    stored.current = 1;
    stored.paths = {writeTrialFile(dir, "a.trl", "A"), writeTrialFile(dir, "b.trl", "B")};
    Values expected = makeValues(1000);
    // In the row of flagged trials all five flags are in the archive, with further sections behind
    // them. The reader must pass over the flags of the trials it drops, or the next record would
    // begin in the wrong place.
    const Fixture f = olderArchive(layoutOf(c.version), stored, expected, c.hasSlots, {}, c.flags);
    testsupport::writeFileBytes(dir.path() + "/old.meds", f.bytes.b);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    ASSERT_EQ(loadFile(d, dir.file("old.meds")), 1);
    EXPECT_EQ(d.getTotalTrial(), 2);
    EXPECT_EQ(d.getTrialStore().paths.GetSize(), 2);
    ASSERT_GE(boxes.count(), 1u);
    // Other messages may follow, so only the first is compared.
    EXPECT_EQ(boxes.texts()[0], CString("File path and trial error!"));
    // The trials with a path are there to open.
    if (c.hasSlots) {
      // getTrialqv is asked and not getMDTrial, because the latter gives null for a trial that is
      // not in memory.
      ASSERT_NE(d.getTrialqv(1), nullptr);
      EXPECT_EQ(d.getTrialqv(1)->getTrialName(), CString("B"));
    }
  }
}

TEST(MEGDatasetOlderArchive, AFlaggedTrialThatCannotBeOpenedEndsTheLoad) {
  testsupport::TempDir dir;
  Values stored = makeValues(0);
  stored.trials = 2;
  stored.paths = {writeTrialFile(dir, "a.trl", "A"), dir.file("gone.trl")};
  Values expected = makeValues(1000);
  // Only the second trial is flagged, and its path names a file that was never made.
  const Fixture f = olderArchive(layoutOf(20150724), stored, expected, 1, {}, {0, 1});
  testsupport::writeFileBytes(dir.path() + "/old.meds", f.bytes.b);
  testsupport::MessageBoxRecorder boxes(IDNO);
  CMEGDataqv d;
  // The text stands in a section behind the trials in this version, so it shows below whether the
  // load went on.
  d.setMEGOtherInfo("kept");
  EXPECT_EQ(loadFile(d, dir.file("old.meds")), 0);
  ASSERT_GE(boxes.count(), 2u);
  // The ASSERT above secures two messages; without it the subtraction on the unsigned count could
  // wrap.
  EXPECT_EQ(boxes.texts()[boxes.count() - 2], CString("Open trial data failed "));
  EXPECT_EQ(boxes.last(), CString(kNoTrialMemory));
  EXPECT_EQ(d.getMDTrial(1), nullptr);
  EXPECT_EQ(d.getMEGOtherInfo(), CString("kept"));  // the sections after it were not read
}

// ---- Refused and damaged archives ---------------------------------------------------------------

// A nested record that cannot be read ends the load with its own single message; what follows it
// in the archive is not read.
TEST(MEGDatasetOlderArchive, ADamagedNestedRecordStopsTheLoadWithOneMessage) {
  struct Case {
    int version;
    const char* record;
    const char* message;
    bool nothingRead;  // the damaged record is the first thing in the archive
    // A stored string has four bytes before its first character, so byte 4 is the low byte of that
    // character.
    size_t byte = 4;   // the first character of the nested tag
  } cases[] = {
      {20080609, "head localisation", "The opened file is not trial head localization!", false},
      {20080609, "filter", "There is an error in opening filter settings!", false},
      {20110210, "record information", "The opened file is not recording information file or corrupted!", false},
      {20120527, "cut marker", "The opened file is not trigger or marker file or corrupted!", false},
      {20140516, "list 6", "It is not Mark/class/trigger file or corrupted!", false},
      {20150806, "head localisation", "The opened file is not trial head localization!", true},
      // Its version, after the 23 characters of the tag.
      {20190609, "wave results", " Face of wave-analysis file format error!", false, 4 + 46},
      {20120326, "trial 1", "The opened file is not trial or corrupted!", false},
  };
  const Values before = makeValues(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.record);
    Values stored = makeValues(0);
    stored.trials = 2;
    Values expected = before;
    // Both trials are flagged, but only the layout with nested trials writes their records. In the
    // two layouts with the trial section at the end the damage comes earlier, so their paths are
    // never opened.
    Fixture f = olderArchive(layoutOf(c.version), stored, expected, 1,
                             {trialRecord("First", {1}), trialRecord("Second", {2})}, {1, 1});
    // Looking up an unknown name with [] would add it with offset 0, and the damage would then
    // land in the archive's own tag.
    ASSERT_EQ(f.at.count(c.record), 1u);
    // Changing the lowest bit turns the character, or the version, into a neighbouring one. The
    // length of the record stays the same, so the mismatch itself is what the reader must notice.
    f.bytes.b[f.at[c.record] + c.byte] ^= 0x01;
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    setValues(d, before);
    EXPECT_EQ(load(d, f.bytes.b), 0);
    // Exactly one box: the caller of the nested reader must not add a message of its own to the
    // one already shown.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // The late settings come after every damaged record.
    EXPECT_EQ(d.getProcessingState().selectFirst, before.selectFirst);
    // The session name is in the trial section, so it is new only when that section comes before
    // the damage. A damaged nested trial counts as well, because the names are stored ahead of the
    // trials.
    const bool trialsRead = !c.nothingRead && !layoutOf(c.version).trialsLast;
    EXPECT_EQ(d.getSessionName(), trialsRead ? stored.session : before.session);
    // In that layout the damaged record follows directly after tag and version, so the whole
    // dataset must be as setValues left it, with 0 trials.
    if (c.nothingRead) expectValues(d, before, 0);
  }
}

// The refusal has to come from comparing the count with what the archive can still hold. 2^30
// trial flags of four bytes would need 4 GiB, and these archives hold two numbers at that point.
TEST(MEGDatasetOlderArchive, StoredCountsBeyondTheArchiveAreRefusedBeforeAllocating) {
  struct Case {
    const char* name;
    int version;
    int trials;
    INT64 paths;
  } cases[] = {
      {"trial count of nested trials", 20120326, 1 << 30, 0},
      {"trial count of flagged trials", 20150724, 1 << 30, 0},
      {"negative trial count", 20120326, -2, 0},
      {"path count", 20120326, 1, INT64{1} << 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b;
    b.str("MEGDATASETQV").i32(c.version).i32(c.trials).i32(0).i32(0).i32(0).str("/f/").i64(c.paths);
    // The row with the path count ends the reading at that count, so names are written only for
    // the other rows. The two numbers after the session are the dataset flag and the slot flag,
    // which must be set for the trial flags to be read.
    if (c.paths == 0) b.str("doc").str("session").i32(1).i32(1);
    b.i32(1).i32(0);  // a few flags, far fewer than the count
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    EXPECT_EQ(load(d, b.b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(kNotDataset));
    // A refused count must not leave a slot block behind, not even an empty one.
    EXPECT_FALSE(d.getTrialStore().slots.exist());
  }
}

TEST(MEGDatasetOlderArchive, ACutOffOlderArchiveThrows) {
  const Values stored = makeValues(0);
  // The three archives end in different sections: the further MEG information, the trial section
  // and the late settings.
  for (int version : {20080609, 20150806, 20200729}) {
    Values expected;
    const Fixture f = olderArchive(layoutOf(version), stored, expected);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    // One byte less cuts the last value in two. The end of the data is reported by the archive's
    // exception and not by a return value of 0, so a caller has to be ready for both.
    EXPECT_THROW(load(d, f.bytes.cut(f.bytes.b.size() - 1).b), CArchiveException) << version;
  }
}

}  // namespace
