// The measurement window driven without a screen: headers and the mode question, the rows of
// each measurement, all channels, the window set as selection, detaching a closing window's
// control, and the saved log with its count, extension and temporary file.
#include "display/spectrum/DlgSpctrMeasurements.h"

#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/StaticSpctm1C.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using spectest::SpectrumData;

namespace {

// v = 100 c + 10 t + f over 10 x 10 points.
double value(int c, INT64 t, INT64 f) { return 100.0 * c + 10.0 * t + static_cast<double>(f); }

// The log's rows without the carriage returns of the edit control.
std::vector<std::string> rowsOf(const CString& log) {
  // getline ends a row at each '\n', so a final newline adds no empty row, while a blank line
  // between two newlines counts as one. The header comparisons and the count in added() rely on
  // both sides being split this way.
  std::vector<std::string> rows;
  std::stringstream in(log.toUtf8());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(line);
  }
  return rows;
}

// Splits at runs of white space, so column padding drops out and a field is found by its index. A
// name containing a space would count as two fields.
std::vector<std::string> fields(const std::string& row) {
  std::vector<std::string> out;
  std::stringstream in(row);
  std::string f;
  while (in >> f) out.push_back(f);
  return out;
}

// Members are destroyed in reverse order: dlg goes first, while the spectra it may point to and
// the message box recorder still exist.
class Measurements : public ::testing::Test {
 protected:
  Measurements() : data(3, 10, 10, value) { data.trial()->setTrialName("T1"); }
  void SetUp() override { ASSERT_TRUE(dlg.Create(CDlgSpctrMeasurements::IDD)); }
  void TearDown() override {
    // TearDown also runs after a failed Create, when there is no window to destroy.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  // The rows after the initial header.
  std::vector<std::string> added() {
    // The log is shown in an edit control; UpdateData(TRUE) copies the controls into the members,
    // so m_log has to be read after it.
    dlg.UpdateData(TRUE);
    std::vector<std::string> rows = rowsOf(dlg.m_log);
    const size_t header = rowsOf(CDlgSpctrMeasurements::initialHeader(dlg.m_mode)).size();
    // The min keeps the start iterator inside the vector when the log has fewer rows than the
    // header; the result is then empty, so callers that use back() need a measurement to have
    // succeeded.
    return std::vector<std::string>(rows.begin() + static_cast<long>(std::min(header, rows.size())), rows.end());
  }
  // Types the bounds as point indices, both ends included: 0 to 9 is ten time points.
  void window(INT64 tb, INT64 te, INT64 fb, INT64 fe) {
    testsupport::typeInto(dlg, CDlgSpctrMeasurements::IDC_TIME_BEGIN, CString(std::to_string(tb).c_str()));
    testsupport::typeInto(dlg, CDlgSpctrMeasurements::IDC_TIME_END, CString(std::to_string(te).c_str()));
    testsupport::typeInto(dlg, CDlgSpctrMeasurements::IDC_FREQ_BEGIN, CString(std::to_string(fb).c_str()));
    testsupport::typeInto(dlg, CDlgSpctrMeasurements::IDC_FREQ_END, CString(std::to_string(fe).c_str()));
  }
  int measure() { return dlg.measureGivenWindow(&data.list, data.data, data.trial(), 0, 0, 0, CString("S1")); }

  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CDlgSpctrMeasurements dlg;
};

TEST_F(Measurements, TheLogStartsWithTheModesHeaderAndAModeChangeAsksFirst) {
  EXPECT_EQ(testsupport::itemsOf(dlg, CDlgSpctrMeasurements::IDC_MODE).size(), 7u);
  dlg.UpdateData(TRUE);
  EXPECT_EQ(rowsOf(dlg.m_log), rowsOf(CDlgSpctrMeasurements::modeHeader(0)));
  // The answer is set before the choice, because the question is asked while the choice is being
  // handled.
  boxes.answer(IDNO);
  testsupport::chooseItem(dlg, CDlgSpctrMeasurements::IDC_MODE, 2);
  EXPECT_EQ(boxes.last(), CString("Would you like to reset the data?!"));
  // Answering No keeps only the old log; the mode itself has already changed, so log header and
  // m_mode differ from here until the next reset.
  EXPECT_EQ(dlg.m_mode, 2);
  EXPECT_EQ(rowsOf(dlg.m_log), rowsOf(CDlgSpctrMeasurements::modeHeader(0)));
  boxes.answer(IDYES);
  testsupport::chooseItem(dlg, CDlgSpctrMeasurements::IDC_MODE, 4);
  EXPECT_EQ(dlg.m_log, CString("Dataset_Name Trial_Number      All_points   Peak_For_Each_Freq  \n\n"));
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_RESET);
  EXPECT_TRUE(dlg.m_log.IsEmpty());
  // Taken after the reset and before the next choice, so that an equal count afterwards proves no
  // box was shown.
  const size_t asked = boxes.count();
  testsupport::chooseItem(dlg, CDlgSpctrMeasurements::IDC_MODE, 1);
  EXPECT_EQ(boxes.count(), asked);  // an empty log is replaced without a question
  EXPECT_EQ(rowsOf(dlg.m_log), rowsOf(CDlgSpctrMeasurements::modeHeader(1)));
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_DATA_INFO);
  dlg.UpdateData(TRUE);
  EXPECT_NE(dlg.m_log.Find(CString("\n Dataset_Name Trial_Number")), -1);
}

TEST_F(Measurements, MinimumMeanMaximumAndRmsOfTheTypedWindow) {
  window(0, 9, 2, 4);
  ASSERT_EQ(measure(), 1);
  const std::vector<std::string> rows = added();
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<std::string> f = fields(rows[0]);
  // A row is two names, four index bounds and eight numbers: the window in ms and Hz, then
  // minimum, mean, maximum and RMS, at fields 6 to 13.
  ASSERT_EQ(f.size(), 2u + 4 + 8);
  EXPECT_EQ(f[0], "S1");
  EXPECT_EQ(f[1], "T1");
  EXPECT_EQ(f[2], "0");
  EXPECT_EQ(f[3], "9");
  EXPECT_EQ(f[4], "2");
  EXPECT_EQ(f[5], "4");
  double squares = 0;
  for (INT64 t = 0; t <= 9; ++t)
    for (INT64 k = 2; k <= 4; ++k) squares += value(0, t, k) * value(0, t, k);
  // Time index 9 is 9 ms, but frequency index 2 is 3 Hz and index 4 is 5 Hz. The minimum is 0 + 2,
  // the maximum 90 + 4, the mean 45 + 3 = 48, and the RMS runs over 10 x 3 = 30 points.
  const double expected[] = {0, 9, 3, 5, 2, 48, 94, std::sqrt(squares / 30)};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(std::stod(f[6 + i]), expected[i], 1e-6) << i;
  EXPECT_DOUBLE_EQ(dlg.m_timeEndMs, 9);
  EXPECT_DOUBLE_EQ(dlg.m_freqEndHz, 5);
}

TEST_F(Measurements, PerFrequencyRowsOfAWindowAndOfTheWholeSpectrogram) {
  testsupport::chooseItem(dlg, CDlgSpctrMeasurements::IDC_MODE, 2);  // mean over time
  window(1, 3, 3, 7);
  ASSERT_EQ(measure(), 1);
  std::vector<std::string> f = fields(added().back());
  ASSERT_EQ(f.size(), 2u + 4 + 5);
  // Times 1 to 3 contribute 10, 20 and 30, a mean of 20, to which each frequency adds its own
  // index: 23, 24, 25, 26, 27.
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(std::stod(f[6 + k]), 20.0 + 3 + k, 1e-6) << k;

  // A window past the spectrum's last frequency is held to it.
  window(0, 9, 8, 1000000000);
  ASSERT_EQ(measure(), 1);
  f = fields(added().back());
  // Only frequencies 8 and 9 remain of the typed range, hence two values after the names and
  // bounds.
  ASSERT_EQ(f.size(), 2u + 4 + 2);
  EXPECT_EQ(f[5], "9");

  testsupport::chooseItem(dlg, CDlgSpctrMeasurements::IDC_MODE, 6);  // RMS of every frequency
  // This mode ignores the typed single point: the row reports 10 x 10 = 100 points and ten values,
  // and m_freqEnd is moved from 4 to the last index, 9.
  window(4, 4, 4, 4);
  ASSERT_EQ(measure(), 1);
  f = fields(added().back());
  ASSERT_EQ(f.size(), 3u + 10);
  EXPECT_EQ(f[2], "100");
  EXPECT_EQ(dlg.m_freqEnd, 9);
  double squares = 0;
  // At frequency 0 the values are 0, 10 ... 90, whose squares sum to 28500; the RMS is the root of
  // 2850, about 53.39.
  for (INT64 t = 0; t < 10; ++t) squares += value(0, t, 0) * value(0, t, 0);
  EXPECT_NEAR(std::stod(f[3]), std::sqrt(squares / 10), 1e-6);
  // An empty window measures nothing.
  testsupport::chooseItem(dlg, CDlgSpctrMeasurements::IDC_MODE, 1);
  window(0, 9, 5, 4);
  EXPECT_EQ(measure(), 0);
}

TEST_F(Measurements, TheSelectionAndAllChannels) {
  data.spectrum()->setTrialSpctmSelectTime(2, 3);
  data.spectrum()->setTrialSpctmSelectFreq(1, 1);
  // No bounds are typed here: they come from the selection stored in the spectrum.
  ASSERT_EQ(dlg.measureSelection(&data.list, data.data, data.trial(), 0, 0, 0, CString("S1")), 1);
  std::vector<std::string> f = fields(added().back());
  ASSERT_EQ(f.size(), 14u);
  EXPECT_EQ(f[2], "2");
  EXPECT_EQ(f[3], "3");
  EXPECT_NEAR(std::stod(f[11]), 26, 1e-6);  // mean of 21 and 31

  // Channel 2 has no spectrum of class 0; channel 1 gets its own row.
  CMDChannelqv* second = data.trial()->getChannel(1);
  // The slot is cleared straight after the delete, since the channel would otherwise keep a
  // pointer to freed memory. A null slot is how a channel lacks a class.
  delete second->spectra[0];
  second->spectra[0] = nullptr;
  // With the box clear, a channel without a spectrum still gets a row saying so; with it set,
  // further down, such channels leave no rows of their own.
  testsupport::setChecked(dlg, CDlgSpctrMeasurements::IDC_SPECTRAL_CHANNEL, 0);
  ASSERT_EQ(dlg.measureAllChannels(&data.list, data.data, data.trial(), 0, 0, 0, CString("All")), 1);
  std::vector<std::string> rows = added();
  ASSERT_GE(rows.size(), 4u);
  // Rows are counted from the end because the header and the earlier measurement stand before the
  // three channel rows.
  const size_t n = rows.size();
  EXPECT_EQ(fields(rows[n - 3])[1], "MLC01");
  EXPECT_EQ(rows[n - 2], "T1 MLC02 no spectral data ");
  EXPECT_EQ(fields(rows[n - 1])[1], "MLC03");
  // Channel index 2 adds 200 to the same two points: (221 + 231) / 2 = 226.
  EXPECT_NEAR(std::stod(fields(rows[n - 1])[11]), 200 + 26, 1e-6);

  // No channel with a spectrum of the class: the header, then "No spectral data".
  testsupport::setChecked(dlg, CDlgSpctrMeasurements::IDC_SPECTRAL_CHANNEL, 1);
  ASSERT_EQ(dlg.measureAllChannels(&data.list, data.data, data.trial(), 0, 1, 0, CString("All")), 1);
  rows = added();
  EXPECT_EQ(rows.back(), "No spectral data ");
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(rows[rows.size() - 2].rfind("nTrialName ChnlName", 0), 0u);
  EXPECT_EQ(dlg.measureGivenWindow(&data.list, data.data, nullptr, 0, 0, 0, CString("S1")), 0);
}

TEST_F(Measurements, TheWindowBecomesTheSelectionOfEveryClass) {
  // Adds class 2 beside class 0 with class 1 left out, so the button has to carry on past a gap in
  // the classes.
  data.setTrialSpectrum(2, 10, 10);
  CStaticSpctm1C control;
  control.m_dataSets = &data.list;
  dlg.m_attached = &control;
  window(2, 6, 1, 3);
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_SET_SELECT);
  for (int cls : {0, 2}) {
    // Zeros differ from every expected bound except none, so values left unwritten cannot pass.
    INT64 b = 0, e = 0;
    data.spectrum(cls)->getTrialSpctmSelectTime(b, e);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(e, 6);
    data.spectrum(cls)->getTrialSpctmSelectFreq(b, e);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e, 3);
  }
  // The control is local and dies before TearDown destroys the dialog, so the dialog must not keep
  // its address.
  dlg.m_attached = nullptr;
}

TEST_F(Measurements, ADetachedWindowsDataAreNeverUsedAgain) {
  // Held by pointer so that the data can be destroyed in mid-test while the dialog lives on.
  auto other = std::make_unique<SpectrumData>(2, 10, 10, value);
  CStaticSpctm1C control, stranger;
  control.m_dataSets = &other->list;
  dlg.m_attached = &control;
  ASSERT_EQ(dlg.measureGivenWindow(&other->list, other->data, other->trial(), 0, 0, 0, CString("S1")), 1);
  // Another control's detach returns 0 and leaves the attached one in place, as the 1 from the
  // next call shows.
  EXPECT_EQ(dlg.detachControl(&stranger), 0);
  EXPECT_EQ(dlg.detachControl(&control), 1);
  EXPECT_EQ(dlg.m_trial, nullptr);
  EXPECT_EQ(dlg.m_dataset, nullptr);
  // The document closes: what the window held is gone.
  other.reset();
  dlg.UpdateData(TRUE);
  const CString before = dlg.m_log;
  // Each of these three inputs would need the attached data; with nothing attached they must leave
  // the log as it was.
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_ALL_SENSORS);
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_SET_SELECT);
  testsupport::typeInto(dlg, CDlgSpctrMeasurements::IDC_TIME_END, CString("5"));
  dlg.UpdateData(TRUE);
  EXPECT_EQ(dlg.m_log, before);
  // An attached control whose list lost its dataset gives nothing either.
  CArrayMEDataSetqv empty;
  // The control still points into the destroyed data, so it gets a live, empty list before it is
  // attached again.
  control.m_dataSets = &empty;
  dlg.m_attached = &control;
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_ALL_SENSORS);
  dlg.UpdateData(TRUE);
  EXPECT_EQ(dlg.m_log, before);
  dlg.m_attached = nullptr;
}

TEST_F(Measurements, TheSavedLogIsACountAndUtf16TextThroughATemporaryFile) {
  testsupport::TempDir dir;
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_RESET);
  ASSERT_EQ(dlg.saveLog(dir.file("empty.doc")), 1);
  // The file begins with an eight-byte count, lowest byte first. The closing zero is counted, so
  // an empty log has count 1 and two bytes of text.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/empty.doc"),
            (std::vector<unsigned char>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  dlg.m_log = CString(u"ab\n\u00e9");
  ASSERT_EQ(dlg.saveLog(dir.file("x.txt")), 1);
  // Four characters and the closing zero make 5, in 8 + 5 x 2 = 18 bytes. The newline is written
  // alone, without a carriage return.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/x.txt"),
            (std::vector<unsigned char>{5, 0, 0, 0, 0, 0, 0, 0, 'a', 0, 'b', 0, '\n', 0, 0xE9, 0, 0, 0}));
  // Only the last extension counts, in any case.
  struct Case {
    const char* given;
    const char* written;
  };
  // A name ending in .txt or .doc is kept as given and others get .doc appended; a dot in a
  // folder's name is no extension.
  for (const Case& c : {Case{"plain", "plain.doc"}, Case{"A.TXT", "A.TXT"}, Case{"b.Doc", "b.Doc"},
                        Case{"log.txt.bak", "log.txt.bak.doc"}, Case{"my.txt.d/log", "my.txt.d/log.doc"}}) {
    SCOPED_TRACE(c.given);
    std::filesystem::create_directories(dir.path() + "/my.txt.d");
    ASSERT_EQ(dlg.saveLog(dir.file(c.given)), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/" + c.written));
  }
  // A target that cannot be replaced keeps what it was; nothing is left beside it.
  std::filesystem::create_directories(dir.path() + "/folder.doc");
  EXPECT_EQ(dlg.saveLog(dir.file("folder.doc")), 0);
  EXPECT_EQ(boxes.last(), CString("Save spectral measurement file error!"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/folder.doc"));
  EXPECT_EQ(dlg.saveLog(dir.file("missing/a.doc")), 0);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  // The six are empty.doc, x.txt, plain.doc, A.TXT, b.Doc and log.txt.bak.doc. The iterator does
  // not enter my.txt.d, and a leftover temporary file would make seven.
  EXPECT_EQ(files, 6u);
}

TEST_F(Measurements, SaveAsksForThePathInASaveDialog) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  // The reply is scripted before the click, which opens the dialog and saves before it returns.
  // The chosen name has no extension, so the file gets .doc.
  files.choose(dir.file("measured"));
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_SAVE);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_FALSE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].filter, CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/measured.doc"));
  files.cancel();
  testsupport::clickButton(dlg, CDlgSpctrMeasurements::IDC_SAVE);
  EXPECT_EQ(files.requests().size(), 2u);
}

TEST_F(Measurements, TheLogFollowsTheWindowSize) {
  testsupport::resizeClient(dlg, 900, 500);
  CRect r, client;
  dlg.m_logControl.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates; they are converted before being compared with the
  // client rectangle.
  dlg.ScreenToClient(&r);
  dlg.GetClientRect(&client);
  EXPECT_EQ(r.right, client.right - 10);
  EXPECT_EQ(r.bottom, client.bottom - 10);
}

}  // namespace
