// Recordings navigated as a user navigates them, on a virtual X server: magnetometers and planar
// gradiometers both readable with their units, every channel of a recording with more channels
// than the rows hold reached in every layout, the page buttons stopping at the data's end with
// the page's times shown, and a long EDF recording opening on a page of the usual length.
// The system's headers go before Qt's, whose keywords (signals, slots) are macros.
#include "afxui/Controls.h"
#include "afxui/FrameInput.h"
#include "afxui/ScrollBar.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "testsupport/TestSupport.h"

#include "UserSession.h"
#include "afxui/detail/WindowImpl.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A BrainVision recording of `channels` EEG channels "E001" ... at `rate` Hz for `seconds`,
// 16-bit multiplexed at 0.1 uV: channel c a sine of 3 + c % 5 Hz and 40 uV. The header's path.
std::string writeBrainVision(const fs::path& folder, const std::string& name, int channels, int rate, int seconds) {
  fs::create_directories(folder);
  {
    std::ofstream h(folder / (name + ".vhdr"));
    h << "Brain Vision Data Exchange Header File Version 1.0\n[Common Infos]\nCodepage=UTF-8\nDataFile=" << name
      << ".eeg\nMarkerFile=" << name << ".vmrk\nDataFormat=BINARY\nDataOrientation=MULTIPLEXED\nNumberOfChannels="
      << channels << "\nSamplingInterval=" << 1000000 / rate << "\n[Binary Infos]\nBinaryFormat=INT_16\n[Channel Infos]\n";
    for (int c = 0; c < channels; ++c) {
      char label[16];
      std::snprintf(label, sizeof label, "E%03d", c + 1);
      h << "Ch" << c + 1 << "=" << label << ",,0.1,\xC2\xB5V\n";
    }
  }
  {
    std::ofstream m(folder / (name + ".vmrk"));
    m << "Brain Vision Data Exchange Marker File, Version 1.0\n[Common Infos]\nCodepage=UTF-8\nDataFile=" << name
      << ".eeg\n[Marker Infos]\nMk1=New Segment,,1,1,0\n";
  }
  std::ofstream e(folder / (name + ".eeg"), std::ios::binary);
  const int samples = rate * seconds;
  std::vector<int16_t> frame(static_cast<size_t>(channels));
  for (int k = 0; k < samples; ++k) {
    for (int c = 0; c < channels; ++c)
      frame[static_cast<size_t>(c)] =
          static_cast<int16_t>(400.0 * std::sin(2.0 * M_PI * (3 + c % 5) * k / rate + c));
    e.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size() * 2));
  }
  return (folder / (name + ".vhdr")).string();
}

// An EDF recording (records of one second) of `channels` EEG channels at `rate` Hz for `seconds`:
// channel c a sine of 1 + c % 3 Hz and 50 uV with a little of 9 Hz. Its path.
std::string writeEdf(const fs::path& folder, const std::string& name, int channels, int rate, int seconds) {
  fs::create_directories(folder);
  const auto field = [](std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  };
  std::string header = field("0", 8) + field("X X X X", 80) + field("Startdate 01-JAN-2020 X X X", 80) +
                       field("01.01.20", 8) + field("10.00.00", 8) + field(std::to_string(256 * (channels + 1)), 8) +
                       field("", 44) + field(std::to_string(seconds), 8) + field("1", 8) +
                       field(std::to_string(channels), 4);
  const auto each = [&](const std::function<std::string(int)>& f, size_t width) {
    for (int c = 0; c < channels; ++c) header += field(f(c), width);
  };
  each([](int c) { return "EEG " + std::to_string(c + 1); }, 16);
  each([](int) { return "AgAgCl electrode"; }, 80);
  each([](int) { return "uV"; }, 8);
  each([](int) { return "-3276.8"; }, 8);
  each([](int) { return "3276.7"; }, 8);
  each([](int) { return "-32768"; }, 8);
  each([](int) { return "32767"; }, 8);
  each([](int) { return ""; }, 80);
  each([rate](int) { return std::to_string(rate); }, 8);
  each([](int) { return ""; }, 32);
  std::ofstream out(folder / (name + ".edf"), std::ios::binary);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  std::vector<int16_t> record(static_cast<size_t>(rate));
  for (int r = 0; r < seconds; ++r)
    for (int c = 0; c < channels; ++c) {
      for (int k = 0; k < rate; ++k) {
        const double t = static_cast<double>(r * rate + k) / rate;
        record[static_cast<size_t>(k)] = static_cast<int16_t>(
            10.0 * (50.0 * std::sin(2.0 * M_PI * (1 + c % 3) * t + c) + 8.0 * std::sin(2.0 * M_PI * 9.0 * t)));
      }
      out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size() * 2));
    }
  return (folder / (name + ".edf")).string();
}

// The program started on a recording given on its command line, maximised; the document once
// its dataset is there, or null.
CSoravexDocqv* startOn(usertest::Session& session, const std::string& path) {
  if (!session.start({path})) return nullptr;
  session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90);
  if (!session.activeDocument()) return nullptr;
  session.mainWindow()->showMaximized();
  session.idle(1.0);
  return session.activeDocument();
}

CMEGDrawqv* drawerOf(CSoravexDocqv* doc) { return doc->getShow2DFace()->getMegDrawqv(); }

// Whether a pixel is a wave's or a text's (dark), not a baseline's (orange) or the ground's.
bool dark(QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; }

// The row bar of a view, when it shows.
QScrollBar* rowBarOf(CSoravexViewqv* view) {
  CScrollBar* bar = view->rowBar();
  if (!bar || !view->rowBarShown()) return nullptr;
  auto* widget = qobject_cast<QScrollBar*>(afxui::detail::widgetOf(bar->m_hWnd));
  return widget && widget->isVisible() ? widget : nullptr;
}

}  // namespace

// A FIF recording of 12 magnetometers (hundreds of fT) and 24 planar gradiometers (tens of
// fT/cm): every channel's wave fills a fair part of its own row and stays in it, whichever the
// kind, and the scale note and the values name both units.
USER_SCENARIO(MagnetometersAndGradiometersAreBothReadableWithTheirUnits) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const fs::path copy = fs::path(home) / "fif" / "mag_grad_raw.fif";
  fs::create_directories(copy.parent_path());
  fs::copy_file(SORAVEX_SOURCE_DIR "/outside/meg_reader_neuro_mag/tests/data/mag_grad_raw.fif", copy);
  CSoravexDocqv* doc = startOn(session, copy.string());
  ASSERT_NE(doc, nullptr);
  CSoravexViewqv* view = dynamic_cast<CSoravexViewqv*>(session.activeView());
  ASSERT_NE(view, nullptr);
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  // The trigger channel current, so that every sensor's wave is drawn with the black pen.
  trial->setCurrentChannel(trial->getTotalChannel() - 1);
  view->invalidateData();
  session.idle(0.5);
  const QImage shot = session.grab(session.widgetOf(view));
  session.keep(shot, "mag-grad");
  CMEGDrawqv* d = drawerOf(doc);
  ASSERT_EQ(d->displayMode, 1u);
  ASSERT_GE(d->getShownRows(), d->getTotalRows()) << "the 37 channels fit the window";
  ASSERT_GE(d->rowHeight, 12);
  // Each row's wave: the rows of the shown channels in order, in the columns. Over the wave
  // area: how far the row's ink spreads, and how often it reaches the middle between this row and
  // the next (a wave too large for its row does, over and over). The sensors of a kind differ
  // (a few times in size): the kind's typical row is judged, and no row may be flat.
  struct Kind {
    std::vector<int> spreads;
    std::vector<double> crossings;
  };
  Kind mags, grads;
  for (int i = 0, row = 0; i < trial->getTotalChannel(); ++i) {
    if (!doc->getCurrentData()->isShowChnl4Alltrials(i)) continue;
    const int c = row / d->channelsPerColumn, slot = row % d->channelsPerColumn;
    ++row;
    const CString unit = trial->getChannel(i)->getUnitShortName();
    if (unit != CString("fT") && unit != CString("fT/cm")) continue;
    SCOPED_TRACE(trial->getChannel(i)->channelName.toUtf8());
    const int base = static_cast<int>(d->nameBarHeight) + (slot + 1) * d->rowHeight;
    const int w = static_cast<int>(c * (d->columnWidth + d->nameBarWidth + d->columnGap) + d->nameBarWidth);
    const int half = d->rowHeight / 2;
    int top = base, bottom = base, crossings = 0, columns = 0;
    for (int x = w + 5; x < w + d->columnWidth - d->valueBarWidth - 5; ++x, ++columns) {
      for (int y = base - half + 1; y < base + half; ++y)
        if (dark(shot.pixel(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
      crossings += dark(shot.pixel(x, base + half)) ? 1 : 0;
    }
    EXPECT_GE(bottom - top, 2) << "a flat wave";
    Kind& kind = unit == CString("fT") ? mags : grads;
    kind.spreads.push_back(bottom - top);
    kind.crossings.push_back(static_cast<double>(crossings) / std::max(columns, 1));
  }
  ASSERT_EQ(mags.spreads.size(), 12u);
  ASSERT_EQ(grads.spreads.size(), 24u);
  for (Kind* k : {&mags, &grads}) {
    SCOPED_TRACE(k == &mags ? "magnetometers" : "gradiometers");
    std::sort(k->spreads.begin(), k->spreads.end());
    std::sort(k->crossings.begin(), k->crossings.end());
    EXPECT_GE(k->spreads[k->spreads.size() / 2], d->rowHeight / 3) << "the typical wave is too small to read";
    EXPECT_LE(k->crossings[k->crossings.size() / 2], 0.05) << "the typical wave runs beyond its row";
  }
  // The scale note speaks of both kinds; the values of each in its unit.
  const std::vector<CString> texts = d->scaleNoteAmplitudeTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].Right(3) == CString(" fT") || texts[0].Right(3) == CString(" pT")) << texts[0].toUtf8();
  EXPECT_EQ(texts[1].Right(6), CString(" fT/cm")) << texts[1].toUtf8();
  EXPECT_GE(usertest::inkBands(shot, shot.width() - 120, shot.width() - 2, shot.height() - 90, shot.height() - 2).size(), 3u)
      << "the scale note's two amplitudes and its time";
  EXPECT_EQ(doc->getCurrentData()->getSelectDataValueUnit(1, -1, -1, false).Right(5), CString("fT/cm"));
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
}

// 273 channels: in every column layout the rows that do not fit are reached with the row bar,
// and a click on the last channel's name picks it; in the overlay the channel box does.
USER_SCENARIO(EveryChannelIsReachedInEveryLayout) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const std::string path = writeBrainVision(fs::path(home) / "many", "many", 273, 250, 4);
  CSoravexDocqv* doc = startOn(session, path);
  ASSERT_NE(doc, nullptr);
  CMainFrame* frame = session.frame();
  CSoravexViewqv* view = dynamic_cast<CSoravexViewqv*>(session.activeView());
  ASSERT_NE(view, nullptr);
  QWidget* widget = session.widgetOf(view);
  CMEGDrawqv* d = drawerOf(doc);
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_EQ(trial->getTotalChannel(), 273);
  for (int columns = 1; columns <= 7; ++columns) {
    SCOPED_TRACE(columns);
    trial->setCurrentChannel(0);
    ASSERT_TRUE(afxui::input::chooseItem(frame->m_wndDisplayBar, IDC_BOX_LAYOUT, columns - 1));
    session.idle(0.8);
    const bool overflow = d->getShownRows() < d->getTotalRows();
    QScrollBar* bar = rowBarOf(view);
    ASSERT_NE(bar, nullptr) << "no row bar beside the columns";
    EXPECT_EQ(bar->isEnabled(), overflow) << d->getShownRows() << " rows shown";
    if (overflow) {
      // The thumb dragged to the end of the bar.
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
      bar->setFocus();
      QTest::keyClick(bar, Qt::Key_End);
      session.idle(0.8);
      EXPECT_EQ(d->firstRow, d->getLastFirstRow());
    }
    const QImage shot = session.grab(widget);
    session.keep(shot, "many-" + std::to_string(columns) + "-columns");
    // The last channel: the last row shown, in the last column that holds rows.
    const int last = 272 - d->firstRow;
    const int c = last / d->channelsPerColumn, slot = last % d->channelsPerColumn;
    ASSERT_LT(c, d->displayColumns);
    const int base = static_cast<int>(d->nameBarHeight) + (slot + 1) * d->rowHeight;
    const int x = static_cast<int>(c * (d->columnWidth + d->nameBarWidth + d->columnGap)) + 6;
    // Its name is drawn there,
    bool name = false;
    for (int y = base - d->rowHeight / 2; y < base + d->rowHeight / 2 && !name; ++y)
      for (int dx = 0; dx < 20 && !name; ++dx) name = dark(shot.pixel(x + dx, y));
    EXPECT_TRUE(name) << "no name where the last channel's row is";
    // and a click on it makes it the current channel.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x + 2, base + d->rowHeight / 2));
    session.idle(0.3);
    EXPECT_EQ(trial->getCurntChnlIndx(), 272);
  }
  // The overlay draws every channel together: the channel box picks any of them.
  ASSERT_TRUE(afxui::input::chooseItem(frame->m_wndDisplayBar, IDC_BOX_MODE, 0));
  session.idle(0.8);
  EXPECT_EQ(rowBarOf(view), nullptr);
  const std::vector<CString> names = afxui::input::items(frame->m_wndDisplayBar, IDC_BOX_CHANNEL);
  ASSERT_EQ(names.size(), 273u);
  ASSERT_TRUE(afxui::input::chooseItem(frame->m_wndDisplayBar, IDC_BOX_CHANNEL, 272));
  session.idle(0.5);
  EXPECT_EQ(trial->getCurntChnlIndx(), 272);
  session.keep(session.grab(widget), "many-overlay");
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
}

// 30 s of 20 channels: the page shows its times; "->" moves a page at a time and stops at the
// data's last sample (as the page step is specified: the next page begins at the last sample
// drawn, at most the last sample), nothing is drawn past the data, "->||" goes to the last
// sample and "||<-" back to the first.
USER_SCENARIO(ThePageButtonsStopAtTheDataEnd) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const std::string path = writeBrainVision(fs::path(home) / "long", "long", 20, 250, 30);
  CSoravexDocqv* doc = startOn(session, path);
  ASSERT_NE(doc, nullptr);
  QWidget* main = session.mainWindow();
  CMEGDrawqv* d = drawerOf(doc);
  QWidget* widget = session.widgetOf(session.activeView());
  const INT64 total = doc->getCurrentData()->getTotalSample();
  ASSERT_EQ(total, 7500);
  // A page of 10 s from the first sample, and its times under the waves.
  EXPECT_EQ(d->beginSample, 0);
  EXPECT_NEAR(static_cast<double>(d->ptsPerView), 2500.0, 25.0);
  CString first, last;
  ASSERT_TRUE(d->pageTimeTexts(d->columnWidth - d->valueBarWidth, first, last));
  EXPECT_EQ(first, CString("0.000 s"));
  EXPECT_EQ(last.Left(3), CString("10.")) << last.toUtf8();
  QImage shot = session.grab(widget);
  session.keep(shot, "page-first");
  const int w = static_cast<int>(d->nameBarWidth), e = w + d->columnWidth - d->valueBarWidth;
  EXPECT_FALSE(usertest::inkBands(shot, w + 1, w + 50, shot.height() - 22, shot.height() - 1).empty()) << "no first time";
  EXPECT_FALSE(usertest::inkBands(shot, e - 60, e - 1, shot.height() - 22, shot.height() - 1).empty()) << "no last time";

  // A page on each press (the page ends where the last column's wave leaves its area, within a
  // few samples of 10 s), then the last sample for good.
  std::vector<INT64> begins;
  for (int press = 0; press < 5; ++press) {
    const INT64 before = d->beginSample;
    ASSERT_TRUE(session.click(main, "->"));
    session.idle(0.4);
    begins.push_back(d->beginSample);
    if (press < 2) EXPECT_NEAR(static_cast<double>(d->beginSample - before), 2500.0, 10.0) << press;
  }
  EXPECT_EQ(std::vector<INT64>(begins.begin() + 2, begins.end()), (std::vector<INT64>{total - 1, total - 1, total - 1}));
  CString lastFirst, lastLast;
  ASSERT_TRUE(d->pageTimeTexts(d->columnWidth - d->valueBarWidth, lastFirst, lastLast));
  EXPECT_EQ(lastFirst, CString("29.996 s"));
  // Past the data's last sample no wave is drawn, only the rows' baselines.
  shot = session.grab(widget);
  session.keep(shot, "page-end");
  int ink = 0;
  for (int x = w + 4; x < e - 2; ++x)
    for (int y = static_cast<int>(d->nameBarHeight) + 2; y < d->rowHeight * (d->channelsPerColumn + 1); ++y)
      ink += dark(shot.pixel(x, y)) ? 1 : 0;
  EXPECT_EQ(ink, 0) << "waves drawn past the data";
  ASSERT_TRUE(session.click(main, "||<-"));
  session.idle(0.4);
  EXPECT_EQ(d->beginSample, 0);
  ASSERT_TRUE(session.click(main, "->||"));
  session.idle(0.4);
  EXPECT_EQ(d->beginSample, total - 1);
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
}

// A minute of EDF opens on a page of 10 s whose waves a user can follow, not on its whole length.
USER_SCENARIO(ALongEdfRecordingOpensOnTheUsualPage) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const std::string path = writeEdf(fs::path(home) / "edf", "minute", 8, 256, 60);
  CSoravexDocqv* doc = startOn(session, path);
  ASSERT_NE(doc, nullptr);
  CMEGDrawqv* d = drawerOf(doc);
  ASSERT_EQ(doc->getCurrentData()->getTotalSample(), 60 * 256);
  const double seconds = static_cast<double>(d->columnWidth - d->valueBarWidth) / d->timeScale / 256.0;
  EXPECT_NEAR(seconds, 10.0, 0.1);
  EXPECT_EQ(d->beginSample, 0);
  const QImage shot = session.grab(session.widgetOf(session.activeView()));
  session.keep(shot, "edf-first-page");
  // The waves run across the page as lines, not as solid bars: in the middle of the first row the
  // wave's ink at a column is a few pixels tall, not the whole swing of the row.
  const int w = static_cast<int>(d->nameBarWidth), e = w + d->columnWidth - d->valueBarWidth;
  const int base = static_cast<int>(d->nameBarHeight) + d->rowHeight;
  int solid = 0, columns = 0;
  for (int x = w + 10; x < e - 10; ++x, ++columns) {
    int n = 0;
    for (int y = base - d->rowHeight / 2; y < base + d->rowHeight / 2; ++y) n += dark(shot.pixel(x, y)) ? 1 : 0;
    solid += n > d->rowHeight / 2 ? 1 : 0;
  }
  EXPECT_LE(solid, columns / 10) << "the waves are pressed into solid bars";
  EXPECT_LE(usertest::widestBlankRun(shot, w + 5, e - 5, base - d->rowHeight / 2, base + d->rowHeight / 2), 30);
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
}
