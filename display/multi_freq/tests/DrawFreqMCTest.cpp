// The multi-frequency drawer: combining two channels' frequency data as complex values, its
// drawing file against a byte fixture, readers that keep the drawer unchanged on damaged or
// foreign files, the save's notice about the frequency data, and pixels of the drawing.
#include "display/multi_freq/DrawFreqMC.h"

#include "afx/Archive.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDatasetFace.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <random>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// A document with one current dataset.
struct Doc {
  Doc() {
    data = new CMEGDataqv();
    list.addNewData(data);
    list.setCurrentSession(0);
    // The drawer holds a plain pointer to the list. Members are destroyed in reverse order of
    // declaration, so drawer, declared last, goes before the list it points to; keep that order
    // when adding members.
    drawer.datasets = &list;
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CDrawFreqMC drawer;
};

// A channel whose active frequency data hold n seeded complex values (nb backup values).
std::unique_ptr<CMDChannelqv> freqChannel(const char* name, INT64 n, INT64 nb, unsigned seed, double lf = 0,
                                          double hf = 500, INT64 bands = 512) {
  // The names differ by the "r" suffix so that a test can tell which one went where: after
  // combining C3 and C4, m_name reads "C3-C4" and m_label "C3r-C4r".
  auto c = std::make_unique<CMDChannelqv>();
  c->channelName = name;
  c->recordedName = CString(name) + CString("r");
  auto* d = static_cast<CFreqDataChnlqv*>(c->getFreqChnl(true, 0));
  // A fixed seed gives the same values on each run, and different seeds keep two channels from
  // holding equal data, which would make a difference of zero look right by accident.
  std::mt19937 gen(seed);
  std::normal_distribution<double> g;
  auto fill = [&](INT64 count) {
    std::vector<double> re(count), im(count);
    for (INT64 i = 0; i < count; ++i) {
      re[i] = g(gen);
      im[i] = g(gen);
    }
    d->setRealImag(re.data(), im.data(), count, 0, 0);
  };
  // The backup is taken from whatever is active at that moment, so the nb values go in first and
  // are then replaced by the n active ones. With n 400 and nb 300 the data end with m_nFreq 400
  // and m_nBk 300, and the two sets hold different numbers because the generator runs on. With nb
  // 0 no backup exists, which the combining test uses as a failure case.
  if (nb > 0) {
    fill(nb);
    d->backupData();
  }
  fill(n);
  // These three make the frequency axis: index i stands for lf + i * (hf - lf) / bands. With the
  // defaults index 256 is 256 * 500 / 512 = 250.
  d->m_freqMin = lf;
  d->m_freqMax = hf;
  d->m_halfPts = bands;
  return c;
}

// A pen takes 16 bytes in the file, four fields of four bytes, with the width at byte 8 and a zero
// after it. The settings test patches the width by that offset, so a change here must be carried
// over there.
Bytes penBlock(COLORREF colour, UINT style, int width) {
  Bytes b;
  b.u32(colour).u32(style).i32(width).i32(0);
  return b;
}

// A font takes a fixed 96 bytes: 4 for the leading 1, 20 for five integers, 8 single bytes and 32
// name units of 2 bytes. The name is written to its full length, past its terminator, so the
// block's size does not depend on the face.
Bytes fontBlock(const CFont& font) {
  LOGFONT f;
  font.GetLogFont(&f);
  Bytes b;
  b.i32(1).i32(f.lfHeight).i32(f.lfWidth).i32(f.lfEscapement).i32(f.lfOrientation).i32(f.lfWeight);
  for (BYTE v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                 f.lfQuality, f.lfPitchAndFamily})
    b.u8(v);
  for (int i = 0; i < LF_FACESIZE; ++i) b.u16(static_cast<uint16_t>(f.lfFaceName[i]));
  return b;
}

// The settings after the entry list of a fresh drawer.
Bytes freshSettings(const CDrawFreqMC& d, INT64 current) {
  Bytes b;
  b.i64(current);
  for (int v : {20, 40, 20, 100, 60, 20}) b.i32(v);
  b.i64(0).i64(0).i64(1).f64(1.0).f64(1.0);
  b.append(penBlock(RGB(255, 0, 0), PS_SOLID, 1)).i32(RGB(255, 0, 0)).append(fontBlock(d.selectFont));
  b.append(penBlock(0, PS_SOLID, 1)).append(penBlock(0, PS_SOLID, 2)).i32(0).append(fontBlock(d.axisFont));
  // These six integers close the block. Their 24 bytes are what the settings test subtracts from
  // the size to find the tick counts, so nothing may be added after them without changing that
  // sum.
  for (int v : {10, 10, 6, 0xFFFFFF, 0, 0}) b.i32(v);
  return b;
}

std::vector<BYTE> stored(CDrawFreqMC& d) { return storeWith([&](CArchive& ar) { return d.serialize(ar); }); }

// Reading can fail in two ways, a result from serialize or an archive exception when the bytes run
// out. The exception becomes -1, so callers can accept both with a check for "0 or less".
int load(CDrawFreqMC& d, const std::vector<BYTE>& bytes) {
  try {
    return loadWith(bytes, [&](CArchive& ar) { return d.serialize(ar); });
  } catch (const CArchiveException&) {
    return -1;
  }
}

// CreatePen attaches a new handle, so the pen the entry was built with is released first. Width 2
// is what the file fixtures expect for each entry. Nothing here deletes the entry; the tests hand
// it to a drawer's entries.
CFreqShowData* entryNamed(const char* name, COLORREF colour) {
  auto* e = new CFreqShowData;
  e->name = name;
  e->pen.DeleteObject();
  e->pen.CreatePen(PS_SOLID, 2, colour);
  return e;
}

}  // namespace

TEST(MultiFreqCombine, ComplexValuesByOperator) {
  Doc doc;
  auto a = freqChannel("C3", 512, 512, 1);
  auto b = freqChannel("C4", 400, 300, 2);
  const auto* fa = static_cast<CFreqDataChnlqv*>(a->getFreqChnl(false, 0));
  const auto* fb = static_cast<CFreqDataChnlqv*>(b->getFreqChnl(false, 0));
  // 0 subtracts, 1 adds and 2 multiplies as complex numbers; 7 stands for an unknown operator,
  // which still adds an entry but with zero values.
  for (int op : {0, 1, 2, 7}) {
    // Emptying the drawer on each round makes entries.at(0) the wave just combined and not the one
    // from the previous operator.
    doc.drawer.cleanFreqShowData();
    doc.drawer.operatorID = op;
    ASSERT_EQ(doc.drawer.addTwoFreqChnl2MultiFreq(a.get(), 0, b.get(), 0, "pair"), 1) << op;
    const CFreqDataChnlqv* d = doc.drawer.entries.at(0)->freqData;
    // The shorter source sets the length, separately for active and backup values: min(512, 400) =
    // 400 and min(512, 300) = 300.
    ASSERT_EQ(d->m_nFreq, 400);
    ASSERT_EQ(d->m_nBk, 300);
    for (INT64 i = 0; i < 400; ++i) {
      const std::complex<double> x(fa->m_real[i], fa->m_imag[i]), y(fb->m_real[i], fb->m_imag[i]);
      const std::complex<double> z = op == 0 ? x - y : op == 1 ? x + y : op == 2 ? x * y : 0.0;
      ASSERT_NEAR(d->m_real[i], z.real(), 1e-12) << op << " " << i;
      ASSERT_NEAR(d->m_imag[i], z.imag(), 1e-12);
      ASSERT_NEAR(d->m_magnitude[i], std::abs(z), 1e-12);
      if (op <= 2) ASSERT_NEAR(d->m_angle[i], std::arg(z), 1e-12);
    }
    for (INT64 i = 0; i < 300; ++i) {
      const std::complex<double> x(fa->m_bkReal[i], fa->m_bkImag[i]), y(fb->m_bkReal[i], fb->m_bkImag[i]);
      const std::complex<double> z = op == 0 ? x - y : op == 1 ? x + y : op == 2 ? x * y : 0.0;
      ASSERT_NEAR(d->m_bkMagnitude[i], std::abs(z), 1e-12);
    }
    // The names are joined with a dash whatever the operator, so a sum is called "C3-C4" too.
    EXPECT_EQ(d->m_name, CString("C3-C4"));
    EXPECT_EQ(d->m_label, CString("C3r-C4r"));
    // Shared frequency axis: kept, so labels are real frequencies.
    EXPECT_EQ(d->m_halfPts, 512);
    EXPECT_DOUBLE_EQ(doc.drawer.frequencyOf(256), 250.0);
  }
  // Different axes: none is made up.
  auto c = freqChannel("C5", 400, 300, 3, 0, 250, 256);
  doc.drawer.cleanFreqShowData();
  // Both axes have the same step, 500 / 512 = 250 / 256, yet their ends and band counts differ.
  // That is enough for the result to carry no axis: m_halfPts is 0 and frequencyOf answers 0.0 for
  // an index inside the data.
  ASSERT_EQ(doc.drawer.addTwoFreqChnl2MultiFreq(a.get(), 0, c.get(), 0, "mixed"), 1);
  EXPECT_EQ(doc.drawer.entries[0]->freqData->m_halfPts, 0);
  EXPECT_EQ(doc.drawer.frequencyOf(10), 0.0);

  // A source without backup values, a missing class, no channel: nothing is added.
  MessageBoxRecorder boxes;
  auto nob = freqChannel("C6", 400, 0, 4);
  EXPECT_EQ(doc.drawer.addTwoFreqChnl2MultiFreq(a.get(), 0, nob.get(), 0, "x"), 0);
  EXPECT_EQ(boxes.last(), CString("Making virtual channel-wave data failed!?"));
  EXPECT_EQ(doc.drawer.addTwoFreqChnl2MultiFreq(a.get(), 1, b.get(), 0, "x"), 0);
  EXPECT_EQ(boxes.last(), CString("No frequency data1?!"));
  EXPECT_EQ(doc.drawer.addFreqChnl2MultiFreq(nullptr, "x", 0), 0);
  // The one entry is the "mixed" wave from above, so none of the three refused calls left a partly
  // made entry behind.
  EXPECT_EQ(doc.drawer.GetSize(), 1);

  ASSERT_EQ(doc.drawer.addFreqChnl2MultiFreq(a.get(), "one", 0), 1);
  const CFreqDataChnlqv* copy = doc.drawer.entries[1]->freqData;
  // The drawer keeps its own copy of the data, so the wave does not share the channel's object;
  // the equal count and sample show that the contents came along.
  ASSERT_NE(copy, fa);
  EXPECT_EQ(copy->m_nFreq, 512);
  EXPECT_EQ(copy->m_real[5], fa->m_real[5]);
  EXPECT_EQ(doc.drawer.bgnID, 0);
}

// A new wave is centred on the dataset's frequency selection: the wave width in pixels shows
// width / scale indices, half of them before the centre.
TEST(MultiFreqDrawer, ANewWaveIsCentredOnTheSelection) {
  // The selection 200 to 300 has its centre at 250, and the first index is 250 - 100 / scale / 2.
  // Scale 2.0 shows 50 indices and starts at 250 - 25 = 225; 0.5 shows 200 and starts at 150. At
  // 0.1 the sum is 250 - 500 = -250, which is held at 0.
  struct Case {
    double scale;
    INT64 begin;
  } cases[] = {{2.0, 225}, {0.5, 150}, {1.0, 200}, {0.1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Doc doc;
    doc.data->getFreqDatasetFace(true)->setSelect(200, 300);
    // Width and scale must be set before the wave is added, because the first index is worked out
    // during the add.
    doc.drawer.waveWidth = 100;
    doc.drawer.freqScale = c.scale;
    auto a = freqChannel("C3", 512, 512, 1);
    ASSERT_EQ(doc.drawer.addFreqChnl2MultiFreq(a.get(), "one", 0), 1);
    EXPECT_EQ(doc.drawer.bgnID, c.begin);
  }
}

TEST(MultiFreqFile, LayoutNullSlotsAndOldEntries) {
  CDrawFreqMC d;
  d.entries = {entryNamed("a", RGB(255, 0, 0)), nullptr, entryNamed("b", RGB(0, 0, 255))};
  d.entries[2]->channel = new CMDChannelqv;
  const double v[3] = {1, 2, 3};
  d.entries[2]->channel->addData(3, v);
  // The channel's bytes come from its own serializer, so this test pins where the channel sits
  // within an entry and leaves the channel's inner layout to others.
  const std::vector<BYTE> channel =
      storeWith([&](CArchive& ar) { return d.entries[2]->channel->serializeqv(ar); });
  auto entry = [&](const char* name, COLORREF c, int version, const std::vector<BYTE>* ch) {
    Bytes b;
    b.str("FREQDATAONE").i32(version).i32(ch ? 1 : 0);
    if (ch) b.append(*ch);
    return b.append(penBlock(c, PS_SOLID, 2)).str(name);
  };
  Bytes expected;
  // The count of 3 includes the empty slot. Each slot starts with a flag, 1 followed by an entry
  // or 0 followed by nothing, so a null entry costs four bytes and the ones after it keep their
  // place.
  expected.str("DRAWWAVEMC").i32(20170619).i32(3).i32(1).append(entry("a", RGB(255, 0, 0), 20210112, nullptr));
  expected.i32(0).i32(1).append(entry("b", RGB(0, 0, 255), 20210112, &channel)).append(freshSettings(d, 0));
  EXPECT_EQ(stored(d), expected.b);

  Bytes old;
  // An entry with the older version number has the same layout and must still load.
  old.str("DRAWWAVEMC").i32(20170619).i32(1).i32(1).append(entry("old", RGB(1, 2, 3), 20170619, nullptr));
  old.append(freshSettings(d, 0));
  for (const Bytes* file : {&expected, &old}) {
    CDrawFreqMC back;
    ASSERT_EQ(load(back, file->b), 1);
    for (CFreqShowData* e : back.entries) {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->freqData, nullptr);
    }
  }
  CDrawFreqMC back;
  ASSERT_EQ(load(back, expected.b), 1);
  // Three slots were written but two entries come back: empty slots are dropped on reading, so "b"
  // moves from index 2 to index 1.
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.entries[1]->name, CString("b"));
  EXPECT_EQ(back.entries[1]->channel->getTotalSample(), 3);
  EXPECT_EQ(back.entries[1]->pen.logPen().lopnColor, RGB(0, 0, 255));
}

TEST(MultiFreqFile, DamagedAndForeignFilesLeaveTheDrawerUnchanged) {
  CDrawFreqMC d;
  d.entries = {entryNamed("a", RGB(255, 0, 0)), nullptr, entryNamed("b", RGB(0, 0, 255))};
  // A value other than the fresh 1.0 makes it visible at the end that the settings, too, were
  // taken from the file.
  d.ampScale = 3.5;
  const std::vector<BYTE> full = stored(d);
  CDrawFreqMC live;
  live.entries = {entryNamed("kept", RGB(0, 128, 0))};
  // The drawer's own file bytes serve as a snapshot: comparing them after each failed load covers
  // the entries and the settings at once.
  const std::vector<BYTE> before = stored(live);
  MessageBoxRecorder boxes;
  // Each cut from zero bytes up to one short of the full file is tried on the same live drawer, so
  // a load that changed something before failing is caught at the exact length n.
  for (size_t n = 0; n < full.size(); ++n) {
    const std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(n));
    ASSERT_LE(load(live, cut), 0) << n;
    ASSERT_EQ(stored(live), before) << n;
  }
  // An old multi-wave file carries the same tag and version; its first entry tells it apart.
  Bytes waves;
  waves.str("DRAWWAVEMC").i32(20170619).i32(1).i32(1).str("WAVESHOWDATA").i32(20170619).i32(0);
  waves.append(penBlock(0, PS_SOLID, 1)).f64(1000).i64(0).str("w").i64(0).append(freshSettings(d, 0));
  // The cut files may have raised messages of their own; clearing the recorder lets the next check
  // count the one message for this file.
  boxes.clear();
  EXPECT_EQ(load(live, waves.b), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().Find("multiple waves"), -1);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"count 0x7FFFFFFF", Bytes().str("DRAWWAVEMC").i32(20170619).i32(0x7FFFFFFF).i32(1)},
      {"negative count", Bytes().str("DRAWWAVEMC").i32(20170619).i32(-5)},
      {"entry version", Bytes().str("DRAWWAVEMC").i32(20170619).i32(1).i32(1).str("FREQDATAONE").i32(1)},
      {"entry tag", Bytes().str("DRAWWAVEMC").i32(20170619).i32(1).i32(1).str("FREQDATATWO").i32(20210112)},
      {"file version", Bytes().str("DRAWWAVEMC").i32(20221128)},
  };
  for (const Case& c : cases) {
    EXPECT_LE(load(live, c.bytes.b), 0) << c.what;
    EXPECT_EQ(stored(live), before) << c.what;
  }
  // The drawer that refused the damaged files still accepts a whole one, and its "kept" entry
  // gives way to the two from the file.
  EXPECT_EQ(load(live, full), 1);
  EXPECT_EQ(live.GetSize(), 2);
  EXPECT_EQ(live.ampScale, 3.5);

}

TEST(MultiFreqFile, SavingTellsThatTheFrequencyDataAreNotStored) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "multi_freq_file_test";
  // An existing directory is accepted, so one left by a run that stopped at a failed ASSERT before
  // remove_all does no harm.
  std::filesystem::create_directories(dir);
  Doc doc;
  auto a = freqChannel("C3", 64, 64, 1);
  ASSERT_EQ(doc.drawer.addFreqChnl2MultiFreq(a.get(), "C3 wave", 0), 1);
  MessageBoxRecorder boxes;
  {
    testsupport::FileDialogScript dialogs;
    // The name is chosen without an extension, while the file is opened below as "set.mwd": saving
    // through the dialog adds it.
    dialogs.choose(CString((dir / "set").string().c_str()));
    EXPECT_EQ(doc.drawer.saveDrawFreqMc(), 1);
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().Find("not their frequency data"), -1);
  EXPECT_NE(boxes.last().Find("1 wave"), -1);

  CDrawFreqMC back;
  boxes.clear();
  EXPECT_EQ(back.openFile(CString((dir / "set.mwd").string().c_str())), 1);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(back.entries[0]->name, CString("C3 wave"));
  EXPECT_EQ(back.entries[0]->freqData, nullptr);
  // Nothing left to lose: saved without a notice.
  EXPECT_EQ(back.saveFile(CString((dir / "again.mwd").string().c_str())), 1);
  EXPECT_EQ(boxes.count(), 0u);
  std::filesystem::remove_all(dir);
}

namespace {

struct Canvas {
  Canvas(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  // Pixels are stored row by row, so the one at x, y has index y * w + x; the comparison at the
  // end of the drawing test relies on that.
  std::vector<COLORREF> pixels(int w, int h) const {
    std::vector<COLORREF> p;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.push_back(at(x, y));
    return p;
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(MultiFreqDrawing, WavesInPowerAndSignedStyles) {
  Doc doc;
  auto a = freqChannel("C3", 100, 100, 1);
  ASSERT_EQ(doc.drawer.addFreqChnl2MultiFreq(a.get(), "flat", 0), 1);
  CFreqDataChnlqv* d = doc.drawer.entries[0]->freqData;
  // Equal magnitudes turn the wave into a level line, so one row per style is enough to check it.
  for (INT64 i = 0; i < d->m_nFreq; ++i) d->m_magnitude[i] = 10.0;
  CDrawFreqMC& w = doc.drawer;
  w.entries[0]->pen.DeleteObject();
  w.entries[0]->pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  w.waveX = 10;
  w.waveY = 50;
  w.axisY = 80;
  w.waveWidth = 40;
  w.bgnID = 0;
  w.freqScale = 1.0;
  w.ampScale = 2.0;
  struct Case {
    int power;
    int y;  // row of the flat wave: zero line minus 10 x 2
  };
  // Power style measures from axisY, 80 - 10 * 2 = 60, and the signed style from waveY, 50 - 10 *
  // 2 = 30. Style 0 runs last and stays set for the selection checks below.
  for (const Case& c : {Case{1, 60}, Case{0, 30}}) {
    Canvas canvas(100, 100);
    w.powerStyle = c.power;
    ASSERT_EQ(w.drawWave(&canvas.dc, CRect(0, 0, 100, 100)), 1);
    // From sample 1 (x 11) to the end of the wave area (x 50), nothing beyond.
    for (int x = 11; x < 50; ++x) EXPECT_EQ(canvas.at(x, c.y), RGB(0, 0, 255)) << c.power << " " << x;
    EXPECT_EQ(canvas.at(10, c.y), RGB(255, 255, 255));
    EXPECT_EQ(canvas.at(52, c.y), RGB(255, 255, 255));
  }
  // Unusable scales draw within the picture and end.
  for (double s : {0.0, -1.0, std::nan(""), HUGE_VAL, 1e300}) {
    Canvas canvas(100, 100);
    w.freqScale = s;
    w.ampScale = s;
    EXPECT_EQ(w.drawWave(&canvas.dc, CRect(0, 0, 100, 100)), 1);
    EXPECT_EQ(w.drawAxis(&canvas.dc), 1);
    EXPECT_EQ(w.drawScaleBars(&canvas.dc, CRect(0, 0, 100, 100)), 1);
    EXPECT_EQ(w.drawSelectLine(&canvas.dc, CRect(0, 0, 100, 100)), 1);
  }
  // The selection band is inverted: drawn twice it leaves the picture as it was.
  w.freqScale = 1.0;
  // The loop above left both scales at 1e300, so they are put back before positions are checked
  // again.
  w.ampScale = 2.0;
  // At scale 1.0 the edges lie at waveX plus the index: 10 + 5 = 15 and 10 + 20 = 30.
  w.selectBgn = 5;
  w.selectEnd = 20;
  Canvas canvas(100, 100);
  w.drawWave(&canvas.dc, CRect(0, 0, 100, 100));
  const std::vector<COLORREF> wave = canvas.pixels(100, 100);
  w.drawSelectLine(&canvas.dc, CRect(0, 0, 100, 100));
  EXPECT_EQ(canvas.at(20, 90), RGB(0, 0, 0));  // white inverted inside the band
  EXPECT_EQ(canvas.at(40, 90), RGB(255, 255, 255));
  EXPECT_EQ(w.selectLeftX, 15);
  EXPECT_EQ(w.selectRightX, 30);
  w.selectBgn = w.selectEnd = 5;  // a single position: a line, nothing inverted
  Canvas line(100, 100);
  w.drawSelectLine(&line.dc, CRect(0, 0, 100, 100));
  EXPECT_EQ(line.at(15, 90), RGB(255, 0, 0));
  EXPECT_EQ(line.at(20, 90), RGB(255, 255, 255));
  w.selectEnd = 20;
  w.drawSelectLine(&canvas.dc, CRect(0, 0, 100, 100));
  // The band is back to the wave's pixels; only the label rows at the top differ.
  const std::vector<COLORREF> after = canvas.pixels(100, 100);
  // The comparison starts at row 30, which includes the wave itself, drawn in that row. The labels
  // above are text and not inverted, so a second drawing does not remove them.
  for (int y = 30; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(after[y * 100 + x], wave[y * 100 + x]) << x << "," << y;
}

TEST(MultiFreqFile, SettingsNoDrawingWouldChooseAreReadAsStoredAndDrawn) {
  CDrawFreqMC d;
  const double zero = 0.0, nan = std::nan("");
  const INT32 zeroTicks = 0, wide = 101;
  struct Case {
    const char* what;
    size_t offset;  // into the settings block
    const void* value;
    size_t size;
  };
  // After the current index (8), the layout (24) and the three positions (24): the scales, then
  // the selection pen; the tick counts follow the axis font.
  const size_t ticksAt = freshSettings(d, 0).b.size() - 24;
  const Case cases[] = {{"zero frequency scale", 8 + 24 + 24, &zero, 8},
                        {"amplitude scale not a number", 8 + 24 + 32, &nan, 8},
                        {"pen width 101", 8 + 24 + 40 + 8, &wide, 4},
                        {"zero x ticks", ticksAt, &zeroTicks, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = Bytes().str("DRAWWAVEMC").i32(20170619).i32(1).i32(1).str("FREQDATAONE").i32(20210112).i32(0);
    file.append(penBlock(RGB(255, 0, 0), PS_SOLID, 2)).str("a");
    Bytes settings = freshSettings(d, 0);
    // The value is overwritten in place, so the block keeps its length and the fields after it
    // stay where the reader expects them.
    std::memcpy(&settings.b[c.offset], c.value, c.size);
    file.append(settings);
    MessageBoxRecorder boxes;
    CDrawFreqMC back;
    EXPECT_EQ(load(back, file.b), 1);
    EXPECT_EQ(boxes.count(), 0u);
    // Comparing bytes and not numbers also works for the NaN scale, which is unequal to itself. It
    // shows that an odd setting is kept as read and not replaced by a default.
    EXPECT_EQ(stored(back), file.b);
    Canvas canvas(120, 100);
    EXPECT_GE(back.drawAxis(&canvas.dc), 0);
    EXPECT_GE(back.drawWave(&canvas.dc, CRect(0, 0, 120, 100)), 0);
  }
}
