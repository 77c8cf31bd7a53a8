// Tests of the text exports of a trial and of the binary trial file.
#include "dataset/megdata/MEGData9FileB.h"

#include "afx/File.h"
#include "afxui/CommonDialogs.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using Buffer = std::vector<unsigned char>;

// These texts are compared character for character with what the message boxes showed. The samples
// export asks the first two in this order, and the third only when a selection of a single point
// is to be used.
const char* const kAllChannels = "Would you like to export all channels' data?";
const char* const kShownOnly = "Would you like to export visible channel only?";
const char* const kWholeTrial = "Selected Size <= 1? Export the entire epoch or trial?";

// A text piece as the exports write it: UTF-16LE units, then one zero unit.
Bytes& text(Bytes& b, const std::string& s) {
  // Nothing but the zero unit marks where a piece ends, as no length is written: "Sess \n" has six
  // characters and takes 14 bytes with its zero unit.
  for (char16_t u : CString(s.c_str()).toUtf16()) b.u16(u);
  return b.u16(0);
}

// The samples of channel c of a test trial: c * 10 + 1, c * 10 + 2, ...
std::vector<double> samplesOf(int c, int n) {
  // Channel 2 with n = 4 gives 21, 22, 23, 24. Up to ten samples a channel no value occurs twice,
  // so a wrong channel or a shifted range shows up in the exported text.
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(c * 10 + i + 1);
  return v;
}

// A dataset of `trials` slots whose trial `loaded` (-1 none) is in memory and current, with
// three channels "C0", "C1", "C2" of four samples; session "Sess", 250 Hz.
void makeDataset(CMEGDataqv& d, int trials = 2, int loaded = 1) {
  d.setTrialSlots(trials, true);
  // Each slot gets a path, loaded or not, because the import test checks that the dataset holds as
  // many paths as trials.
  for (int i = 0; i < trials; ++i) datasettest::addTrialPath(d, CString("/nowhere/t.trl"));
  // With loaded = -1 the current trial is slot 0, which is not in memory. That is the second state
  // in which an export has nothing to write.
  d.setCurrentTrialIndx(loaded >= 0 ? loaded : 0);
  d.setSessionName("Sess");
  d.getMEGRecordInfoqv()->sampleRate = 250.0;
  d.getMEGRecordInfoqv()->samplesPerTrial = 4;
  if (loaded < 0) return;
  // Nothing here deletes the trial: it is left to the dataset by the call of setLoadedTrial at the
  // end.
  auto* t = new CMDTrialqv();
  EXPECT_EQ(t->allocateChannels(3), 1);
  for (int c = 0; c < 3; ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    ch->setChannelName(CString(("C" + std::to_string(c)).c_str()), false);
    const auto v = samplesOf(c, 4);
    ch->addData(4, v.data());
  }
  // The current channel is 2 and not 0, so an export that takes the trial's current channel can be
  // told from one that falls back to the first.
  t->setStoredCurrentChannel(2);
  d.setLoadedTrial(loaded, t);
}

// The block of channel c with the samples from..to (a channel has no sensor object here).
void block(Bytes& b, int c, int from, int to) {
  // The heading states the channel's four samples even when from..to covers fewer, because the
  // export does not shorten this count for a selection.
  std::string s = " C" + std::to_string(c) + " Samples: 4 \n";
  for (int i = from; i <= to; ++i) {
    char v[32];
    // The formula is the one of samplesOf and must change together with it. Channel 1 with the
    // samples 1 to 2 gives "12.000000 13.000000 ", each number with a space after it.
    std::snprintf(v, sizeof v, "%f ", static_cast<double>(c * 10 + i + 1));
    s += v;
  }
  // Heading, numbers and the last line feed form one piece, so a block has a single zero unit, at
  // its end.
  text(b, s + "\n");
}

// The session name and the rate are those makeDataset sets, so the two must agree. The trial is
// written as its zero-based index: the usual loaded trial gives "Trial: 1".
Bytes header(int trial) {
  Bytes b;
  return text(b, "DataName:Sess Trial: " + std::to_string(trial) + " SamplingRate: 250.000000 \n");
}

// The sample range is zero-based and includes both ends: {1, 0, 3} is the whole of channel 1, and
// {0, 2, 2} is the single value 3 of channel 0.
struct Block {
  int channel, from, to;
};
// The header comes once, and the blocks follow in the order given, so a test also fixes the order
// of the channels in the file.
Buffer samplesFile(int trial, const std::vector<Block>& blocks) {
  Bytes b = header(trial);
  for (const Block& k : blocks) block(b, k.channel, k.from, k.to);
  return b.b;
}

bool exists(const CString& path) { return CFile::Exists(path); }

// ---- Samples text ------------------------------------------------------------------------------

TEST(MEGDataTextExport, AllChannelsOfTheTrialByteForByte) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);  // all channels
  boxes.answer(IDNO);   // not only the shown ones
  CMEGDataqv d;
  makeDataset(d);
  files.choose(dir.file("out"));  // typed without the extension
  // The arguments are the selection mode, one file a channel, the trial and the channel. A trial
  // of -1 takes the current one, here 1.
  EXPECT_EQ(d.exportMEGData2TxtFile(0, 0, -1, -1), 1);

  ASSERT_EQ(files.requests().size(), 1u);
  const FileDialogRequest& r = files.requests()[0];
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.filter, CString("MEG Channel data(*.txt)|*.txt|All Files(*.*)|*.*||"));
  EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{kAllChannels, kShownOnly}));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/out.txt"), samplesFile(1, {{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}));
  // The extension is added before the file is made, so nothing may be left under the name as it
  // was typed.
  EXPECT_FALSE(exists(dir.file("out")));
}

// Each row makes the same call on a new dataset and differs only in the answers, the channel, the
// selection and the shown flags. The file and the list of questions together show which of these
// the export obeyed.
TEST(MEGDataTextExport, ChannelAndSelectionChoices) {
  struct Case {
    const char* name;
    int selectionMode;
    // The answers are used up in the order of the questions, so a third one is given only in the
    // rows where a single point is selected in selection mode.
    std::vector<int> answers;  // all channels, shown only, then the whole-trial question
    int channel;
    // Both ends belong to the selection: 1 to 2 writes the second and third samples, which are 2
    // and 3 for channel 0. Most rows store 1 to 1 with mode 0, and there a single point must not
    // lead to the third question.
    INT64 selectFirst, selectLast;
    bool shownFlags;  // channel 1 hidden; otherwise the dataset has no shown flags
    std::vector<Block> blocks;
    bool asksWholeTrial;
  } cases[] = {
      {"the given channel", 0, {IDNO, IDNO}, 1, 1, 1, false, {{1, 0, 3}}, false},
      {"the trial's current channel", 0, {IDNO, IDNO}, -1, 1, 1, false, {{2, 0, 3}}, false},
      {"a channel beyond the trial is clamped", 0, {IDNO, IDNO}, 9, 1, 1, false, {{2, 0, 3}}, false},
      {"shown only skips a hidden channel", 0, {IDYES, IDYES}, -1, 1, 1, true, {{0, 0, 3}, {2, 0, 3}}, false},
      {"shown only without flags writes every channel", 0, {IDYES, IDYES}, -1, 1, 1, false,
       {{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}, false},
      {"hidden channels are written when not asked for shown only", 0, {IDYES, IDNO}, -1, 1, 1, true,
       {{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}, false},
      {"the selected points", 1, {IDYES, IDNO}, -1, 1, 2, false, {{0, 1, 2}, {1, 1, 2}, {2, 1, 2}}, false},
      {"one selected point, whole trial", 1, {IDNO, IDNO, IDYES}, 0, 2, 2, false, {{0, 0, 3}}, true},
      {"one selected point, kept", 1, {IDNO, IDNO, IDNO}, 0, 2, 2, false, {{0, 2, 2}}, true},
      {"the selection is ignored without selection mode", 0, {IDNO, IDNO}, 0, 1, 2, false, {{0, 0, 3}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    for (int a : c.answers) boxes.answer(a);
    CMEGDataqv d;
    makeDataset(d);
    // The selection is stored in every row, also with mode 0, so that ignoring it is tested and
    // not merely its absence.
    datasettest::storeSelection(d, c.selectFirst, c.selectLast);
    if (c.shownFlags) {
      const int shown[] = {1, 0, 1};
      ASSERT_EQ(d.setChannelFlags(3, nullptr, shown, nullptr, nullptr), 1);
    }
    files.choose(dir.file("out.txt"));
    EXPECT_EQ(d.exportMEGData2TxtFile(c.selectionMode, 0, -1, c.channel), 1);
    // Both questions are expected even after a "no" to the first: the export asks about the shown
    // channels also when it will write a single one.
    std::vector<CString> asked{kAllChannels, kShownOnly};
    if (c.asksWholeTrial) asked.push_back(kWholeTrial);
    EXPECT_EQ(boxes.texts(), asked);
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/out.txt"), samplesFile(1, c.blocks));
  }
}

// The channel index goes between the typed name and its extension, so "ch.txt" becomes "ch0.txt"
// and "ch2.txt". Each file starts with the full header, as if its channel had been exported alone.
TEST(MEGDataTextExport, OneFileAChannelNamesTheFilesByChannelIndex) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);  // all channels
  boxes.answer(IDYES);  // shown only
  CMEGDataqv d;
  makeDataset(d);
  const int shown[] = {1, 0, 1};
  ASSERT_EQ(d.setChannelFlags(3, nullptr, shown, nullptr, nullptr), 1);
  files.choose(dir.file("ch.txt"));
  EXPECT_EQ(d.exportMEGData2TxtFile(0, 1, -1, -1), 1);
  // The hidden channel leaves a gap in the numbering.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/ch0.txt"), samplesFile(1, {{0, 0, 3}}));
  EXPECT_FALSE(exists(dir.file("ch1.txt")));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/ch2.txt"), samplesFile(1, {{2, 0, 3}}));
  // The typed name serves only as a pattern here, and no file may be made under it.
  EXPECT_FALSE(exists(dir.file("ch.txt")));
}

TEST(MEGDataTextExport, OneFileAChannelKeepsATxtInsideAFolderName) {
  testsupport::TempDir dir;
  // The folder name itself contains ".txt". An export that cut the path at the first ".txt" would
  // write "a0.txt" beside the folder instead of "ch0.txt" inside it.
  ASSERT_EQ(std::system(("mkdir '" + dir.path() + "/a.txt.d'").c_str()), 0);
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  boxes.answer(IDNO);
  CMEGDataqv d;
  makeDataset(d);
  // The path holds ".txt" already, so it is used as typed; its folder stays the folder.
  files.choose(dir.file("a.txt.d/ch"));
  EXPECT_EQ(d.exportMEGData2TxtFile(0, 1, -1, -1), 1);
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/a.txt.d/ch" + std::to_string(c) + ".txt"),
              samplesFile(1, {{c, 0, 3}}));
}

// The second argument asks for one file a channel, but the answer "no" to all channels goes before
// it: the single channel is written under the typed name, without an index.
TEST(MEGDataTextExport, OneFileAChannelNeedsAllChannels) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  boxes.answer(IDNO);
  CMEGDataqv d;
  makeDataset(d);
  files.choose(dir.file("ch.txt"));
  EXPECT_EQ(d.exportMEGData2TxtFile(0, 1, -1, 0), 1);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/ch.txt"), samplesFile(1, {{0, 0, 3}}));
  EXPECT_FALSE(exists(dir.file("ch0.txt")));
}

// ---- Sensor information text -------------------------------------------------------------------

TEST(MEGDataTextExport, SensorInformationByteForByte) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  makeDataset(d, 3, 2);
  // Trial 2 of three is loaded and current, so the index written below can be neither the first
  // trial nor the one the other tests use.
  files.choose(dir.file("sensors"));
  EXPECT_EQ(d.exportSnsrInf2TxtFile(-1), 1);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter, CString("Sensor Info(*.txt)|*.txt|All Files(*.*)|*.*||"));
  Bytes b;
  // Session name, trial index and each channel name are separate pieces, each with its own line
  // feed and zero unit, unlike a samples block, which is one piece.
  text(b, "Sess \n");
  text(b, "2 \n");
  for (int c = 0; c < 3; ++c) text(b, "C" + std::to_string(c) + " \n");
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/sensors.txt"), b.b);
  // This export asks nothing, neither about channels nor about a selection.
  EXPECT_EQ(boxes.count(), 0u);
}

// ---- What all exports share --------------------------------------------------------------------

using Export = int (*)(CMEGDataqv&);
// One way to run an export, so that the tests below can put all three through the same checks. The
// extension is the one the export adds to a name typed without it.
struct ExportKind {
  const char* name;
  Export run;
  const char* extension;
};
// The lambdas capture nothing and therefore convert to the plain function pointer of Export. Only
// the samples export asks questions of its own, which the tests below allow for.
const ExportKind kExports[] = {
    {"samples", [](CMEGDataqv& d) { return d.exportMEGData2TxtFile(0, 0, -1, -1); }, ".txt"},
    {"sensor information", [](CMEGDataqv& d) { return d.exportSnsrInf2TxtFile(-1); }, ".txt"},
    {"binary", [](CMEGDataqv& d) { return d.exportMEGData(-1); }, ".mtb"},
};

// Two states count as nothing to write: a dataset without trials, and one whose current trial has
// a slot but is not in memory. Both must be noticed before the file dialog opens.
TEST(MEGDataExports, NothingToWriteShowsNoDialog) {
  for (const ExportKind& e : kExports) {
    SCOPED_TRACE(e.name);
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv empty;
    EXPECT_EQ(e.run(empty), 0);
    CMEGDataqv unloaded;
    makeDataset(unloaded, 2, -1);
    EXPECT_EQ(e.run(unloaded), 0);
    EXPECT_TRUE(files.requests().empty());
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(MEGDataExports, ATrialIndexIsClampedAndMustBeInMemory) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  makeDataset(d, 2, 1);
  files.choose(dir.file("s.txt"));
  EXPECT_EQ(d.exportSnsrInf2TxtFile(7), 1);  // clamped to trial 1, which is loaded
  Bytes b;
  text(b, "Sess \n");
  text(b, "1 \n");
  for (int c = 0; c < 3; ++c) text(b, "C" + std::to_string(c) + " \n");
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/s.txt"), b.b);
  EXPECT_EQ(d.exportSnsrInf2TxtFile(-5), 0);  // clamped to trial 0, which lives in its file
  // Still the one request of the first call: the second call returned before it showed a dialog.
  EXPECT_EQ(files.requests().size(), 1u);
}

// That no box appears also fixes an order for the samples export: its questions come after the
// file dialog, so a user who cancels is never asked them.
TEST(MEGDataExports, CancellingWritesNothingAndAsksNothing) {
  for (const ExportKind& e : kExports) {
    SCOPED_TRACE(e.name);
    testsupport::TempDir dir;
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    files.cancel();
    CMEGDataqv d;
    makeDataset(d);
    EXPECT_EQ(e.run(d), 0);
    EXPECT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(MEGDataExports, AFileThatCannotBeMadeIsSaidAndGivesZero) {
  for (const ExportKind& e : kExports) {
    SCOPED_TRACE(e.name);
    testsupport::TempDir dir;
    testsupport::FileDialogScript files;
    // The default answer "no" settles the questions of the samples export, which then tries to
    // write a single channel; the other two exports do not ask any.
    testsupport::MessageBoxRecorder boxes(IDNO);
    const CString target = dir.file(std::string("missing/out") + e.extension);
    files.choose(target);
    CMEGDataqv d;
    makeDataset(d);
    EXPECT_EQ(e.run(d), 0);
    // After the samples export's own questions, the file that could not be written, and nothing else.
    ASSERT_GE(boxes.count(), 1u);
    CString said;
    // The message names the full path. The target already ends in the right extension, so it is
    // the path exactly as chosen.
    said.Format("The file %s could not be written!", target);
    EXPECT_EQ(boxes.last(), said);
    // The bound is written as i + 1 < count because the count is unsigned. The last text is left
    // out, as it is the message checked above.
    for (size_t i = 0; i + 1 < boxes.count(); ++i)
      EXPECT_TRUE(boxes.texts()[i] == CString(kAllChannels) || boxes.texts()[i] == CString(kShownOnly))
          << boxes.texts()[i];
    // A failed export must not make the folder that was missing.
    EXPECT_FALSE(exists(dir.file("missing")));
  }
}

TEST(MEGDataExports, OneFileAChannelThatCannotBeMadeIsSaid) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);  // all channels
  boxes.answer(IDNO);   // not only the shown ones
  files.choose(dir.file("missing/c.txt"));
  CMEGDataqv d;
  makeDataset(d);
  EXPECT_EQ(d.exportMEGData2TxtFile(0, 1, -1, -1), 0);
  CString said;
  // The message names the file of the first channel, "c0.txt", and not the typed "c.txt", since
  // the indexed file is the one that could not be made.
  said.Format("The file %s could not be written!", dir.file("missing/c0.txt"));
  EXPECT_EQ(boxes.last(), said);
}

TEST(MEGDataExports, AnExistingFileUnderTheAddedExtensionIsReplacedOnlyWhenAgreed) {
  for (const ExportKind& e : kExports) {
    SCOPED_TRACE(e.name);
    testsupport::TempDir dir;
    const std::string target = dir.path() + "/out" + e.extension;
    // Three bytes that no export would write, so that a kept file and a replaced one can be told
    // apart.
    testsupport::writeFileBytes(target, {1, 2, 3});
    // "No" has to come first: it leaves the three bytes in place, so the round with "yes" still
    // finds a file to ask about.
    for (int answer : {IDNO, IDYES}) {
      testsupport::FileDialogScript files;
      // The queued answer goes to the first question, about replacing. Later ones get the default
      // "no", which still lets the samples export write one channel and return 1.
      testsupport::MessageBoxRecorder boxes(IDNO);
      boxes.answer(answer);
      files.choose(dir.file("out"));
      CMEGDataqv d;
      makeDataset(d);
      EXPECT_EQ(e.run(d), answer == IDYES ? 1 : 0);
      ASSERT_GE(boxes.count(), 1u);
      // The question gives the file name with the added extension but without its folder.
      const std::string question = std::string("out") + e.extension + " already exists.\nDo you want to replace it?";
      // It is the first box, so an export settles whether it may replace the file before it asks
      // anything else.
      EXPECT_EQ(boxes.texts()[0], CString(question.c_str()));
      if (answer == IDNO) {
        EXPECT_EQ(testsupport::readFileBytes(target), (Buffer{1, 2, 3}));
      }
    }
    EXPECT_NE(testsupport::readFileBytes(target), (Buffer{1, 2, 3}));
  }
}

TEST(MEGDataExports, EachDialogRemembersItsFilterIndex) {
  testsupport::TempDir dir;
  std::vector<int> seen;
  // A handler of its own is needed because the test changes the filter index in the request. It
  // refers to local variables, so the previous handler must be back before the test returns.
  FileDialogHandler previous = afxui::setFileDialogHandler([&](FileDialogRequest& r, CString& chosen) {
    seen.push_back(r.filterIndex);
    r.filterIndex = 2;  // the user picks "All Files"
    chosen = dir.file("f.mtb");
    return static_cast<int>(IDOK);
  });
  // "Yes" agrees to replace the file on the second export and to whatever the two imports ask.
  testsupport::MessageBoxRecorder boxes(IDYES);
  CMEGDataqv d;
  makeDataset(d);
  d.exportMEGData(-1);
  d.exportMEGData(-1);
  d.importMEGData();
  d.importMEGData();
  // This stands before the first ASSERT on purpose: a failing ASSERT returns at once and would
  // leave a handler that refers to dead variables.
  afxui::setFileDialogHandler(previous);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], 2);  // the export dialog again
  EXPECT_EQ(seen[3], 2);  // the import dialog again
}

// ---- Binary trial file -------------------------------------------------------------------------

Buffer binaryFile(double rate, const std::u16string& name) {
  // The file has a fixed size of 269 bytes: 4 for the magic, 8 for the rate and 257 for the name
  // field, whatever the length of the name.
  Bytes b;
  b.raw("MEGT", 4).f64(rate);
  Buffer field(257, 0);
  // At most 128 units are copied, low byte first, into the bytes 0 to 255. Byte 256 stays zero
  // even when the name fills the field.
  for (size_t i = 0; i < name.size() && i < 128; ++i) {
    field[2 * i] = static_cast<unsigned char>(name[i] & 0xFF);
    field[2 * i + 1] = static_cast<unsigned char>(name[i] >> 8);
  }
  b.append(field);
  return b.b;
}

TEST(MEGDataBinaryTrial, TheExportedFileByteForByte) {
  struct Case {
    const char* name;
    std::u16string session;
    // What remains of the session name in the file: of 130 units the first 128 are kept.
    std::u16string stored;
  } cases[] = {
      {"a short name", u"Sess\u00e9", u"Sess\u00e9"},
      {"a name of 128 units fills the field", std::u16string(128, u'x'), std::u16string(128, u'x')},
      {"a longer name is cut", std::u16string(130, u'y'), std::u16string(128, u'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    makeDataset(d);
    d.setSessionName(CString(c.session));
    files.choose(dir.file("trial"));
    EXPECT_EQ(d.exportMEGData(-1), 1);
    // The layout keeps no channels or samples, and the user is told so.
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("The binary trial file keeps the sampling rate and the "
                                                          "session name only: the trial's channels and samples are "
                                                          "not stored.")});
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].filter, CString("MEG Trial file(*.mtb)|*.mtb|All Files(*.*)|*.*||"));
    const Buffer bytes = testsupport::readFileBytes(dir.path() + "/trial.mtb");
    EXPECT_EQ(bytes, binaryFile(250.0, c.stored));
    ASSERT_GE(bytes.size(), 4u);
    // The magic is spelled out once more as numbers, so that this check does not depend on the
    // helper that built the bytes above.
    EXPECT_EQ((Buffer(bytes.begin(), bytes.begin() + 4)), (Buffer{0x4D, 0x45, 0x47, 0x54}));
  }
}

TEST(MEGDataBinaryTrial, ImportingIntoAnEmptyDatasetTakesTheNameWithoutAsking) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv source;
  makeDataset(source);
  source.setSessionName("Exported");
  files.choose(dir.file("t.mtb"));
  ASSERT_EQ(source.exportMEGData(-1), 1);
  // Without this the count of boxes below would include the notice of the export.
  boxes.clear();  // what the export said

  CMEGDataqv d;
  // The import makes the path of the new trial from this folder, so the slash at its end is
  // needed. Inside the lambda "files" is the dataset's file settings and not the dialog script.
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  files.choose(dir.file("t.mtb"));
  EXPECT_EQ(d.importMEGData(), 1);
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_TRUE(files.requests()[1].open);
  EXPECT_EQ(files.requests()[1].filter, CString("MEG Trial file(*.mtb)|*.mtb|All Files(*.*)|*.*||"));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.getTotalTrial(), 1);
  EXPECT_EQ(d.getCurrentTrialIndx(), 0);
  EXPECT_NE(d.getMDTrial(0), nullptr);
  EXPECT_EQ(d.getSessionName(), CString("Exported"));
  // One path a trial, so that the dataset can be saved: a new file in the trial folder.
  ASSERT_EQ(d.getTrialStore().paths.GetSize(), 1);
  // The name is put together from the imported session name, "Trial", the index 0 and the
  // extension.
  EXPECT_EQ(d.getTrialStore().paths[0], dir.file("ExportedTrial0.trl"));
  EXPECT_EQ(d.saveTrialFiles(), 1);
  EXPECT_EQ(d.saveAllTrials(), 1);
  EXPECT_TRUE(exists(dir.file("ExportedTrial0.trl")));
}

// The rate question comes first and "no" to it ends the import. The second question decides only
// whether the session name of the file replaces "Sess"; the trial is added either way.
TEST(MEGDataBinaryTrial, ImportingIntoADatasetWithTrials) {
  struct Case {
    const char* name;
    int trials;
    // The dataset runs at 250 Hz, so 500 is the differing rate. It leads to a question only with
    // two trials, not with one.
    double fileRate;
    std::vector<int> answers;
    std::vector<CString> asked;
    int result;
    const char* session;
  } cases[] = {
      {"same rate, parameters taken", 2, 250.0, {IDYES}, {"Would you like to use the import parameters?"}, 1, "File"},
      {"same rate, parameters kept", 2, 250.0, {IDNO}, {"Would you like to use the import parameters?"}, 1, "Sess"},
      {"other rate, continued", 2, 500.0, {IDYES, IDNO},
       {"Sampling Rate is different! Do you would like to continue?", "Would you like to use the import parameters?"},
       1, "Sess"},
      {"other rate, declined", 2, 500.0, {IDNO}, {"Sampling Rate is different! Do you would like to continue?"}, 0,
       "Sess"},
      {"one trial: the rate is not compared", 1, 500.0, {IDNO}, {"Would you like to use the import parameters?"}, 1,
       "Sess"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() + "/t.mtb", binaryFile(c.fileRate, u"File"));
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    for (int a : c.answers) boxes.answer(a);
    CMEGDataqv d;
    makeDataset(d, c.trials, 0);
    // The pointer is kept to show that the import neither replaces nor unloads the trial already
    // in memory, although the new trial becomes the current one.
    CMDTrialqv* before = d.getMDTrial(0);
    files.choose(dir.file("t.mtb"));
    EXPECT_EQ(d.importMEGData(), c.result);
    EXPECT_EQ(boxes.texts(), c.asked);
    EXPECT_EQ(d.getSessionName(), CString(c.session));
    EXPECT_EQ(d.getMDTrial(0), before);
    if (c.result) {
      EXPECT_EQ(d.getTotalTrial(), c.trials + 1);
      // The new trial goes behind the existing ones, so its index is the old count: with two
      // trials it is 2.
      EXPECT_EQ(d.getCurrentTrialIndx(), c.trials);
      EXPECT_NE(d.getMDTrial(c.trials), nullptr);
    } else {
      EXPECT_EQ(d.getTotalTrial(), c.trials);
      EXPECT_EQ(d.getCurrentTrialIndx(), 0);
    }
    // This holds after a declined import too: a path is added together with its trial or not at
    // all.
    EXPECT_EQ(d.getTrialStore().paths.GetSize(), d.getTotalTrial());
  }
}

TEST(MEGDataBinaryTrial, ADamagedFileAddsNothing) {
  struct Case {
    const char* name;
    Buffer bytes;
    // A wrong or incomplete magic gives the message, while a file that ends after a good magic is
    // refused without one. The last row is a single byte short of the full 269.
    std::vector<CString> messages;
  } cases[] = {
      {"another magic", [] { Buffer b = binaryFile(250.0, u"File"); b[3] = 'X'; return b; }(),
       {"This is not MEG trial data!"}},
      {"shorter than the magic", {'M', 'E'}, {"This is not MEG trial data!"}},
      {"empty", {}, {"This is not MEG trial data!"}},
      {"cut in the rate", Buffer{'M', 'E', 'G', 'T', 0, 0}, {}},
      {"cut in the name field", [] { Buffer b = binaryFile(250.0, u"File"); b.pop_back(); return b; }(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() + "/t.mtb", c.bytes);
    testsupport::FileDialogScript files;
    // Any question would be answered with "yes", so a trial that is not added was refused by the
    // import and not by the user.
    testsupport::MessageBoxRecorder boxes(IDYES);
    CMEGDataqv d;
    files.choose(dir.file("t.mtb"));
    EXPECT_EQ(d.importMEGData(), 0);
    EXPECT_EQ(boxes.texts(), c.messages);
    EXPECT_EQ(d.getTotalTrial(), 0);
    // The import must not leave an empty slot block behind, nor a path or the session name "File".
    EXPECT_FALSE(d.getTrialStore().slots.exist());
    EXPECT_EQ(d.getTrialStore().paths.GetSize(), 0);
    EXPECT_EQ(d.getSessionName(), CString("Unknown"));
  }
}

TEST(MEGDataBinaryTrial, CancellingOrAMissingFileImportsNothing) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  // The two outcomes are used in order: the first import is cancelled, the second gets a path
  // where no file was made. Neither of them shows a message.
  files.cancel();
  files.choose(dir.file("gone.mtb"));
  EXPECT_EQ(d.importMEGData(), 0);
  EXPECT_EQ(d.importMEGData(), 0);
  EXPECT_EQ(d.getTotalTrial(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
