// Wave sets and the multiple-waves file: the makers' arithmetic, the lead wave, the archives
// against byte fixtures built from their layouts, and readers that keep the live set unchanged
// on damaged input.
#include "display/multi_wave/DrawWaveMC.h"
#include "display/multi_wave/WaveDataChnl.h"

#include "afx/Archive.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Bound to currentDataGetter by the virtual channel test. The one static dataset outlives the
// epochs that ask for it.
CMEGDataqv* theData() {
  static CMEGDataqv data;
  return &data;
}

// The vector is a by-value parameter and dies at the return, while the tests read the samples
// later, so they depend on addData having copied them. The caller gets a raw pointer: it goes into
// a wave or a unique_ptr.
CMDChannelqv* channelOf(std::vector<double> v, const char* name = "MLC11") {
  auto* c = new CMDChannelqv;
  c->addData(static_cast<INT64>(v.size()), v.data());
  c->channelName = name;
  return c;
}

CWaveDataChnlqv* waveOf(std::vector<double> v, const char* name, COLORREF colour = RGB(0, 0, 0)) {
  auto* w = new CWaveDataChnlqv;
  w->channel = channelOf(std::move(v), name);
  w->name = name;
  // At 1000 Hz one sample is one millisecond, and with 100 points before the trigger sample 100
  // has latency 0. The archive tests read these two values back.
  w->sampleRate = 1000.0;
  w->preTrigPts = 100;
  // An MFC pen that already holds a GDI object must give it up before CreatePen attaches a new
  // one.
  w->pen.DeleteObject();
  w->pen.CreatePen(PS_SOLID, 1, colour);
  return w;
}

std::vector<double> samples(const CWaveDataChnlqv* w) {
  const double* p = w->channel->getDataWave();
  return {p, p + w->channel->getTotalSample()};
}

// 16 bytes: colour, style, width and a zero word. The offsets used to edit drawer fields further
// down count on this size and on the width being the third word.
Bytes penBlock(COLORREF colour, UINT style, int width) {
  Bytes b;
  b.u32(colour).u32(style).i32(width).i32(0);
  return b;
}

// The leading 1 says that a font follows. A font without a GDI object is stored as a lone 0
// instead.
Bytes fontBlock(const CFont& font) {
  LOGFONT f;
  font.GetLogFont(&f);
  Bytes b;
  b.i32(1).i32(f.lfHeight).i32(f.lfWidth).i32(f.lfEscapement).i32(f.lfOrientation).i32(f.lfWeight);
  for (BYTE v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                 f.lfQuality, f.lfPitchAndFamily})
    b.u8(v);
  // All LF_FACESIZE units are written whatever the length of the face name, which gives the block
  // a fixed size. The units behind the terminator are therefore compared too.
  for (int i = 0; i < LF_FACESIZE; ++i) b.u16(static_cast<uint16_t>(f.lfFaceName[i]));
  return b;
}

// The channel's bytes come from its own serializer, so fixtures built on this check the layout
// around a channel and not the layout inside it.
std::vector<BYTE> channelRecord(CMDChannelqv& c) { return storeWith([&](CArchive& ar) { return c.serializeqv(ar); }); }

// A wave record, transcribed from the layout.
Bytes waveRecord(CWaveDataChnlqv& w) {
  Bytes b;
  // The flag decides whether a channel record comes next; with 0 the pen block follows the flag
  // directly.
  b.str("WAVESHOWDATA").i32(20170619).i32(w.channel ? 1 : 0);
  if (w.channel) b.append(channelRecord(*w.channel));
  b.append(penBlock(w.pen.logPen().lopnColor, w.pen.logPen().lopnStyle, w.pen.logPen().lopnWidth.x));
  b.f64(w.sampleRate).i64(w.preTrigPts).str(w.name.toUtf8());
  return b;
}

// The drawer's members of a fresh drawer, fields 3 to 25.
Bytes freshDrawerFields(const CDrawWaveMCqv& d) {
  // The numbers are literals and only the two fonts are taken from the drawer, so the result fits
  // a drawer whose other stored members still have their initial values. Byte offsets: six ints
  // fill 0 to 23, three INT64 fill 24 to 47, the two scales start at 48 and the first pen at 64.
  Bytes b;
  for (int v : {20, 40, 20, 100, 60, 20}) b.i32(v);
  b.i64(0).i64(0).i64(1).f64(1.0).f64(1.0);
  b.append(penBlock(RGB(255, 0, 0), PS_SOLID, 1)).i32(RGB(255, 0, 0)).append(fontBlock(d.selectFont));
  b.append(penBlock(0, PS_SOLID, 1)).append(penBlock(0, PS_SOLID, 2)).i32(0).append(fontBlock(d.axisFont));
  for (int v : {10, 10, 6, 0xFFFFFF, 0}) b.i32(v);
  return b;
}

// A drawer bound to an epoch of the given waves.
struct Shown {
  Shown() { drawer.epoch = &epoch; }
  // The body runs before the members are destroyed: first the waves are cleaned up, then the
  // drawer loses its pointer to the epoch. As the epoch is declared first, it is also destroyed
  // after the drawer.
  ~Shown() {
    epoch.cleanWaveShowData();
    drawer.epoch = nullptr;
  }
  CWaveDataEpochqv epoch;
  CDrawWaveMCqv drawer;
};

// Besides checking the layout, the tests use these bytes as a snapshot: equal bytes before and
// after a failed load mean that no stored field of the drawer or its bound epoch has changed.
std::vector<BYTE> stored(CDrawWaveMCqv& d) { return storeWith([&](CArchive& ar) { return d.serialize(ar); }); }

// Loads bytes into the drawer; -1 when the archive ran out of data.
int loadDrawer(CDrawWaveMCqv& d, const std::vector<BYTE>& bytes) {
  // There are three outcomes: 1 for a completed read, 0 for a refusal by the reader and -1 for an
  // exception. Tests that accept either kind of failure compare with <= 0.
  try {
    return loadWith(bytes, [&](CArchive& ar) { return d.serialize(ar); });
  } catch (const CArchiveException&) {
    return -1;
  }
}

}  // namespace

// a has 1000 samples of 3.0 and b has 800 samples rising by 0.5, so the result must have 800. At
// index 10, b is 5.0: operator 0 gives -2.0, operators 1 and 2 give 8.0.
TEST(WaveSet, VirtualChannelTakesTheShorterLengthAndTheOperator) {
  std::unique_ptr<CMDChannelqv> a(channelOf(std::vector<double>(1000, 3.0)));
  std::vector<double> bv(800);
  for (int i = 0; i < 800; ++i) bv[i] = i * 0.5;
  std::unique_ptr<CMDChannelqv> b(channelOf(bv));
  struct Case {
    int op;
    double (*expected)(double x, double y);
  };
  // Operator 5 stands for an unknown one: the call still succeeds and adds a wave, but its samples
  // are all zero.
  const Case cases[] = {{0, [](double x, double y) { return x - y; }},
                        {1, [](double x, double y) { return x + y; }},
                        {2, [](double x, double y) { return x + y; }},
                        {5, [](double, double) { return 0.0; }}};
  for (const Case& c : cases) {
    CWaveDataEpochqv epoch;
    epoch.currentDataGetter = theData;
    ASSERT_EQ(epoch.addVirtChnl2MultiWave(a.get(), b.get(), c.op, "v"), 1) << c.op;
    ASSERT_EQ(epoch.getWaveCount(), 1);
    const std::vector<double> z = samples(epoch.waves[0]);
    // Asserted before the loop, which reads 800 entries without looking at the size again.
    ASSERT_EQ(z.size(), 800u);
    for (int i = 0; i < 800; ++i) ASSERT_EQ(z[i], c.expected(3.0, bv[i])) << c.op << " " << i;
    EXPECT_EQ(epoch.waves[0]->name, CString("v"));
    epoch.cleanWaveShowData();
  }
  // Without a dataset nothing is made.
  CWaveDataEpochqv none;
  // The getter was not set on this epoch; the two channels are the same as in the successful calls
  // above.
  EXPECT_EQ(none.addVirtChnl2MultiWave(a.get(), b.get(), 0, "v"), 0);
  EXPECT_EQ(none.getWaveCount(), 0);
}

TEST(WaveSet, LeadDeletionLatencyAndSampleRange) {
  CWaveDataEpochqv epoch;
  epoch.waves = {waveOf(std::vector<double>(100), "a"), waveOf(std::vector<double>(300), "b"),
                 waveOf(std::vector<double>(200), "c")};
  // The return value is the number of waves measured. The lengths 100, 300 and 200 give a mean of
  // 600 / 3 = 200.
  EXPECT_EQ(epoch.getSampleRange(), 3);
  EXPECT_EQ(epoch.shortestSamples, 100);
  EXPECT_EQ(epoch.longestSamples, 300);
  EXPECT_EQ(epoch.meanSamples, 200);
  // The lead index is past the end and the deletion is asked for with -1. It must still delete one
  // wave, leave b at index 1 and bring the lead back into range, to 1.
  epoch.leadWaveID = 7;
  EXPECT_EQ(epoch.deleteShowWaveData(-1), 1);
  ASSERT_EQ(epoch.getWaveCount(), 2);
  EXPECT_EQ(epoch.waves[1]->name, CString("b"));
  EXPECT_EQ(epoch.leadWaveID, 1);
  EXPECT_EQ(epoch.setLeadWaveID(-4), 0);
  EXPECT_EQ(epoch.setLeadWaveID2Front(), 1);
  // A null entry at the lead position makes both the range and the update return 0 instead of
  // being dereferenced.
  epoch.waves.insert(epoch.waves.begin(), nullptr);
  epoch.leadWaveID = 0;
  EXPECT_EQ(epoch.getSampleRange(), 0);
  EXPECT_EQ(epoch.updateWaveShowData(), 0);
  // Cleaning resets the lead to -1, and a deletion from the emptied set returns 0.
  epoch.cleanWaveShowData();
  EXPECT_EQ(epoch.leadWaveID, -1);
  EXPECT_EQ(epoch.deleteShowWaveData(0), 0);

  CWaveDataChnlqv w;
  w.sampleRate = 1000;
  w.preTrigPts = 500;
  // (1500 - 500) points at 1000 Hz are 1000 ms.
  EXPECT_DOUBLE_EQ(w.getLatencyMs4TimePt(1500), 1000.0);
  w.sampleRate = 0;
  w.preTrigPts = -3;
  // The call repairs the wave it is asked about: a rate of 0 becomes 1e-15 and a negative trigger
  // offset becomes 0, and both are stored back. The latency is then (1 - 0) * 1000 / 1e-15 = 1e18,
  // finite instead of a division by zero.
  EXPECT_DOUBLE_EQ(w.getLatencyMs4TimePt(1), 1e18);
  EXPECT_EQ(w.sampleRate, 1e-15);
  EXPECT_EQ(w.preTrigPts, 0);
}

TEST(WaveSetArchive, PenFontAndWaveRecordsMatchTheirLayouts) {
  CPen pen(PS_DASH, 3, RGB(1, 2, 3));
  // Colour, style and width all differ here, so two fields written in the wrong order would show.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return CWaveDataChnl09File::_01BaseSerialPen(ar, pen); }),
            penBlock(RGB(1, 2, 3), PS_DASH, 3).b);
  CFont font;
  font.CreatePointFont(120, "Arial");
  const std::vector<BYTE> fb = storeWith([&](CArchive& ar) { return CWaveDataChnl09File::_02serializeFont(ar, font); });
  // 4 bytes of flag, 5 * 4 of sizes and weight, 8 single bytes and 32 * 2 of face name make 96.
  EXPECT_EQ(fb.size(), 96u);
  EXPECT_EQ(fb, fontBlock(font).b);
  CFont none;
  // Starts at a value the serializer is not expected to return, so the 0 checked below must have
  // come from the call.
  int flag = -1;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return CWaveDataChnl09File::_02serializeFont(ar, none); }, &flag),
            Bytes().i32(0).b);
  EXPECT_EQ(flag, 0);

  std::unique_ptr<CWaveDataChnlqv> w(waveOf({1.5, -2.5, 4.0}, "MLC11", RGB(0, 128, 255)));
  const Bytes expected = waveRecord(*w);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return w->serialize(ar); }), expected.b);
  CWaveDataChnlqv back;
  // Loads the hand-built fixture, so the reader is held to the layout itself and not just to what
  // the writer produces.
  EXPECT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(samples(&back), (std::vector<double>{1.5, -2.5, 4.0}));
  EXPECT_EQ(back.name, CString("MLC11"));
  EXPECT_EQ(back.pen.logPen().lopnColor, RGB(0, 128, 255));
  EXPECT_EQ(back.sampleRate, 1000.0);
  EXPECT_EQ(back.preTrigPts, 100);

  // Values no maker writes are read as they stand: a channel flag other than 1 reads no channel,
  // and the rest of the record follows it.
  Bytes odd;
  odd.str("WAVESHOWDATA").i32(20170619).i32(2).append(penBlock(RGB(9, 8, 7), PS_SOLID, 300));
  odd.f64(std::nan("")).i64(-4).str("odd");
  CWaveDataChnlqv read;
  MessageBoxRecorder boxes;
  // The read succeeds without a message. If the flag 2 were taken for a channel, the reader would
  // consume the pen block as channel data and lose its place in the record.
  EXPECT_EQ(loadWith(odd.b, [&](CArchive& ar) { return read.serialize(ar); }), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(read.channel, nullptr);
  EXPECT_EQ(read.pen.logPen().lopnWidth.x, 300);
  // NaN is unequal to itself, so EXPECT_EQ could not check this field.
  EXPECT_TRUE(std::isnan(read.sampleRate));
  // Reading does not normalise: the -4 stays until getLatencyMs4TimePt is called, which would turn
  // it into 0.
  EXPECT_EQ(read.preTrigPts, -4);
  EXPECT_EQ(read.name, CString("odd"));
}

TEST(WaveSetArchive, EpochRecordKeepsNullEntriesOutOnReading) {
  CWaveDataEpochqv epoch;
  epoch.waves = {waveOf({1, 2}, "a"), nullptr, waveOf({3}, "b")};
  epoch.leadWaveID = 2;
  epoch.operatorID = 1;
  epoch.virtualPkgID = 4;
  // Has to run before the record is stored, because it fills the three length fields that the
  // record contains.
  epoch.getSampleRange();
  Bytes expected;
  // The count is 3 because the null entry is counted; it is written as a flag 0 with nothing
  // behind it.
  expected.str("WAVEDATAEPOCH").i32(20221128).i32(3).i32(1).append(waveRecord(*epoch.waves[0])).i32(0);
  // After the waves come the lead, the operator and the package ID, then the lengths: 1 for the
  // shortest, 2 for the longest and 1 for the mean, a whole number.
  expected.i32(1).append(waveRecord(*epoch.waves[2])).i64(2).i32(1).i32(4).i64(1).i64(2).i64(1);
  expected.str("MEG").str("Spontaneous").str("Select Waveforms");
  EXPECT_EQ(storeWith([&](CArchive& ar) { return epoch.serialize(ar); }), expected.b);
  CWaveDataEpochqv back;
  EXPECT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_EQ(back.getWaveCount(), 2);
  // Wave b was stored at index 2 and moves up to 1, since the null entry leaves no gap on reading.
  EXPECT_EQ(back.waves[1]->name, CString("b"));
  EXPECT_EQ(back.operatorID, 1);
  EXPECT_EQ(back.virtualPkgID, 4);
  // An entry flag other than 1 adds nothing, as a 0 does.
  Bytes other;
  // The flag 3 has no payload, so the next word is already the flag of the second entry. A reader
  // that took any nonzero flag for a wave would look for a tag there.
  other.str("WAVEDATAEPOCH").i32(20221128).i32(2).i32(3).i32(1).append(waveRecord(*epoch.waves[2]));
  other.i64(0).i32(1).i32(4).i64(1).i64(2).i64(1).str("MEG").str("Spontaneous").str("Select Waveforms");
  CWaveDataEpochqv third;
  EXPECT_EQ(loadWith(other.b, [&](CArchive& ar) { return third.serialize(ar); }), 1);
  ASSERT_EQ(third.getWaveCount(), 1);
  EXPECT_EQ(third.waves[0]->name, CString("b"));
  third.cleanWaveShowData();
  epoch.cleanWaveShowData();
  back.cleanWaveShowData();
}

TEST(WaveSetArchive, DrawerFileBothVersionsAndTheRefusals) {
  Shown s;
  s.epoch.waves = {waveOf({1, 2, 3}, "a")};
  Bytes current;
  // The current layout puts the drawer's fields first, then a presence flag and the complete epoch
  // record, whose own layout is checked in the test above.
  current.str("DRAWWAVEMC").i32(20221128).append(freshDrawerFields(s.drawer)).i32(1);
  current.append(storeWith([&](CArchive& ar) { return s.epoch.serialize(ar); }));
  EXPECT_EQ(stored(s.drawer), current.b);

  // The old layout: the wave list first, the operator last.
  Bytes old;
  // Two entries are announced, one wave and one null, followed by the lead as an INT64. There is
  // no epoch record around them.
  old.str("DRAWWAVEMC").i32(20170619).i32(2).i32(1).append(waveRecord(*s.epoch.waves[0])).i32(0).i64(0);
  old.append(freshDrawerFields(s.drawer)).i32(2);
  Shown t;
  MessageBoxRecorder boxes;
  EXPECT_EQ(loadDrawer(t.drawer, old.b), 1);
  ASSERT_EQ(t.epoch.getWaveCount(), 1);
  EXPECT_EQ(t.epoch.operatorID, 2);
  // The operator is the one field in which the loaded set differs from the fixture of the current
  // version. With it reset, the bytes must match exactly, which also shows that the null entry was
  // dropped.
  t.epoch.operatorID = 0;
  EXPECT_EQ(stored(t.drawer), current.b);  // saved again in the current version
  EXPECT_EQ(boxes.count(), 0u);

  // Read as stored: scales, tick counts, pen widths and positions no drawing would choose; the
  // drawing still draws them, and saving writes them back unchanged.
  auto withFields = [&](auto edit) {
    Bytes b;
    b.str("DRAWWAVEMC").i32(20221128);
    Bytes f = freshDrawerFields(s.drawer);
    edit(f);
    // Ends with a presence flag of 0, so these files carry no epoch.
    return b.append(f).i32(0);
  };
  // Offsets count from the start of the drawer's fields, not of the file. memcpy is used because a
  // position in the byte vector need not be aligned for the type.
  auto putF64 = [](Bytes& f, size_t at, double v) { std::memcpy(&f.b[at], &v, 8); };
  auto putI32 = [](Bytes& f, size_t at, int v) { std::memcpy(&f.b[at], &v, 4); };
  auto putI64 = [](Bytes& f, size_t at, INT64 v) { std::memcpy(&f.b[at], &v, 8); };
  // 24 bytes of ints and 24 of INT64 put the time scale at 48. The last five ints take 20 bytes
  // and begin with the two tick counts.
  const size_t timeScaleAt = 24 + 24, ticksAt = freshDrawerFields(s.drawer).b.size() - 20;
  // Behind the two scales (16 bytes) comes the first pen; its colour and style (8 bytes) put the
  // width at 48 + 16 + 8 = 72.
  const size_t penWidthAt = timeScaleAt + 16 + 8;
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case plausible[] = {
      {"zero time scale", withFields([&](Bytes& f) { putF64(f, timeScaleAt, 0.0); })},
      {"NaN amplitude scale", withFields([&](Bytes& f) { putF64(f, timeScaleAt + 8, std::nan("")); })},
      {"infinite time scale", withFields([&](Bytes& f) { putF64(f, timeScaleAt, INFINITY); })},
      {"zero time ticks", withFields([&](Bytes& f) { putI32(f, ticksAt, 0); })},
      {"negative amplitude ticks", withFields([&](Bytes& f) { putI32(f, ticksAt + 4, -3); })},
      {"pen width 101", withFields([&](Bytes& f) { putI32(f, penWidthAt, 101); })},
      {"first sample INT64_MAX", withFields([&](Bytes& f) { putI64(f, 24, INT64_MAX); })},
      {"negative first sample", withFields([&](Bytes& f) { putI64(f, 24, -1); })},
      {"selection end INT64_MIN", withFields([&](Bytes& f) { putI64(f, 40, INT64_MIN); })},
  };
  for (const Case& c : plausible) {
    SCOPED_TRACE(c.what);
    Shown r;
    r.epoch.waves = {waveOf({1, 2, 3, 4, 5}, "a")};
    boxes.clear();
    EXPECT_EQ(loadDrawer(r.drawer, c.bytes.b), 1);
    EXPECT_EQ(boxes.count(), 0u);
    // The last four bytes, the absent epoch's flag, are left out of the comparison: the drawer
    // still has an epoch bound and saves a record for it, so only the part before can match.
    const std::vector<BYTE> fields(c.bytes.b.begin(), c.bytes.b.end() - 4), again = stored(r.drawer);
    ASSERT_GE(again.size(), fields.size());
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), again.begin()));
    // Loading a file without an epoch has emptied the list and set the lead to -1. Both are set
    // again so that there is something to draw.
    r.epoch.waves = {waveOf({1, 2, 3, 4, 5}, "a")};
    r.epoch.leadWaveID = 0;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 200, 150);
    dc.SelectObject(&bitmap);
    // The time limit catches drawing loops whose length would follow a stored value, such as a
    // first sample of INT64_MAX.
    const auto start = std::chrono::steady_clock::now();
    const CRect rect(0, 0, 200, 150);
    r.drawer.drawWave(&dc, rect);
    EXPECT_EQ(r.drawer.drawAxis(&dc, rect), 1);
    r.drawer.drawScaleBars(&dc, rect);
    r.drawer.drawSelectLine(&dc, rect);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }

  // Refused: wrong tag, unknown version, a huge or negative count.
  const Case cases[] = {
      {"tag", Bytes().str("DRAWWAVEMD").i32(20221128)},
      {"version", Bytes().str("DRAWWAVEMC").i32(20221129)},
      {"count 0x7FFFFFFF", Bytes().str("DRAWWAVEMC").i32(20170619).i32(0x7FFFFFFF).i32(1)},
      {"negative count", Bytes().str("DRAWWAVEMC").i32(20170619).i32(-1)},
  };
  // This drawer holds a wave from the old-layout file, so a reader that cleared the set before
  // finishing its checks would change the snapshot.
  const std::vector<BYTE> before = stored(t.drawer);
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    // Both 0 and -1 count as refused, as the bytes may simply run out. The time limit below keeps
    // a count of 0x7FFFFFFF from being looped over or allocated for.
    EXPECT_LE(loadDrawer(t.drawer, c.bytes.b), 0) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    EXPECT_EQ(stored(t.drawer), before) << c.what;
  }
}

// Reading empties the bound epoch: its waves come from the file (none without an epoch record,
// lead -1 then), everything else it holds stays; a presence flag other than 1 reads no epoch.
TEST(WaveSetArchive, ReadingEmptiesTheBoundEpochAndKeepsItsOtherFields) {
  Shown s;
  s.epoch.waves = {waveOf({1, 2, 3}, "a")};
  Bytes old;
  // The old layout ends with the operator, here 2, which is why this case expects 2 while the two
  // others keep the 7 set before loading.
  old.str("DRAWWAVEMC").i32(20170619).i32(1).i32(1).append(waveRecord(*s.epoch.waves[0])).i64(0);
  old.append(freshDrawerFields(s.drawer)).i32(2);
  struct Case {
    const char* what;
    Bytes bytes;
    INT64 waves, lead;
    int op;
  };
  const Case cases[] = {
      {"20170619", old, 1, 0, 2},
      {"20221128 without epoch", Bytes().str("DRAWWAVEMC").i32(20221128).append(freshDrawerFields(s.drawer)).i32(0), 0,
       -1, 7},
      {"20221128 with flag 2", Bytes().str("DRAWWAVEMC").i32(20221128).append(freshDrawerFields(s.drawer)).i32(2), 0,
       -1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown t;
    // Two waves with lead 1 differ from all the expected results in count and lead, so anything
    // left over from the old set shows.
    t.epoch.waves = {waveOf({4, 5}, "x"), waveOf({6}, "y")};
    t.epoch.leadWaveID = 1;
    t.epoch.virtualPkgID = 9;
    t.epoch.operatorID = 7;
    t.epoch.dataKind = "EEG";
    t.epoch.recordKind = "Evoked";
    t.epoch.title = "Kept";
    // These lengths do not match the waves, which have 2 and 1 samples. If loading recomputed
    // them, the checks at the end would fail.
    t.epoch.shortestSamples = 11, t.epoch.longestSamples = 22, t.epoch.meanSamples = 16;
    MessageBoxRecorder boxes;
    ASSERT_EQ(loadDrawer(t.drawer, c.bytes.b), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(t.epoch.getWaveCount(), c.waves);
    EXPECT_EQ(t.epoch.leadWaveID, c.lead);
    EXPECT_EQ(t.epoch.operatorID, c.op);
    EXPECT_EQ(t.epoch.virtualPkgID, 9);
    EXPECT_EQ(t.epoch.dataKind, CString("EEG"));
    EXPECT_EQ(t.epoch.recordKind, CString("Evoked"));
    EXPECT_EQ(t.epoch.title, CString("Kept"));
    EXPECT_EQ(t.epoch.shortestSamples, 11);
    EXPECT_EQ(t.epoch.longestSamples, 22);
    EXPECT_EQ(t.epoch.meanSamples, 16);
  }
}

TEST(WaveSetArchive, EveryTruncationLeavesTheDrawerAsItWas) {
  Shown s;
  s.epoch.waves = {waveOf({1, 2, 3}, "a", RGB(255, 0, 0)), nullptr, waveOf({4, 5}, "b", RGB(0, 0, 255))};
  // Differs from a fresh drawer's 1.0, so the last check proves that the complete file was really
  // read.
  s.drawer.timeScale = 2.5;
  const std::vector<BYTE> full = stored(s.drawer);
  Shown t;
  t.epoch.waves = {waveOf({9}, "kept")};
  const std::vector<BYTE> before = stored(t.drawer);
  MessageBoxRecorder boxes;
  // Runs through all lengths from 0 to one byte short of the whole. For the snapshot to survive
  // each of them, the reader must have the entire file in hand before it changes the drawer or the
  // epoch.
  for (size_t n = 0; n < full.size(); ++n) {
    const std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(n));
    ASSERT_LE(loadDrawer(t.drawer, cut), 0) << n;
    ASSERT_EQ(stored(t.drawer), before) << n;
  }
  // Whole, it is read; the null entry stays out.
  EXPECT_EQ(loadDrawer(t.drawer, full), 1);
  // Three entries were stored, one of them null.
  EXPECT_EQ(t.epoch.getWaveCount(), 2);
  EXPECT_EQ(t.drawer.timeScale, 2.5);
}

TEST(WaveSetFile, SaveAppendsTheExtensionAndOpenReadsItBack) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wave_set_file_test";
  std::filesystem::create_directories(dir);
  Shown s;
  s.epoch.waves = {waveOf({1, 2, 3}, "a")};
  s.drawer.bgnID = 12;
  {
    testsupport::FileDialogScript dialogs;
    // The scripted answers stand in for the user, one for each of the two saves below, in order.
    dialogs.choose(CString((dir / "plain").string().c_str()));
    dialogs.choose(CString((dir / "kept.mwd.bak").string().c_str()));
    EXPECT_EQ(s.drawer.saveDrawWaveMc(), 1);
    EXPECT_EQ(s.drawer.saveDrawWaveMc(), 1);
  }
  // The name plain, which has no extension, gets .mwd; kept.mwd.bak already has one and is saved
  // as it stands.
  EXPECT_TRUE(std::filesystem::exists(dir / "plain.mwd"));
  EXPECT_TRUE(std::filesystem::exists(dir / "kept.mwd.bak"));

  Shown t;
  {
    testsupport::FileDialogScript dialogs;
    dialogs.choose(CString((dir / "plain.mwd").string().c_str()));
    EXPECT_EQ(t.drawer.openFaceAnaDataStd(), 1);
  }
  EXPECT_EQ(t.drawer.bgnID, 12);
  ASSERT_EQ(t.epoch.getWaveCount(), 1);

  // A damaged file is refused with a message and reads nothing.
  std::vector<BYTE> cut = stored(s.drawer);
  // The record ends with the epoch's title, so three missing bytes fall inside that last text. The
  // reader meets the damage after all the numbers have been read.
  cut.resize(cut.size() - 3);
  std::FILE* f = std::fopen((dir / "cut.mwd").string().c_str(), "wb");
  std::fwrite(cut.data(), 1, cut.size(), f);
  std::fclose(f);
  // Neither the 12 of the file nor the value loaded before, so a partly applied read would be
  // noticed.
  t.drawer.bgnID = 5;
  MessageBoxRecorder boxes;
  EXPECT_EQ(t.drawer.openFile(CString((dir / "cut.mwd").string().c_str())), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(t.drawer.bgnID, 5);
  std::filesystem::remove_all(dir);
}

// A saved .mwd file cut at every byte, with every boundary count and inverted word and seeded
// damage: opened whole (and then written and read back the same) or refused with a message and
// the drawer and its waves as they were; no block larger than the file could describe.
TEST(WaveSetFile, EveryDamagedCopyOfASavedFileIsOpenedWholeOrRefused) {
  testsupport::TempDir dir;
  Shown s;
  s.epoch.waves = {waveOf({1, 2, 3}, "a", RGB(255, 0, 0)), nullptr, waveOf({4, 5}, "b", RGB(0, 0, 255))};
  s.epoch.operatorID = 2;
  s.drawer.timeScale = 2.5;
  s.drawer.selectBgn = 1;
  s.drawer.selectEnd = 2;
  ASSERT_EQ(s.drawer.saveFile(dir.file("good.mwd")), 1);
  const std::vector<unsigned char> good = testsupport::readFileBytes(dir.path() + "/good.mwd");
  Shown t;
  t.epoch.waves = {waveOf({9}, "kept")};
  const std::vector<BYTE> before = stored(t.drawer);
  // For a file of 1000 bytes this allows 16000 + 1048576 bytes in one block. A damaged count that
  // is allocated for before it is checked would go far beyond that.
  const size_t allowed = 16 * good.size() + (1 << 20);
  const std::string path = dir.path() + "/m.mwd";
  auto check = [&](const testsupport::Mutant& m) {
    SCOPED_TRACE(m.what);
    testsupport::writeMutantFile(path, m.bytes);
    MessageBoxRecorder boxes;
    int result = 0;
    {
      // The inner block limits the measurement to openFile, so the test's own buffers do not
      // count.
      testsupport::LargestAllocation largest;
      result = t.drawer.openFile(CString(path.c_str()));
      EXPECT_LE(largest.bytes(), allowed);
    }
    // A refusal needs three things together: a result of 0, at least one message and an unchanged
    // snapshot.
    if (result != 1) {
      EXPECT_EQ(result, 0);
      EXPECT_GE(boxes.count(), 1u) << "refused without a message";
      EXPECT_EQ(stored(t.drawer), before);
      return;
    }
    // An accepted copy need not equal the good file, since damage may hit a plain value. It must
    // survive a round trip: stored, loaded into a fresh drawer and stored again, the bytes are the
    // same.
    const std::vector<BYTE> again = stored(t.drawer);
    Shown back;
    ASSERT_EQ(loadDrawer(back.drawer, again), 1);
    EXPECT_EQ(stored(back.drawer), again);
    // Puts the kept wave and the initial fields back, so the next mutant again starts from the
    // snapshot it is compared with.
    ASSERT_EQ(loadDrawer(t.drawer, before), 1);
  };
  const testsupport::SystematicMutants systematic(good);
  for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i]);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 400, 1128, good.size())) check(m);
}

TEST(WaveDrawer, LayoutSelectionAndMouse) {
  Shown s;
  // The zero line lies at half the height, 150. The notes begin 20 px to the right of the wave
  // area: 100 + 346 + 20 = 466.
  s.drawer.autofit(CRect(0, 0, 600, 300));
  EXPECT_EQ(s.drawer.waveY, 150);
  EXPECT_EQ(s.drawer.axisY, 200);
  EXPECT_EQ(s.drawer.waveX, 100);
  EXPECT_EQ(s.drawer.waveWidth, 346);
  EXPECT_EQ(s.drawer.noteX, 466);
  s.drawer.autofit(CRect(0, 0, 600, 150));
  // In a window half as high the time axis ends up just below the middle, at 77 against 75.
  EXPECT_EQ(s.drawer.axisY, 77);

  s.drawer.bgnID = 100;
  s.drawer.waveWidth = 400;
  s.drawer.timeScale = 2;
  s.drawer.selectBgn = 50;
  s.drawer.selectEnd = 900;
  // 400 px at 2 px per sample show 200 samples, so 100 to 300 are visible. The selection 50 to 900
  // is cut to these limits.
  s.drawer.setCorrectSelectPts(-1, -1);
  EXPECT_EQ(s.drawer.selectBgn, 100);
  EXPECT_EQ(s.drawer.selectEnd, 300);

  INT64 sample = -1;
  // Without waves there is nothing to select, and the call returns 0.
  EXPECT_EQ(s.drawer.getMultiWaveSelect4MousePt(CPoint(s.drawer.waveX + 30, 0), sample), 0);
  s.epoch.waves = {waveOf({1}, "a")};
  s.drawer.bgnID = 10;
  // 30 px from the left edge of the waves at 2 px per sample are 15 samples, plus the first
  // visible sample 10 makes 25.
  EXPECT_EQ(s.drawer.getMultiWaveSelect4MousePt(CPoint(s.drawer.waveX + 30, 0), sample), 1);
  EXPECT_EQ(sample, 25);
}

TEST(WaveSetArchive, AMultiFrequencyFileIsToldApartByItsFirstEntry) {
  Shown s;
  s.epoch.waves = {waveOf({7}, "kept")};
  Bytes freq;
  // The header, count and entry flag are those of an old wave file; the kinds part at the entry's
  // tag, FREQDATAONE in place of WAVESHOWDATA.
  freq.str("DRAWWAVEMC").i32(20170619).i32(1).i32(1).str("FREQDATAONE").i32(20210112).i32(0);
  freq.append(penBlock(0, PS_SOLID, 1)).str("f").i64(0).append(freshDrawerFields(s.drawer)).i32(0);
  const std::vector<BYTE> before = stored(s.drawer);
  MessageBoxRecorder boxes;
  EXPECT_EQ(loadDrawer(s.drawer, freq.b), 0);
  ASSERT_EQ(boxes.count(), 1u);
  // Find returns -1 when the text is absent, so this requires the message to name the other kind
  // of file.
  EXPECT_NE(boxes.last().Find("frequency data"), -1);
  EXPECT_EQ(stored(s.drawer), before);
}

namespace {

// A memory DC with its own bitmap, filled white so that untouched pixels can be told from drawn
// ones.
struct Canvas {
  Canvas(int width, int height) : w(width), h(height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> p;
    // Row by row, so pixel (x, y) is at index y * w + x; the comparison of the selection band
    // below indexes it this way.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.push_back(at(x, y));
    return p;
  }
  int w, h;
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(WaveDrawer, PixelsOfWavesNotesAndSelection) {
  Shown s;
  std::vector<double> ramp(60);
  for (int i = 0; i < 60; ++i) ramp[i] = i % 2 ? 5.0 : -5.0;
  s.epoch.waves = {waveOf(std::vector<double>(60, 10.0), "flat", RGB(0, 0, 255)),
                   waveOf(std::vector<double>(60, -10.0), "low", RGB(0, 160, 0))};
  CDrawWaveMCqv& d = s.drawer;
  d.waveX = 10;
  d.waveY = 50;
  d.waveWidth = 40;
  d.timeScale = 1.0;
  d.ampScale = 2.0;
  d.bgnID = 0;
  Canvas c(120, 100);
  ASSERT_EQ(d.drawWave(&c.dc, CRect(0, 0, 120, 100)), 1);
  struct Row {
    int y;
    COLORREF colour;
  };
  // The zero line is at 50 and the scale 2 px per unit: 10.0 is drawn at 50 - 20 = 30 and -10.0 at
  // 50 + 20 = 70.
  for (const Row& r : {Row{30, RGB(0, 0, 255)}, Row{70, RGB(0, 160, 0)}}) {
    for (int x = 11; x < 50; ++x) ASSERT_EQ(c.at(x, r.y), r.colour) << x << "," << r.y;  // GDI leaves the end point
    EXPECT_EQ(c.at(10, r.y), RGB(255, 255, 255));
    EXPECT_EQ(c.at(51, r.y), RGB(255, 255, 255));
  }
  // An offset and a rectangle clip: the waves stay inside the rectangle.
  Canvas clip(120, 100);
  // The waves would now lie 1000 px from the zero line. They are held at the rectangle's edges, 20
  // and 80, and drawn there instead of vanishing.
  d.ampScale = 100.0;
  d.drawWave(&clip.dc, CRect(0, 20, 120, 80));
  EXPECT_EQ(clip.at(30, 20), RGB(0, 0, 255));
  EXPECT_EQ(clip.at(30, 80), RGB(0, 160, 0));

  // Line notes: wave 0 on the zero line, wave 1 two text heights below.
  Canvas notes(200, 100);
  d.noteX = 60;
  d.lineSize = 20;
  ASSERT_EQ(d.drawLineNote(&notes.dc, CRect(0, 0, 200, 100)), 1);
  // The text height is measured on the same DC, so the expected row does not depend on a fixed
  // font size.
  const int h = notes.dc.GetTextExtent(CString("A")).cy;
  // The sample line of a note runs from noteX 60 over 20 px, so x = 70 is its middle.
  EXPECT_EQ(notes.at(70, 50), RGB(0, 0, 255));
  EXPECT_EQ(notes.at(70, 50 + 2 * h), RGB(0, 160, 0));

  // The selection band is inverted: twice restores every pixel below the label.
  d.ampScale = 2.0;
  // At 1 px per sample from x = 10, samples 5 to 20 cover x = 15 to 30. Pixel 20 is inside and
  // turns from white to black, pixel 40 is outside and stays white.
  d.selectBgn = 5;
  d.selectEnd = 20;
  const std::vector<COLORREF> before = c.pixels();
  ASSERT_EQ(d.drawSelectLine(&c.dc, CRect(0, 0, 120, 100)), 1);
  EXPECT_EQ(c.at(20, 90), RGB(0, 0, 0));
  EXPECT_EQ(c.at(40, 90), RGB(255, 255, 255));
  d.drawSelectLine(&c.dc, CRect(0, 0, 120, 100));
  const std::vector<COLORREF> after = c.pixels();
  // Starts at row 25 because the label above is drawn as text and is not undone by a second
  // inversion.
  for (int y = 25; y < 100; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(after[y * 120 + x], before[y * 120 + x]) << x << "," << y;

  // Unusable scales and tick counts draw and end.
  for (double scale : {0.0, -1.0, std::nan(""), HUGE_VAL, 1e300}) {
    Canvas any(120, 100);
    d.timeScale = scale;
    d.ampScale = scale;
    d.timeTicks = 0;
    d.ampTicks = -2;
    EXPECT_EQ(d.drawWave(&any.dc, CRect(0, 0, 120, 100)), 1) << scale;
    EXPECT_EQ(d.drawAxis(&any.dc, CRect(0, 0, 120, 100)), 1);
    EXPECT_EQ(d.drawScaleBars(&any.dc, CRect(0, 0, 120, 100)), 1);
    EXPECT_EQ(d.drawSelectLine(&any.dc, CRect(0, 0, 120, 100)), 1);
    EXPECT_EQ(d.drawLineNote(&any.dc, CRect(0, 0, 120, 100)), 1);
  }
}

TEST(WaveDrawer, AxisLabelUnits) {
  Shown s;
  s.epoch.waves = {waveOf(std::vector<double>(10), "a")};
  // waveOf sets 100 points before the trigger, which would shift the latency checked at the end
  // from 1000 to 900 ms.
  s.epoch.waves[0]->preTrigPts = 0;
  CDrawWaveMCqv& d = s.drawer;
  // H 100 px at 0.05 px/fT: 2000 fT, shown in pT.
  d.waveY = 100;
  d.axisY = 200;
  d.ampScale = 0.05;
  EXPECT_DOUBLE_EQ(d.getAmpfT4DrawYid(100), 2000.0);
  // The last visible sample at 999.9 ms and at 1000 ms (rate 1000 Hz, 1 px per sample).
  d.waveWidth = 1000;
  d.timeScale = 1.0;
  d.bgnID = 0;
  // 0 + 1000 px / 1 px per sample. The wave has just 10 samples, so the result follows from the
  // width and the scale and not from the data.
  EXPECT_EQ(d.lastVisibleSample(), 1000);
  EXPECT_DOUBLE_EQ(s.epoch.waves[0]->getLatencyMs4TimePt(d.lastVisibleSample()), 1000.0);
}
