// Recordings opened as the program opens them and looked at as a user looks at them, offscreen:
// the overlay of a recording with more channels than one column holds (its page over the whole
// width, its statistics whole and checked against NumPy), pages that follow each other without
// a sample between them in both layouts, and EDF annotations at the recording's edges.
#include "app/SoravexView.h"

#include "afxui/DC.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "app/DlgToolbarShowSetting.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LayoutPagesTest : public programtest::ProgramFixture {
 protected:
  // A copy of a fixture of the source tree opened as the user opens it; the document, or null.
  CSoravexDocqv* open(const std::string& path) {
    const std::string copy = tmp.path() + "/in/" + fs::path(path).filename().string();
    fs::create_directories(fs::path(copy).parent_path());
    if (copy != path) fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    files.choose(tmp.file(fs::path(path).stem().string() + ".meg"));
    app->m_pCurDoc = nullptr;
    app->openFileByExtension(CString(copy.c_str()));
    afxui::processEvents();
    auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
    return doc && doc->getCurrentData() ? doc : nullptr;
  }
  CBitmap& paint(CSoravexDocqv* doc) {
    EXPECT_TRUE(afxui::renderWindow(viewOf(doc), shot));
    return shot;
  }
  void chooseLayout(int mode) {
    ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, mode));
    afxui::processEvents();
  }
  CBitmap shot;
};

bool ink(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; }

testsupport::json::Value readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  testsupport::json::Value v;
  EXPECT_TRUE(testsupport::json::parse(text.str(), v)) << path;
  return v;
}

// Whether the picture shows the overlay's statistics blocks of `values` (per unit, min, mean,
// max and RMS) exactly, each text in its own cell as the selection layer writes them: the
// magnetometers' block in fT right-aligned to the wave area's right edge around the baseline,
// the gradiometers' block in fT/cm left of it, one "M" apart.
::testing::AssertionResult showsStatistics(const CBitmap& picture, CMEGDrawqv* d, const testsupport::json::Value& values) {
  const CSize size = picture.GetBitmapDimension();
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
  dc.SelectObject(&d->font);
  dc.SetTextColor(d->textColour);
  dc.SetBkColor(d->textBkColour);
  int right = d->mainRect.right;
  if (right > size.cx) return ::testing::AssertionFailure() << "the blocks run out of the picture";
  for (const char* unit : {"fT", "fT/cm"}) {
    const testsupport::json::Value& v = values[unit];
    CString lines[4];
    lines[0].Format("Min%0.1f %s", v["min"].number, unit);
    lines[1].Format("Mea%0.1f %s", v["mean"].number, unit);  // the selection layer's form
    lines[2].Format("Max%0.1f %s", v["max"].number, unit);
    lines[3].Format("RMS%0.1f %s", v["rms"].number, unit);
    int widest = 0;
    for (const CString& l : lines) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(l).cx));
    const int x = right - widest;
    const int h = dc.GetTextExtent(lines[0]).cy;
    const int base = static_cast<int>(d->baseLineY);
    const int y[4] = {base + h + 1, base, base - h - 1, base - 2 * h - 1};
    if (x < 0) return ::testing::AssertionFailure() << "the block in " << unit << " runs out of the picture";
    for (int i = 0; i < 4; ++i) {
      dc.TextOut(x, y[i], lines[i]);
      const int w = dc.GetTextExtent(lines[i]).cx;
      for (int yy = y[i]; yy < y[i] + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
          if ((picture.pixel(xx, yy) & 0xFFFFFF) != (bitmap.pixel(xx, yy) & 0xFFFFFF))
            return ::testing::AssertionFailure() << "\"" << lines[i].toUtf8() << "\" is not shown at " << x << ", "
                                                 << y[i] << " (first difference at " << xx << ", " << yy << ")";
    }
    right = x - dc.GetTextExtent(CString("M")).cx;
  }
  return ::testing::AssertionSuccess();
}

// An EDF recording of four EEG channels at 200 Hz for `seconds` (records of 1 s), sines of a few
// hertz. Its path.
std::string writeEdf200(const std::string& path, int seconds) {
  const int channels = 4, rate = 200;
  const auto field = [](std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  };
  std::string h = field("0", 8) + field("X X X X", 80) + field("Startdate 01-JAN-2020 X X X", 80) + field("01.01.20", 8) +
                  field("10.00.00", 8) + field(std::to_string(256 * (channels + 1)), 8) + field("", 44) +
                  field(std::to_string(seconds), 8) + field("1", 8) + field(std::to_string(channels), 4);
  const auto each = [&](const std::string& text, size_t width) {
    for (int c = 0; c < channels; ++c) h += field(text == "#" ? "EEG " + std::to_string(c + 1) : text, width);
  };
  each("#", 16);
  each("AgAgCl electrode", 80);
  each("uV", 8);
  each("-3276.8", 8);
  each("3276.7", 8);
  each("-32768", 8);
  each("32767", 8);
  each("", 80);
  each(std::to_string(rate), 8);
  each("", 32);
  std::ofstream out(path, std::ios::binary);
  out.write(h.data(), static_cast<std::streamsize>(h.size()));
  for (int r = 0; r < seconds; ++r)
    for (int c = 0; c < channels; ++c)
      for (int k = 0; k < rate; ++k) {
        const double t = static_cast<double>(r * rate + k) / rate;
        const auto v = static_cast<int16_t>(500.0 * std::sin(2.0 * M_PI * (2 + c) * t + c));
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>((v >> 8) & 0xFF));
      }
  return path;
}

}  // namespace

// 192 MEG channels lie in two columns; the overlay chosen in the mode box shows the same page
// over its whole width (not squeezed into a column's width with the column's time scale), on a
// picture as wide as its drawing area, and writes its four statistics whole at the right edge,
// the magnetometers' (fT) and the gradiometers' (fT/cm) apart: at one selected sample the RMS of
// the channels' values there (not the largest |value|, which is |Min| here), over a selected
// range the largest of the channels' RMS values, each as NumPy computes them from MNE's reading
// of the same file.
TEST_F(LayoutPagesTest, TheOverlayOfManyChannelsShowsThePageOverItsWidthWithItsStatisticsWhole) {
  const std::string data = std::string(SORAVEX_SOURCE_DIR) + "/outside/meg_reader_neuro_mag/tests/data/";
  const testsupport::json::Value numpy = readJson(data + "many_channels_raw.stats.json");
  CSoravexDocqv* doc = open(data + "many_channels_raw.fif");
  ASSERT_TRUE(doc);
  CMEGDataqv* meg = doc->getCurrentData();
  ASSERT_EQ(meg->getTotalSample(), static_cast<INT64>(numpy["n_times"].number));
  CMEGDrawqv* d = doc->getShow2DFace()->getMegDrawqv();
  const INT64 at = static_cast<INT64>(numpy["cursor"].number);
  meg->setSelect(at, at);
  paint(doc);
  ASSERT_EQ(d->displayMode, 1u);
  ASSERT_GE(d->displayColumns, 2);
  const INT64 page = d->ptsPerView;
  ASSERT_GT(page, 0);

  chooseLayout(0);
  paint(doc);
  ASSERT_EQ(d->displayMode, 0u);
  CRect client;
  viewOf(doc)->GetClientRect(&client);
  EXPECT_EQ(shot.GetBitmapDimension(), CSize(client.Width(), client.Height()));
  EXPECT_EQ(viewOf(doc)->drawBufferSize(), CSize(client.Width(), client.Height()));
  // The same samples, over the overlay's own width.
  EXPECT_NEAR(static_cast<double>(d->ptsPerView), static_cast<double>(page), 1.0);
  EXPECT_NEAR(static_cast<double>((d->mainRect.right - d->mainRect.left)) / d->timeScale, static_cast<double>(page), 1.0);
  // The waves run along the baseline to the statistics at the right, not a column's width of it.
  const int y0 = static_cast<int>(d->baseLineY) - 20, y1 = static_cast<int>(d->baseLineY) + 20;
  const int from = d->mainRect.left + 2, to = d->mainRect.right - 120;
  int inked = 0;
  for (int x = from; x < to; ++x) {
    bool any = false;
    for (int y = y0; y < y1 && !any; ++y) any = ink(shot.pixel(x, y));
    inked += any ? 1 : 0;
  }
  EXPECT_GE(inked, (to - from) * 95 / 100) << "of " << to - from << " columns";

  SCOPED_TRACE("at one sample");
  EXPECT_TRUE(showsStatistics(shot, d, numpy["at_cursor"]));
  const INT64 first = static_cast<INT64>(numpy["range"][0].number), last = static_cast<INT64>(numpy["range"][1].number);
  meg->setSelect(first, last);
  viewOf(doc)->invalidateAll();
  paint(doc);
  SCOPED_TRACE("over a range");
  EXPECT_TRUE(showsStatistics(shot, d, numpy["over_range"]));

  // "Show Whole Trial" puts every sample of the trial inside the overlay's wave area.
  ASSERT_TRUE(command(138));
  paint(doc);
  EXPECT_EQ(d->endSample, meg->getTotalSample());
  EXPECT_LE(static_cast<double>(meg->getTotalSample() - 1) * d->timeScale + d->mainRect.left, d->mainRect.right);

  // And back: the columns show the page again, each over its own width.
  chooseLayout(1);
  paint(doc);
  EXPECT_NEAR(static_cast<double>(d->ptsPerView), static_cast<double>(page), 1.0);
  EXPECT_EQ(viewOf(doc)->drawBufferSize(), CSize(viewOf(doc)->drawingRect().Width(), client.Height()));
}

// A Neuromag recording with its stimulus channel STI101 (0 between events, 1 at each) opened as
// the user opens it: in the columns the channel's steps rise from its baseline within its own
// half row, not over the MEG rows above it, and are drawn there.
TEST_F(LayoutPagesTest, TheStimulusChannelsStepsStayInItsOwnRow) {
  CSoravexDocqv* doc =
      open(std::string(SORAVEX_SOURCE_DIR) + "/outside/meg_reader_neuro_mag/tests/data/mag_grad_raw.fif");
  ASSERT_TRUE(doc);
  CMEGDataqv* meg = doc->getCurrentData();
  CMDTrialqv* trial = meg->getCurrentTrialPt();
  const int stim = trial->getTotalChannel() - 1;
  ASSERT_EQ(trial->getChannel(stim)->channelName, CString("STI101"));
  CMEGDrawqv* d = doc->getShow2DFace()->getMegDrawqv();
  paint(doc);
  ASSERT_EQ(d->displayMode, 1u);
  ASSERT_GT(d->rowHeight, 0);
  const double rise = meg->getShowScaleChnl(stim) * 1.0;
  EXPECT_LE(rise, d->rowHeight / 2.0) << "row " << d->rowHeight;
  EXPECT_GE(rise, d->rowHeight / 6.0) << "row " << d->rowHeight;
}

// A long 200 Hz recording paged with the dialog bar's "->" in both layouts: each page starts at
// the sample the page before ended with (its page times meet), "<-" walks the same pages back,
// and the last press stays on the last sample.
TEST_F(LayoutPagesTest, PagesFollowEachOtherWithoutASampleBetweenThemAndBack) {
  CSoravexDocqv* doc = open(writeEdf200(tmp.path() + "/long.edf", 40));
  ASSERT_TRUE(doc);
  CMEGDrawqv* d = doc->getShow2DFace()->getMegDrawqv();
  const INT64 total = doc->getCurrentData()->getTotalSample();
  ASSERT_EQ(total, 8000);
  CDlgToolbarShowSetting& bar = main().m_wndDlgBar;
  for (const int mode : {1, 0}) {
    SCOPED_TRACE(mode ? "columns" : "overlay");
    chooseLayout(mode);
    testsupport::clickButton(bar, 129);  // "||<-"
    paint(doc);
    ASSERT_EQ(d->beginSample, 0);
    const auto pageEnd = [&] {
      const int width = mode ? d->columnWidth - d->valueBarWidth : (d->mainRect.right - d->mainRect.left);
      CString first, last;
      EXPECT_TRUE(d->pageTimeTexts(width, first, last));
      return std::make_pair(std::atof(first.toUtf8().c_str()), std::atof(last.toUtf8().c_str()));
    };
    std::vector<INT64> begins{0};
    auto before = pageEnd();
    for (int press = 0; press < 3; ++press) {
      const INT64 from = d->beginSample, perPage = d->ptsPerView;
      ASSERT_GT(perPage, 0);
      testsupport::clickButton(bar, 133);  // "->"
      paint(doc);
      EXPECT_EQ(d->beginSample, from + perPage) << "press " << press;
      const auto now = pageEnd();
      EXPECT_LE(now.first, before.second + 1e-9) << "a gap after " << before.second << " s";
      before = now;
      begins.push_back(d->beginSample);
    }
    for (int press = 0; press < 3; ++press) {
      testsupport::clickButton(bar, 397);  // "<-"
      paint(doc);
      EXPECT_EQ(d->beginSample, begins[begins.size() - 2 - static_cast<size_t>(press)]) << "back " << press;
    }
    // On to the end: the first sample stops at the last one.
    for (int press = 0; press < 12; ++press) {
      testsupport::clickButton(bar, 133);
      paint(doc);
    }
    EXPECT_EQ(d->beginSample, total - 1);
  }
}

// EDF+ annotations at the edges, read through the program's import: the one at exactly the
// recording's end is kept (at its last sample's successor, as MNE keeps it at the end time),
// those reaching over an edge are cut at it, those outside are left out and said.
TEST_F(LayoutPagesTest, EdfAnnotationsAtTheRecordingsEdgesAreKeptAsMneKeepsThem) {
  const std::string data = std::string(SORAVEX_SOURCE_DIR) + "/outside/eeg_reader/tests/data/";
  boxes.clear();
  CSoravexDocqv* doc = open(data + "edge_annotations.edf");
  ASSERT_TRUE(doc);
  CMEGDataqv* eeg = doc->getCurrentData();
  ASSERT_EQ(eeg->getTotalSample(), 100);
  std::vector<std::string> marks;
  CMarkerManagerqv* manager = eeg->getMarkerManager();
  for (int k = 0; k < manager->getTotalMarkqv(); ++k) {
    const CMarkerDataqv* cls = manager->getMarker(k, false);
    for (int p = 0; p < cls->getTotalTrgMrkPts(); ++p)
      marks.push_back(cls->m_strName.toUtf8() + "@" + std::to_string(cls->getMarkPt(p)->ptBegin) + "-" +
                      std::to_string(cls->getMarkPt(p)->ptEnd));
  }
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(marks, (std::vector<std::string>{"At the end@100-100", "Before start, into it@0-5", "Middle@50-50",
                                             "Over the end@95-100"}));
  bool said = false;
  for (const CString& text : boxes.texts()) said = said || text.Find("3 annotations") >= 0;
  EXPECT_TRUE(said);
}
