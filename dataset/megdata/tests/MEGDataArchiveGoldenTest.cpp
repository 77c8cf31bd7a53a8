// Kept archives: a dataset built through its operations is stored in every layout the dataset
// writes (the dataset archive with its trial files, the acquisition archive, the dataset list,
// the older section forms, the binary and text exports) and compared byte for byte with the
// archives kept in data/; each kept archive read back and stored again gives the same bytes.
//
// The files name the test's temporary folder; it is replaced by a fixed folder before the bytes
// are compared. Running the test with SORAVEX_WRITE_GOLDENS=<folder> writes the kept archives
// anew into that folder, for a deliberate change of a layout.
#include "dataset/megdata/MEGDataqv.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Document.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

#include "dataset/megdata/tests/data/GoldenAcquiredArchive.inc"
#include "dataset/megdata/tests/data/GoldenDatasetArchive.inc"
#include "dataset/megdata/tests/data/GoldenDatasetList.inc"
#include "dataset/megdata/tests/data/GoldenExports.inc"
#include "dataset/megdata/tests/data/GoldenOlderSections.inc"
#include "dataset/megdata/tests/data/GoldenTrialFiles.inc"

using Blob = std::vector<BYTE>;

template <size_t N>
Blob blob(const char (&hex)[N]) {
  return testsupport::keptBytes(hex);
}

// ---- The temporary folder in the stored strings ------------------------------------------------

const char* const kFixedFolder = "/kept/dataset";

std::u16string utf16(const std::string& utf8) { return CString(utf8.c_str()).toUtf16(); }

// Every archive string that begins with `from` begins with `to` instead. Only the short string
// form (FF FE FF, a one-byte length) is rewritten; the folders here are short.
Blob replaceFolder(const Blob& in, const std::string& from, const std::string& to) {
  const std::u16string f = utf16(from), t = utf16(to);
  Blob pattern;
  for (char16_t c : f) {
    pattern.push_back(static_cast<BYTE>(c & 0xFF));
    pattern.push_back(static_cast<BYTE>(c >> 8));
  }
  Blob out;
  size_t i = 0;
  while (i < in.size()) {
    auto hit = std::search(in.begin() + static_cast<std::ptrdiff_t>(i), in.end(), pattern.begin(), pattern.end());
    const size_t at = static_cast<size_t>(hit - in.begin());
    if (hit == in.end()) {
      out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i), in.end());
      break;
    }
    // The string header: FF FE FF and the length in code units.
    EXPECT_GE(at, i + 4) << "a folder that does not begin a stored string";
    if (at < i + 4) return in;
    EXPECT_TRUE(in[at - 4] == 0xFF && in[at - 3] == 0xFE && in[at - 2] == 0xFF && in[at - 1] < 0xFF);
    const size_t length = in[at - 1] + t.size() - f.size();
    EXPECT_LT(length, 0xFFu);
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i), in.begin() + static_cast<std::ptrdiff_t>(at - 1));
    out.push_back(static_cast<BYTE>(length));
    for (char16_t c : t) {
      out.push_back(static_cast<BYTE>(c & 0xFF));
      out.push_back(static_cast<BYTE>(c >> 8));
    }
    i = at + pattern.size();
  }
  return out;
}

// The folder of the test in every form in which the files name it.
std::string folderOf(const testsupport::TempDir& dir) { return dir.path() + "/"; }
Blob fixed(const Blob& bytes, const testsupport::TempDir& dir) {
  Blob out = replaceFolder(bytes, folderOf(dir), std::string(kFixedFolder) + "/");
  // No other trace of the temporary folder may stay, or the comparison would depend on it.
  const std::u16string raw = utf16(dir.path());
  Blob pattern;
  for (char16_t c : raw) {
    pattern.push_back(static_cast<BYTE>(c & 0xFF));
    pattern.push_back(static_cast<BYTE>(c >> 8));
  }
  EXPECT_EQ(std::search(out.begin(), out.end(), pattern.begin(), pattern.end()), out.end());
  return out;
}
Blob placed(const Blob& bytes, const testsupport::TempDir& dir) {
  return replaceFolder(bytes, std::string(kFixedFolder) + "/", folderOf(dir));
}

Blob readFile(const CString& path) { return testsupport::readFileBytes(path.toUtf8()); }
void writeFile(const CString& path, const Blob& bytes) { testsupport::writeFileBytes(path.toUtf8(), bytes); }

// ---- Writing the kept archives anew -----------------------------------------------------------

void writeInclude(const std::string& name, const std::vector<std::pair<std::string, Blob>>& arrays,
                  const char* what) {
  testsupport::writeKeptBytes(name, arrays, what, "MEGDataArchiveGoldenTest");
}

// ---- The dataset, built through its operations ------------------------------------------------

// A trial of a MEG sensor, a MEG reference, an EEG electrode and a trigger channel, six samples
// each, from base on.
CMDTrialqv* goldenTrial(double base) {
  auto* t = new CMDTrialqv();
  EXPECT_EQ(t->allocateChannels(4), 1);
  const struct {
    unsigned type;
    const char* name;
  } channels[] = {{100, "MLC11"}, {10, "BR1"}, {302, "Cz"}, {600, "STIM"}};
  for (int c = 0; c < 4; ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    ch->setChannelType(channels[c].type);
    ch->setChannelName(channels[c].name, false);
    std::vector<double> v;
    for (int i = 0; i < 6; ++i) v.push_back(base + 10.0 * c + i * (c == 3 ? 0.0 : 1.5));
    if (c == 3) v[2] = 5.0;  // a trigger
    ch->addData(static_cast<INT64>(v.size()), v.data());
  }
  return t;
}

// Three trials in files of `folder`, the last one virtual and trial 1 loaded and current, with
// record information, markers of every kind, filter, display, channel flags, region, selection,
// fiducials and head location all away from what a new dataset holds.
void buildDataset(CMEGDataqv& d, CDocument& doc, const testsupport::TempDir& folder) {
  doc.SetPathName(folder.file("golden.meg"));
  ASSERT_EQ(d.setDocument(&doc, true), 1);
  CMEGRecordInfoqvProqv info;
  info.samplesPerTrial = 6;
  info.preTrigPts = 2;
  info.sampleRate = 500.0;
  info.orgSamplesPerTrial = 6;
  info.orgPreTrigPts = 2;
  info.orgSampleRate = 500.0;
  info.averageTrigValue = 3;
  info.channels = 4;
  info.trials = 3;
  ASSERT_EQ(d.setMEGRecordInfoqv(&info), 1);
  for (int t = 0; t < 3; ++t) ASSERT_EQ(d.addTrial(goldenTrial(100.0 * t), t == 2 ? 1 : 0), 1);
  // Saved once, as a document is, so that what follows reads the trials back from their files
  // (a trial read back stores its empty probe list as such) and is kept until the next save.
  ASSERT_EQ(d.saveTrialFiles(), 1);
  int recorded = 0, virtualTrials = 0;
  ASSERT_EQ(d.getTrialRecordVirtual(recorded, virtualTrials, 2), 3);
  ASSERT_EQ(d.setSessionName("Golden session"), 1);
  ASSERT_NE(d.getTrialqv(1), nullptr);

  ASSERT_EQ(d.checkInitChnlParam(d.getTrialqv(-1)), 1);
  ASSERT_EQ(d.setGoodChnl4Alltrials(1, 0), 1);
  ASSERT_EQ(d.setShowChnl4Alltrials(3, 0), 1);
  ASSERT_EQ(d.setSelectChnl4Alltrials(2, 1, false), 1);

  CMarkerManagerqv* triggers = d.getTrigManager();
  ASSERT_EQ(triggers->addTrigger(5, 1, 0, 0), 0);
  triggers->markerAt(0)->addClassifyTrial(1, 3, 2, 2, 500.0, 0.0);
  ASSERT_EQ(d.setTrig2Record(), 1);
  ASSERT_EQ(triggers->addTrigger(9, 0, 0, 0), 1);
  d.getMarkerManager()->newMegMarkerqv("Spike", RGB(1, 2, 3));
  d.getClassManager()->newMegMarkerqv("Class A", RGB(4, 5, 6));
  d.getThreshodMkManager()->newMegMarkerqv("Threshold", RGB(7, 8, 9));
  d.getPatternMkManager()->newMegMarkerqv("Pattern", RGB(10, 11, 12));
  d.getAiMarkWave2Disease()->newMegMarkerqv("AI", RGB(13, 14, 15));
  ASSERT_EQ(d.addTrialBadSegment(2.0, 8.0), 1);
  ASSERT_EQ(d.addSegment4Cut(1, 3), 1);

  CFilterDcLtSettingqv filter;
  filter.lowPassOn = 1;
  filter.lowPassHz = 40.0;
  filter.notchOn = 1;
  ASSERT_EQ(d.setFilterDcLtSettingqv(&filter), 1);

  d.setShowZoomMEGSensor(0.25);
  d.setShowZoomMEGRef(0.5);
  d.setShowZoomEEGSensor(0.75);
  d.setShowZoomEEGRef(1.25);
  d.setShowZoomTrig(7.5);
  d.setShowZoomOthers(2.25);
  ASSERT_EQ(d.setShowTimeScaleX(-2.5), 1);
  d.setShowVirtChnl(false);
  d.setShowSensor2DOverlap(false);
  ASSERT_NE(d.getShowMarkLineManager(3), nullptr);
  ASSERT_EQ(d.setROIDewar(-50.0, 60.0, 10.0, 110.0, -80.0, 70.0), 1);
  ASSERT_EQ(d.setSelect(1, 4), 1);

  ELCTD_POS_NAME_PXYZ points[3];
  const char* names[3] = {"nasion", "left", "right"};
  CPtrArray list;
  for (int i = 0; i < 3; ++i) {
    points[i].name = names[i];
    points[i].x = 1.0 + i;
    points[i].y = 2.0 * i;
    points[i].z = -3.0 + i;
    list.Add(&points[i]);
  }
  ASSERT_EQ(d.setEegFiducialPts(&list), 3);
  d.getHeadLocationDataset()->setSensorLocation(1.0, 2.0, 3.0);
}

// ---- Storing and loading through files --------------------------------------------------------

int storeFile(const CString& path, const std::function<int(CArchive&)>& write) {
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
  CArchive ar(&file, CArchive::store);
  const int result = write(ar);
  ar.Close();
  file.Close();
  return result;
}

int loadFile(const CString& path, const std::function<int(CArchive&)>& read) {
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeRead));
  CArchive ar(&file, CArchive::load);
  const int result = read(ar);
  EXPECT_EQ(ar.GetRemaining(), 0u);
  ar.Close();
  file.Close();
  return result;
}

const char* const kTrialNames[3] = {"goldenTrial0.trl", "goldenTrial1.trl", "goldenTrial2.trl"};

// The kept trial files, placed in the folder.
void placeTrialFiles(const testsupport::TempDir& dir) {
  const Blob kept[3] = {blob(kGoldenTrial0), blob(kGoldenTrial1), blob(kGoldenTrial2)};
  for (int t = 0; t < 3; ++t) writeFile(dir.file(kTrialNames[t]), placed(kept[t], dir));
}

void expectTrialFiles(const testsupport::TempDir& dir) {
  const Blob kept[3] = {blob(kGoldenTrial0), blob(kGoldenTrial1), blob(kGoldenTrial2)};
  for (int t = 0; t < 3; ++t) EXPECT_EQ(fixed(readFile(dir.file(kTrialNames[t])), dir), kept[t]) << kTrialNames[t];
}

// The section forms that only older releases wrote, in one archive.
int olderSections(CMEGDataqv& d, CArchive& ar) {
  using Section = int (CMEGDataqv::*)(CArchive&);
  const Section sections[] = {
      &CMEGDataqv::_Zold_00serializeMDTrialqv_doubleStoreOpenTrl,
      &CMEGDataqv::_Zold_00serializeMDTrialqvsml,
      &CMEGDataqv::_zold_01serializeFiducialPts,
      &CMEGDataqv::_zold_Zold_02serializeTrigs_obsolete20140421,
      &CMEGDataqv::_Zold_02serializeTrigs,
      &CMEGDataqv::_Zold_02serializeTrigs20170706,
      &CMEGDataqv::_04serializeProcessInfo,
      &CMEGDataqv::_09serializeShowInfo_obsolete20120419,
      &CMEGDataqv::_09serializeShowInfo_obsolete20220918,
      &CMEGDataqv::_Zold_12serializeParam4AllTrlChnlShow,
      &CMEGDataqv::_zold_13serializeSelectCut,
      &CMEGDataqv::_04serializeAcqProcessInfo,
      &CMEGDataqv::_09serializeAcqShowInfo_obsolete20220918,
      &CMEGDataqv::_12serializeAcqParam4AllTrlChnlShow_obsolete20220418,
  };
  for (Section s : sections)
    if (!(d.*s)(ar)) return 0;
  return 1;
}

// ---- The layouts ---------------------------------------------------------------------------------

TEST(MEGDataKeptArchives, EveryLayoutOfABuiltDatasetIsStoredAsKept) {
  testsupport::MessageBoxRecorder boxes(IDYES);
  testsupport::TempDir dir;
  CDocument doc;
  CMEGDataqv d;
  buildDataset(d, doc, dir);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : std::string());

  const CString archive = dir.file("golden.meds");
  ASSERT_EQ(storeFile(archive, [&](CArchive& ar) { return d.serializeqv(ar); }), 1);
  const Blob dataset = fixed(readFile(archive), dir);
  Blob trials[3];
  for (int t = 0; t < 3; ++t) trials[t] = fixed(readFile(dir.file(kTrialNames[t])), dir);

  const CString acquired = dir.file("golden.mega");
  ASSERT_EQ(storeFile(acquired, [&](CArchive& ar) { return d.serializeRecordMe(ar, &doc); }), 1);
  const Blob acquisition = fixed(readFile(acquired), dir);

  int olderResult = 0;
  const Blob older = fixed(testsupport::storeWith([&](CArchive& ar) { return olderSections(d, ar); }, &olderResult), dir);
  EXPECT_EQ(olderResult, 1);

  CMemFile binary;
  ASSERT_EQ(d.export_importMEGData(&binary, false, -1), 1);
  const Blob exported = fixed(binary.Detach(), dir);
  Blob text;
  {
    testsupport::FileDialogScript files;
    files.choose(dir.file("golden.txt"));
    testsupport::MessageBoxRecorder answers(IDYES);  // every channel, the shown ones only
    ASSERT_EQ(d.exportMEGData2TxtFile(1, 0, -1, -1), 1);
    text = readFile(dir.file("golden.txt"));
  }

  // The dataset list: a dataset built alike in a folder of its own, and a new one.
  testsupport::TempDir listDir;
  CDocument listDoc;
  Blob listed;
  {
    CArrayMEDataSet09File list;
    auto* built = new CMEGDataqv();
    list.addNewData(built);
    buildDataset(*built, listDoc, listDir);
    ASSERT_FALSE(HasFatalFailure());
    list.addNewData(new CMEGDataqv());
    const CString path = listDir.file("golden.list");
    ASSERT_EQ(storeFile(path, [&](CArchive& ar) { return list.serialize(ar, &listDoc); }), 1);
    listed = fixed(readFile(path), listDir);
    expectTrialFiles(listDir);
  }
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : std::string());

  writeInclude("GoldenDatasetArchive.inc", {{"kGoldenDataset", dataset}},
               "The dataset archive of the built dataset, its folder fixed.");
  writeInclude("GoldenTrialFiles.inc",
               {{"kGoldenTrial0", trials[0]}, {"kGoldenTrial1", trials[1]}, {"kGoldenTrial2", trials[2]}},
               "The three trial files of the built dataset, their folder fixed.");
  writeInclude("GoldenAcquiredArchive.inc", {{"kGoldenAcquired", acquisition}},
               "The acquisition archive of the built dataset, its folder fixed.");
  writeInclude("GoldenOlderSections.inc", {{"kGoldenOlderSections", older}},
               "The section forms of older releases, stored from the built dataset one after another.");
  writeInclude("GoldenExports.inc", {{"kGoldenBinaryExport", exported}, {"kGoldenTextExport", text}},
               "The binary trial export and the text export of the shown channels in the selection.");
  writeInclude("GoldenDatasetList.inc", {{"kGoldenDatasetList", listed}},
               "A dataset list of a built dataset and a new one, its folder fixed.");

  EXPECT_EQ(dataset, blob(kGoldenDataset));
  EXPECT_EQ(trials[0], blob(kGoldenTrial0));
  EXPECT_EQ(trials[1], blob(kGoldenTrial1));
  EXPECT_EQ(trials[2], blob(kGoldenTrial2));
  EXPECT_EQ(acquisition, blob(kGoldenAcquired));
  EXPECT_EQ(older, blob(kGoldenOlderSections));
  EXPECT_EQ(exported, blob(kGoldenBinaryExport));
  EXPECT_EQ(text, blob(kGoldenTextExport));
  EXPECT_EQ(listed, blob(kGoldenDatasetList));
}

TEST(MEGDataKeptArchives, TheKeptDatasetArchiveReadsBackAndStoresTheSameBytes) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  placeTrialFiles(dir);
  const CString path = dir.file("golden.meds");
  writeFile(path, placed(blob(kGoldenDataset), dir));
  CMEGDataqv d;
  ASSERT_EQ(loadFile(path, [&](CArchive& ar) { return d.serializeqv(ar); }), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.getTotalTrial(), 3);
  EXPECT_EQ(d.getCurrentTrialIndx(), 1);
  ASSERT_NE(d.getCurrentTrialPt(), nullptr);
  const CString again = dir.file("again.meds");
  ASSERT_EQ(storeFile(again, [&](CArchive& ar) { return d.serializeqv(ar); }), 1);
  EXPECT_EQ(fixed(readFile(again), dir), blob(kGoldenDataset));
  expectTrialFiles(dir);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGDataKeptArchives, TheKeptDatasetListReadsBackAndStoresTheSameBytes) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  placeTrialFiles(dir);
  const CString path = dir.file("golden.list");
  writeFile(path, placed(blob(kGoldenDatasetList), dir));
  CDocument doc;
  doc.SetPathName(dir.file("golden.meg"));
  CArrayMEDataSet09File list;
  ASSERT_EQ(loadFile(path, [&](CArchive& ar) { return list.serialize(ar, &doc); }), 1);
  ASSERT_EQ(list.getTotalDataset(), 2);
  EXPECT_EQ(list.getSessionData(0)->getTotalTrial(), 3);
  const CString again = dir.file("again.list");
  ASSERT_EQ(storeFile(again, [&](CArchive& ar) { return list.serialize(ar, &doc); }), 1);
  EXPECT_EQ(fixed(readFile(again), dir), blob(kGoldenDatasetList));
  expectTrialFiles(dir);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGDataKeptArchives, TheKeptAcquisitionArchiveReadsBackAndStoresTheSameBytes) {
  // Its trial list names no acquired trial files: reading keeps the trial store as stored and
  // says that the trials could not be converted, which fails the read.
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  const CString path = dir.file("golden.mega");
  writeFile(path, placed(blob(kGoldenAcquired), dir));
  CMEGDataqv d;
  ASSERT_EQ(loadFile(path, [&](CArchive& ar) { return d.serializeRecordMe(ar, nullptr); }), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Import recorded trial to data trail error!"});
  const CString again = dir.file("again.mega");
  ASSERT_EQ(storeFile(again, [&](CArchive& ar) { return d.serializeRecordMe(ar, nullptr); }), 1);
  EXPECT_EQ(fixed(readFile(again), dir), blob(kGoldenAcquired));
}

TEST(MEGDataKeptArchives, TheKeptOlderSectionsReadBackAndStoreTheSameBytes) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  placeTrialFiles(dir);
  CMEGDataqv d;
  const Blob kept = placed(blob(kGoldenOlderSections), dir);
  ULONGLONG left = 1;
  ASSERT_EQ(testsupport::loadWith(kept, [&](CArchive& ar) { return olderSections(d, ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  int result = 0;
  EXPECT_EQ(fixed(testsupport::storeWith([&](CArchive& ar) { return olderSections(d, ar); }, &result), dir),
            blob(kGoldenOlderSections));
  EXPECT_EQ(result, 1);
}

TEST(MEGDataKeptArchives, TheKeptBinaryExportImportsAndExportsTheSameBytes) {
  testsupport::MessageBoxRecorder boxes(IDYES);
  CMEGDataqv d;
  CMEGRecordInfoqvProqv info;
  info.sampleRate = 500.0;  // the file's rate is compared with the dataset's, not taken
  ASSERT_EQ(d.setMEGRecordInfoqv(&info), 1);
  CMemFile in(blob(kGoldenBinaryExport));
  ASSERT_EQ(d.export_importMEGData(&in, true, -1), 1);
  CMemFile out;
  ASSERT_EQ(d.export_importMEGData(&out, false, -1), 1);
  EXPECT_EQ(out.Detach(), blob(kGoldenBinaryExport));
}

}  // namespace
