// The wave set's text export (the files, their names, headers and ranges) and its channel table.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include "afx/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;
using Buffer = std::vector<unsigned char>;

constexpr const char* kAll = "Would you like to export all virtual channels' data?";
constexpr const char* kSmall = "Selected Size <= 1? Export the entire epoch data?";

CVirtChnlWaveqv* channel(const char* name, std::vector<double> values) {
  auto* w = new CVirtChnlWaveqv;
  w->showName = name;
  w->addData(static_cast<INT64>(values.size()), values.data());
  return w;
}

// Slots: "A" (3 samples), empty, "C" (4 samples); current 2, selection 1 .. 2.
void fill(CFaceVirtChnlWaveqv& set) {
  set.setName = CString("Run α");
  set.Add(channel("A", {1.5, -2.5, 3.5}));
  set.Add(nullptr);
  set.Add(channel("C", {0.25, 1e-7, -4, 8}));
  set.current = 2;
  set.selectStart = 1;
  set.selectEnd = 2;
}

// A string as the export writes it: UTF-16LE code units and one zero unit.
Buffer utf16z(const CString& text) {
  Buffer b;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetString()[i];
    b.push_back(static_cast<unsigned char>(c & 0xFF));
    b.push_back(static_cast<unsigned char>(c >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

// What a channel itself writes for these arguments, so the test checks which channels the export
// hands on, in which order and with which range.
Buffer channelText(CVirtChnlWaveqv& w, INT64 first, INT64 last, int useRange, const TempDir& dir) {
  const std::string path = dir.path() + "/one-channel.bin";
  {
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    w.exportVsData2TxtFile(file, first, last, useRange);
    file.Close();
  }
  Buffer b = testsupport::readFileBytes(path);
  std::filesystem::remove(path);
  return b;
}

Buffer join(std::initializer_list<Buffer> parts) {
  Buffer out;
  for (const Buffer& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), dir.path()).string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FaceVirtChnlWaveExport, NothingWithoutChannelsOrAPath) {
  TempDir dir;
  {
    CFaceVirtChnlWaveqv empty;
    MessageBoxRecorder boxes;
    FileDialogScript files;
    EXPECT_EQ(empty.exportVirtualData2TxtFile(0, 0), 0);
    EXPECT_TRUE(files.requests().empty());
    EXPECT_EQ(boxes.count(), 0u);
  }
  CFaceVirtChnlWaveqv set;
  fill(set);
  MessageBoxRecorder boxes;
  FileDialogScript files;
  files.cancel();
  EXPECT_EQ(set.exportVirtualData2TxtFile(1, 1), 0);
  ASSERT_EQ(files.requests().size(), 1u);
  const FileDialogRequest& r = files.requests()[0];
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.filter, CString("Virtual Channel data(*.txt)|*.txt|All Files(*.*)|*.*||"));
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_TRUE(r.fileName.IsEmpty());
  EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(filesIn(dir).empty());
}

// One file: the header naming the set, then the channels' own texts with the selection's bounds.
TEST(FaceVirtChnlWaveExport, OneFileForAllOrTheCurrentChannel) {
  struct Case {
    const char* chosen;    // under the folder
    const char* written;   // the file that holds the export
    int useSelection;
    int filePerChannel;
    std::vector<int> answers;  // to the questions, in order
    bool all;
    int useRangeAfter;
  } cases[] = {
      {"out", "out.txt", 0, 0, {IDYES}, true, 0},                  // ".txt" appended
      {"out.TXT", "out.TXT.txt", 1, 0, {IDYES}, true, 1},          // ".txt" is looked for as written
      {"data.txt.bak", "data.txt.bak", 0, 0, {IDYES}, true, 0},    // a name holding ".txt" as it is
      {"cur", "cur.txt", 0, 1, {IDNO}, false, 0},                  // No: the current channel only
      {"sel", "sel.txt", 1, 0, {IDNO}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    TempDir dir;
    CFaceVirtChnlWaveqv set;
    fill(set);
    MessageBoxRecorder boxes;
    for (int a : c.answers) boxes.answer(a);
    FileDialogScript files;
    files.choose(dir.file(c.chosen));
    EXPECT_EQ(set.exportVirtualData2TxtFile(c.useSelection, c.filePerChannel), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.texts()[0], CString(kAll));
    const std::string expectedName = c.written;
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{expectedName});
    Buffer expected = utf16z(CString("DataName:Run α \n"));
    if (c.all) expected = join({expected, channelText(*set.channelAt(0), 1, 2, c.useRangeAfter, dir)});
    expected = join({expected, channelText(*set.channelAt(2), 1, 2, c.useRangeAfter, dir)});
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/" + expectedName), expected);
  }
}

// A selection of one sample asks whether to export the whole epoch: No keeps the sample.
TEST(FaceVirtChnlWaveExport, SelectionOfOneSampleAsks) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    TempDir dir;
    CFaceVirtChnlWaveqv set;
    fill(set);
    set.selectStart = set.selectEnd = 1;
    MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    boxes.answer(answer);
    FileDialogScript files;
    files.choose(dir.file("one.txt"));
    EXPECT_EQ(set.exportVirtualData2TxtFile(1, 0), 1);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.texts()[1], CString(kSmall));
    const int useRange = answer == IDNO ? 1 : 0;
    const Buffer expected = join({utf16z(CString("DataName:Run α \n")), channelText(*set.channelAt(0), 1, 1, useRange, dir),
                                  channelText(*set.channelAt(2), 1, 1, useRange, dir)});
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/one.txt"), expected);
    if (answer == IDNO) {
      EXPECT_NE(expected, join({utf16z(CString("DataName:Run α \n")), channelText(*set.channelAt(0), 1, 1, 0, dir),
                                channelText(*set.channelAt(2), 1, 1, 0, dir)}));
    }
  }
}

// One file per channel: named by the base name and the channel's index (an empty slot keeps its
// index); ".txt" is taken out of the file name only, never out of a folder's name.
TEST(FaceVirtChnlWaveExport, OneFilePerChannel) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "/keep.txt");
  CFaceVirtChnlWaveqv set;
  fill(set);
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  FileDialogScript files;
  files.choose(dir.file("keep.txt/run.txt"));
  EXPECT_EQ(set.exportVirtualData2TxtFile(0, 1), 1);
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"keep.txt/run0.txt", "keep.txt/run2.txt"}));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/keep.txt/run0.txt"),
            join({utf16z(CString("DataName:Run α 0 \n")), channelText(*set.channelAt(0), 1, 2, 0, dir)}));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/keep.txt/run2.txt"),
            join({utf16z(CString("DataName:Run α 2 \n")), channelText(*set.channelAt(2), 1, 2, 0, dir)}));
}

// A file that cannot be written, or no current channel to write, is a failure the caller sees.
TEST(FaceVirtChnlWaveExport, FailuresAreReported) {
  struct Case {
    const char* name;
    const char* chosen;
    int filePerChannel;
    int answer;
    INT64 current;
    const char* message;
  } cases[] = {
      {"missing folder", "nowhere/out.txt", 0, IDYES, 2, "Cannot write the file "},
      {"missing folder, per channel", "nowhere/out.txt", 1, IDYES, 2, "Cannot write the file "},
      {"current outside the list", "out.txt", 0, IDNO, 7, "No current virtual channel to export!"},
      {"current on the empty slot", "out.txt", 0, IDNO, 1, "No current virtual channel to export!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    CFaceVirtChnlWaveqv set;
    fill(set);
    set.current = c.current;
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    FileDialogScript files;
    files.choose(dir.file(c.chosen));
    EXPECT_EQ(set.exportVirtualData2TxtFile(0, c.filePerChannel), 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.texts()[1].Left(static_cast<int>(std::strlen(c.message))), CString(c.message));
    EXPECT_TRUE(filesIn(dir).empty());
  }
}

// ---- Channel table ----

namespace {

void place(CVirtChnlWaveqv& w, double x, double y, double z) {
  CVirtSnsParamqv p;
  p.location[0] = x;
  p.location[1] = y;
  p.location[2] = z;
  w.setVirtSnsParamqv(&p);
}

}  // namespace

// Values in A·m or T keep their digits; the IDs count the empty slot.
TEST(FaceVirtChnlWaveExport, ChannelTableShowsEveryChannel) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  place(*set.channelAt(0), 0.0125, -0.03, 0.07);
  place(*set.channelAt(2), -1e-9, 2.5e-15, 123456789.25);
  WAVE_PARAMX& m = set.channelAt(2)->waveParam;
  m.kurtosis = -1.25;
  m.skewness = 0.5;
  m.variance = 4e-30;
  m.standardDeviation = 2e-15;
  m.rms = 3.0000000004e-15;
  m.absTriple[2] = 7e-15;
  const CString expected(
      "ID, Sample, PostionX, PostionY, PositionZ, Kurtosis, Skewness, Variance(Std), RMS, Peak(AbsMax), Name \n"
      "0 3 0.0125 -0.03 0.07  0 0 0 0 0   A \n"
      "2 4 -1e-09 2.5e-15 123456789  -1.25 0.5 2e-15 3e-15 7e-15   C \n");
  CString table;
  EXPECT_EQ(set.channelTable(table), 1);
  EXPECT_EQ(table, expected);

  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(static_cast<CDlgRichInfoqv&>(d).m_szInfo, expected);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(set.showExportVirtWaves(), 1);
  ASSERT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString("Run α"));
}

TEST(FaceVirtChnlWaveExport, ChannelTableNeedsEverySensorRecord) {
  CFaceVirtChnlWaveqv set;
  fill(set);
  place(*set.channelAt(0), 1, 2, 3);  // the first has one, the last has none
  CString table("old");
  EXPECT_EQ(set.channelTable(table), 0);
  EXPECT_TRUE(table.IsEmpty());
  testsupport::DialogScript script;
  EXPECT_EQ(set.showExportVirtWaves(), 0);
  EXPECT_EQ(script.runs(), 0);
}
