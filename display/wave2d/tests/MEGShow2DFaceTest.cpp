// Tests of the waveform display facade: forwarded view state, name bar sizing, and its settings
// archive around the drawer's, old layout with the spectral section included.
#include "display/wave2d/MEGShow2DFace.h"

#include "afx/Archive.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using drawtest::Canvas;
using drawtest::SmallData;
using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

TEST(MEGShow2DFace, ViewStateThroughTheFacade) {
  SmallData a(1, 2, 1000);
  CMEGShow2DFaceqv face;
  CMEGDrawqv* d = face.getMegDrawqv();
  EXPECT_EQ(face.setShowDrawBgnPt2End(), 0);  // nothing bound yet
  d->dataSets = &a.list;
  EXPECT_EQ(face.setShowDrawBgnPt2End(), 1);
  EXPECT_EQ(d->beginSample, 999);
  EXPECT_EQ(face.setShowDrawBgnPt2Begin(), 1);
  EXPECT_EQ(d->beginSample, 0);
  EXPECT_EQ(face.addDrawBeginSampleIDXTime(40), 40);

  d->totalShownChannels = 7;
  d->currentShownChannel = 3;
  EXPECT_EQ(face.setCurrentTotalChannel(-1, -1), 0);
  EXPECT_EQ(d->totalShownChannels, 7);
  EXPECT_EQ(d->currentShownChannel, 3);
  EXPECT_EQ(face.setCurrentTotalChannel(1, 9), 0);
  EXPECT_EQ(d->totalShownChannels, 9);
  EXPECT_EQ(d->currentShownChannel, 1);

  EXPECT_EQ(face.setBaseLineY(120), 120);
  EXPECT_EQ(face.addBaseLineY(-20), 100);
  EXPECT_EQ(face.setDisplayColum(12), 7);

  unsigned long first = 0;
  float scale = 0;
  int columns = 0;
  d->timeScale = 0.5;
  EXPECT_EQ(face.getDisplayXpam(first, scale, columns), 1u);
  EXPECT_EQ(first, 40u);
  EXPECT_EQ(scale, 0.5f);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(face.setDisplayMode(0), 1);
  EXPECT_EQ(face.getDisplayXpam(first, scale, columns), 0u);
  EXPECT_EQ(columns, 1);
}

TEST(MEGShow2DFace, NameBarFromTheWidestShownName) {
  SmallData a(1, 3, 10);
  a.trial()->setChannelName("A", 0, false);
  a.trial()->setChannelName("MMMMMMMMMM", 1, false);
  a.trial()->setChannelName("BB", 2, false);
  CMEGShow2DFaceqv face;
  CMEGDrawqv* d = face.getMegDrawqv();
  d->dataSets = &a.list;
  Canvas c(10, 10);
  c.dc.SelectObject(&d->font);
  const CSize wide = c.dc.GetTextExtent(CString("MMMMMMMMMM"));
  const CSize narrow = c.dc.GetTextExtent(CString("BB"));
  EXPECT_EQ(face.setChannelNameOffSet(&c.dc, CRect(0, 0, 400, 300)), 1);
  EXPECT_EQ(d->nameBarWidth, wide.cx + 3);
  EXPECT_EQ(d->nameBarHeight, wide.cy);
  EXPECT_EQ(d->nameExtent.cx, wide.cx);

  // A hidden channel is not measured.
  a.data->setShowChnl4Alltrials(1, 0);
  EXPECT_EQ(face.setChannelNameOffSet(&c.dc, CRect(0, 0, 400, 300)), 1);
  EXPECT_EQ(d->nameBarWidth, narrow.cx + 3);
  EXPECT_EQ(face.setChannelNameOffSet(nullptr, CRect(0, 0, 400, 300)), 0);
}

Bytes drawerArchive() {
  CMEGDrawqv d;
  d.gridStep = 33;
  return Bytes(storeWith([&](CArchive& ar) { return d.serializeqv(ar); }));
}

TEST(MEGShow2DFace, ArchiveWrapsTheDrawerArchive) {
  CMEGShow2DFaceqv face;
  face.getMegDrawqv()->gridStep = 33;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return face.serialize(ar); });
  const Bytes expected = Bytes().str("MEGSHOWCONFIG").i32(20110609).append(drawerArchive());
  EXPECT_EQ(bytes, expected.b);

  CMEGShow2DFaceqv back;
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.getMegDrawqv()->gridStep, 33);
}

Bytes spectralBlock() {
  Bytes b;
  for (int i = 0; i < 8; ++i) b.i32(i);
  b.boolean(true);
  for (int i = 0; i < 12; ++i) b.f64(i);
  b.i32(1);
  b.f64(1).f64(2);
  b.boolean(false).boolean(true);
  for (int i = 0; i < 4; ++i) b.f64(i);
  b.boolean(true).boolean(true).boolean(false);
  for (int i = 0; i < 7; ++i) b.f64(i);
  for (int i = 0; i < 7; ++i) b.i32(i);
  return b;
}

TEST(MEGShow2DFace, OldDocumentSkipsTheSpectralSection) {
  EXPECT_EQ(spectralBlock().b.size(), 270u);
  // The host's next field follows the section.
  const Bytes old = Bytes()
                        .str("MEGSHOWCONFIG")
                        .i32(20080120)
                        .i32(0)
                        .append(drawerArchive())
                        .str("MEGSPCTMDRAW")
                        .i32(20080120)
                        .append(spectralBlock())
                        .i32(777);
  CMEGShow2DFaceqv face;
  INT32 next = 0;
  EXPECT_EQ(loadWith(old.b,
                     [&](CArchive& ar) {
                       const int r = face.serialize(ar);
                       ar >> next;
                       return r;
                     }),
            1);
  EXPECT_EQ(next, 777);
  EXPECT_EQ(face.getMegDrawqv()->gridStep, 33);
}

TEST(MEGShow2DFace, ArchiveRefusals) {
  struct Case {
    Bytes bytes;
    const char* message;
    bool drawerRead;
  };
  const Case cases[] = {
      {Bytes().str("MEGSHOWCONFIX").i32(20110609).append(drawerArchive()), "MEG configuration file is corrupted!", false},
      {Bytes().str("MEGSHOWCONFIG").i32(20110610).append(drawerArchive()), "Wrong MEG Show 2D face file format!!?", false},
      {Bytes().str("MEGSHOWCONFIG").i32(20080120).i32(0).append(drawerArchive()).str("MEGSPCTMDRAX").i32(20080120),
       "MEG spectral draw file is corrupted!", true},
      {Bytes().str("MEGSHOWCONFIG").i32(20080120).i32(0).append(drawerArchive()).str("MEGSPCTMDRAW").i32(20080121),
       "Wrong spectral draw wave file format!!?", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    testsupport::MessageBoxRecorder boxes;
    CMEGShow2DFaceqv face;
    EXPECT_EQ(loadWith(k.bytes.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(k.message));
    EXPECT_EQ(face.getMegDrawqv()->gridStep, k.drawerRead ? 33 : 20);
  }
}

}  // namespace
