// The source-scan workspace facade's record: its bytes without renderer and window, both
// versions, the window block with its view records, cut records refused with the facade kept,
// the refusals; the services each setter hands to the window and its views.
#include "render3d/meg_source_scan/MEGSourceScanFace.h"

#include "afx/Exception.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

#include "render3d/meg_source_scan/tests/data/WorkspaceArchiveFixtures.inc"

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// A stored record is the tag, the version, a renderer flag and a window flag, so a facade that
// owns neither object writes two zeros and reads its own output back without making a renderer.
TEST(MEGSourceScanFace, RecordOfAWorkspaceNeverOpened) {
  CMEGSourceScanFaceqv face;
  const Bytes record = Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), record.b);
  // Starts at 1 so that the 0 expected below proves the load reported the bytes left over.
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(record.b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(face.renderer, nullptr);
  // The old version holds the renderer flag only.
  const Bytes old = Bytes().str("MEGSSCF").i32(20101003).i32(0).i32(77);
  // The trailing 77 sits where the newer version keeps its window flag. Four unread bytes show
  // that reading an old record stops after the renderer flag, so data that follows in the same
  // archive stays in place.
  EXPECT_EQ(loadWith(old.b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 4u);
  // With null arguments the update reports 0, while the setter below accepts a null service and
  // still reports 1.
  EXPECT_EQ(face.updateDlgSrcScan(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(face.setMEGVolumetricLocalizeFaceqv(nullptr), 1);
}

TEST(MEGSourceScanFace, Refusals) {
  struct Case {
    Bytes bytes;
    bool throws;  // a record cut short: the archive's exception reaches the reader
  };
  // Two kinds of failure are kept apart. A wrong tag or an unknown version (20130327 is one below
  // the current number) is refused with 0 and a message. A record that starts correctly but ends
  // inside the renderer or window block lets the archive's exception through, with no message box.
  const Case cases[] = {
      {Bytes().str("MEGSSCFX").i32(20130328), false},
      {Bytes().str("MEGSSCF").i32(20130327), false},
      {Bytes().str("MEGSSCF").i32(20130328).i32(1).str("ANARENDDATA").i32(20160909), true},
      {Bytes().str("MEGSSCF").i32(20101003).i32(1).str("ANARENDDATA").i32(20160909), true},
      {Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(1).i32(1).str("DlgPelmira").i32(20130327), true},
  };
  for (const Case& c : cases) {
    const Bytes& b = c.bytes;
    // Made anew for every case, so the counts and the last text belong to this load alone.
    MessageBoxRecorder boxes;
    CMEGSourceScanFaceqv face;
    if (c.throws) {
      EXPECT_THROW(loadWith(b.b, [&](CArchive& ar) { return face.serialize(ar); }), CArchiveException);
      EXPECT_EQ(boxes.count(), 0u);
    } else {
      EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
      EXPECT_EQ(boxes.last(), CString("CMEGSourceScanFace9File File format error"));
    }
    // Nothing half read stays behind to be stored later.
    EXPECT_EQ(face.renderer, nullptr);
    // Storing after the failure must give the bytes of a facade never opened. A flag set early, or
    // an object left from the failed read, would show up here as a longer or different record.
    EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }),
              Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(0).b);
  }
}


int load(CMEGSourceScanFaceqv& face, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes, [&](CArchive& ar) { return face.serialize(ar); }, left);
}

std::vector<BYTE> store(CMEGSourceScanFaceqv& face) {
  return storeWith([&](CArchive& ar) { return face.serialize(ar); });
}

// Gives a renderer's state as bytes, so that two states can be compared whole without naming the
// renderer's fields.
std::vector<BYTE> storeRenderer(CAtmDta2DRndqv& renderer) {
  return storeWith([&](CArchive& ar) { return renderer.serializeAtmDta2DRndqvx(ar); });
}

// Copied into a vector of BYTE so that it can be passed to load, cut at an offset and compared
// directly with what store returns.
const std::vector<BYTE> kFull(workspacefixtures::kFull.begin(), workspacefixtures::kFull.end());

TEST(MEGSourceScanFace, TheWholeRecordIsReadIntoANewWindowObjectAndWrittenBack) {
  CMEGSourceScanFaceqv face;
  ULONGLONG left = 1;
  ASSERT_EQ(load(face, kFull, &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_NE(face.renderer, nullptr);
  ASSERT_NE(face.window, nullptr);
  CDlgMEGSourceScanqv& w = *face.window;
  // Made for the record, not created.
  EXPECT_EQ(w.GetSafeHwnd(), nullptr);
  EXPECT_EQ(w.m_iCreated, 0);
  EXPECT_EQ(w.m_iMouseMode, 213);
  EXPECT_EQ(w.m_iMarkCurrentChannel, 1);
  EXPECT_EQ(w.m_switches.optionA, 5);
  EXPECT_EQ(w.m_switches.sensorActivity, 1);
  EXPECT_EQ(w.m_iZoomAllPlanes, 1);
  EXPECT_EQ(w.m_switches.showSources, 0);
  EXPECT_EQ(w.m_switches.showSourceFiducials, 0);
  EXPECT_EQ(w.m_switches.showAllSources, 1);
  EXPECT_EQ(w.m_switches.showSourceInLatency, 1);
  EXPECT_EQ(w.m_llTimeSlice, 7);
  EXPECT_EQ(w.m_llTimeSlices, 12);
  EXPECT_EQ(w.m_iPlayIntervalMs, 250);
  EXPECT_EQ(w.m_iSelectedMri, 2);
  EXPECT_EQ(w.m_iReserved, 9);
  struct View {
    CStaticMEGSrcScn2Dqv* view;
    int plane;
    COLORREF background;
    int autofit, lines, info;
    const char* caption;
  };
  // The record holds different planes, colours and captions for the three views, so a view block
  // read into the wrong view fails on several fields at once.
  const View views[] = {{&w.m_viewAxial, 12, 0x00102030, 0, 0, 1, "Axial 31"},
                        {&w.m_viewCoronal, 10, 0x00405060, 1, 1, 0, "Coronal 41"},
                        {&w.m_viewSagittal, 11, 0x00708090, 0, 1, 0, "Sagittal 21"}};
  for (const View& v : views) {
    SCOPED_TRACE(v.caption);
    EXPECT_EQ(v.view->m_iPlane, v.plane);
    EXPECT_EQ(v.view->m_clrBackground, v.background);
    EXPECT_EQ(v.view->m_iAutofitPlace, v.autofit);
    EXPECT_EQ(v.view->m_iSelectLines, v.lines);
    EXPECT_EQ(v.view->m_iSelectInfo, v.info);
    EXPECT_EQ(v.view->m_strCaption, CString(v.caption));
  }
  EXPECT_EQ(w.m_view3D.m_faceMsiRnd.m_nCurrentRendID, 7);
  EXPECT_EQ(storeRenderer(*face.renderer),
            std::vector<BYTE>(workspacefixtures::kRenderer.begin(), workspacefixtures::kRenderer.end()));
  // The round trip must be exact to the byte. This also covers stored fields that have no check of
  // their own above.
  EXPECT_EQ(store(face), kFull);

  // A second record with the window flag 0 leaves that window object as it is.
  CDlgMEGSourceScanqv* kept = face.window;
  EXPECT_EQ(load(face, Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(0).b), 1);
  EXPECT_EQ(face.window, kept);
  EXPECT_EQ(kept->m_iMouseMode, 213);
  // So does a repeated flag of 0.
  EXPECT_EQ(load(face, Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(1).i32(0).b), 1);
  EXPECT_EQ(face.window, kept);
  EXPECT_EQ(kept->m_iPlayIntervalMs, 250);
}

TEST(MEGSourceScanFace, TheOldVersionRestoresOnlyTheRenderer) {
  CMEGSourceScanFaceqv face;
  // The setter makes the window object beforehand, because the old record carries no window block.
  // The checks at the end can then show that the load left the window at its defaults.
  ASSERT_EQ(face.setMultiModalUtilityqv(nullptr), 1);
  ULONGLONG left = 1;
  ASSERT_EQ(load(face, std::vector<BYTE>(workspacefixtures::kOld.begin(), workspacefixtures::kOld.end()), &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_NE(face.renderer, nullptr);
  EXPECT_EQ(storeRenderer(*face.renderer),
            std::vector<BYTE>(workspacefixtures::kRenderer.begin(), workspacefixtures::kRenderer.end()));
  ASSERT_NE(face.window, nullptr);
  EXPECT_EQ(face.window->m_iMouseMode, msi2d::kModeDefault);
  EXPECT_EQ(face.window->m_iPlayIntervalMs, 100);
}

TEST(MEGSourceScanFace, EveryCutRecordThrowsToTheReaderAndTheFacadeIsKept) {
  // Runs over every proper prefix, from the empty record at cut 0 to the one lacking just its last
  // byte.
  for (size_t cut = 0; cut < kFull.size(); ++cut) {
    SCOPED_TRACE(cut);
    MessageBoxRecorder boxes;
    const std::vector<BYTE> part(kFull.begin(), kFull.begin() + std::ptrdiff_t(cut));
    // Nothing is made for a cut record. A cut inside a nested record that refuses it itself
    // gives that record's message and the facade's instead of the exception.
    const auto cutLoad = [&](CMEGSourceScanFaceqv& face) {
      // The lambda runs twice for each cut with one recorder, so the messages of the fresh facade
      // must not count for the held one.
      boxes.clear();
      // Both outcomes are allowed here, so EXPECT_THROW does not fit. Either load returns 0 after
      // exactly two messages, the nested record's and then the facade's, or the exception arrives
      // with no message shown.
      try {
        EXPECT_EQ(load(face, part), 0);
        EXPECT_EQ(boxes.last(), CString("CMEGSourceScanFace9File File format error"));
        EXPECT_EQ(boxes.count(), 2u);
      } catch (const CArchiveException&) {
        EXPECT_EQ(boxes.count(), 0u);
      }
    };
    CMEGSourceScanFaceqv fresh;
    cutLoad(fresh);
    EXPECT_EQ(fresh.renderer, nullptr);
    EXPECT_EQ(fresh.window, nullptr);
    // A facade with a renderer and a window keeps both as they were.
    CMEGSourceScanFaceqv held;
    held.renderer = new CAtmDta2DRndqv;
    // Taken before the failed load, as the reference for the comparison after it.
    const std::vector<BYTE> rendererBefore = storeRenderer(*held.renderer);
    ASSERT_EQ(held.setMultiModalUtilityqv(nullptr), 1);
    CDlgMEGSourceScanqv* w = held.window;
    // These marks differ from the full record, which holds mouse mode 213, time slice 7 and
    // caption "Sagittal 21". A partial read into the live window would overwrite them.
    w->m_iMouseMode = 204;
    w->m_llTimeSlice = 3;
    w->m_viewSagittal.m_strCaption = "kept";
    cutLoad(held);
    EXPECT_EQ(held.window, w);
    EXPECT_EQ(w->m_iMouseMode, 204);
    EXPECT_EQ(w->m_llTimeSlice, 3);
    // The axial caption was never set on this window, so it must still be empty. "Axial 31" here
    // would mean that a view was filled before the whole record had been read.
    EXPECT_EQ(w->m_viewAxial.m_strCaption, CString());
    EXPECT_EQ(w->m_viewSagittal.m_strCaption, CString("kept"));
    EXPECT_EQ(w->m_view3D.m_faceMsiRnd.m_nCurrentRendID, 0);
    EXPECT_EQ(storeRenderer(*held.renderer), rendererBefore);
    // EXPECT failures do not end the loop, so this stops at the first bad cut instead of repeating
    // the same failure for the remaining ones.
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(MEGSourceScanFace, DamagedWindowBlocksAreRefused) {
  using workspacefixtures::kWindowBlockAt;
  // The record with its window block from `at` on replaced.
  auto withWindowBlock = [](size_t at, const Bytes& replacement, size_t skip) {
    // Keeps the bytes before the chosen offset, puts in the replacement and continues after the
    // skipped bytes. With skip equal to the replacement's size, the later fields stay aligned and
    // the changed field is the sole cause of the refusal.
    std::vector<BYTE> b(kFull.begin(), kFull.begin() + std::ptrdiff_t(kWindowBlockAt + at));
    b.insert(b.end(), replacement.b.begin(), replacement.b.end());
    b.insert(b.end(), kFull.begin() + std::ptrdiff_t(kWindowBlockAt + at + skip), kFull.end());
    return b;
  };
  // Measured through Bytes instead of counted by hand, so the offsets follow the way the helper
  // encodes a string.
  const size_t tagSize = Bytes().str("DlgPelmira").b.size();
  // After the tag come a 4-byte version and nine 4-byte fields, which puts the index at tagSize +
  // 40.
  const size_t slicesAt = tagSize + 4 + 9 * 4;  // the time-slice index
  // Two 8-byte slice numbers and three 4-byte fields follow, so the first view record, the axial
  // one, starts at tagSize + 68.
  const size_t viewsAt = slicesAt + 16 + 3 * 4;
  const size_t viewHead = Bytes().str("STATICMSI2DVIEW").b.size() + 4;  // then the plane
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    bool windowMessage;  // "DlgMEGSourceScan09File File format error" before the facade's
  };
  const Case cases[] = {
      {"window tag", withWindowBlock(0, Bytes().str("DlgPelmirA"), tagSize), true},
      {"window version", withWindowBlock(tagSize, Bytes().i32(20130328), 4), false},
      {"negative time slice", withWindowBlock(slicesAt, Bytes().i64(-1), 8), false},
      {"negative slice count", withWindowBlock(slicesAt + 8, Bytes().i64(-12), 8), false},
      {"axial record of the coronal plane", withWindowBlock(viewsAt + viewHead, Bytes().i32(10), 4), false},
      {"view tag", withWindowBlock(viewsAt, Bytes().str("STATICMSI2DVIEw"), viewHead - 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    CMEGSourceScanFaceqv face;
    EXPECT_EQ(load(face, c.bytes), 0);
    EXPECT_EQ(face.window, nullptr);
    // The renderer's part comes before the window block and is intact here, yet it is not kept
    // either: the facade takes over both objects or neither.
    EXPECT_EQ(face.renderer, nullptr);
    // Must be an ASSERT, because the count guards the access to the first text below.
    ASSERT_EQ(boxes.count(), c.windowMessage ? 2u : 1u);
    if (c.windowMessage) {
      EXPECT_EQ(boxes.texts()[0], CString("DlgMEGSourceScan09File File format error"));
    }
    EXPECT_EQ(boxes.last(), CString("CMEGSourceScanFace9File File format error"));
  }
}

TEST(MEGSourceScanFace, EachSetterHandsItsServiceToTheWindowAndItsViews) {
  // Stand-ins: the setters only keep the addresses.
  alignas(16) char stand[8][16];
  // The slots lie 16 bytes apart, so every service has its own address and a setter that stores
  // into the wrong member fails the comparison.
  auto* utility = reinterpret_cast<CMultiModalUtilityqv*>(stand[0]);
  auto* viewer3D = reinterpret_cast<CMSI3DViewFaceqv*>(stand[1]);
  auto* tools = reinterpret_cast<C3DSurfaceMakerqv*>(stand[2]);
  auto* timeFreq = reinterpret_cast<CMEGTimeFreqAnalyzFaceqv*>(stand[3]);
  auto* processing = reinterpret_cast<CMEGDataProcFaceqv*>(stand[4]);
  auto* spectral = reinterpret_cast<CSpctmCCDataPrcsFaceqv*>(stand[5]);
  auto* viewer2D = reinterpret_cast<CFaceMsi2DViewerqv*>(stand[6]);
  auto* images = reinterpret_cast<CFaceVlmSrcImgPrcsqv*>(stand[7]);
  alignas(16) char more[2][16];
  auto* localize = reinterpret_cast<CMEGVolumetricLocalizeFaceqv*>(more[0]);
  auto* localizeSpctm = reinterpret_cast<CMEGVolumetricLocalizeSpctmFaceqv*>(more[1]);

  CMEGSourceScanFaceqv face;
  // The first setter call makes the window, and the later ones must reuse it. A second window
  // would lose the services already handed over, which is why the pointer is compared again after
  // the last setter.
  ASSERT_EQ(face.setMultiModalUtilityqv(utility), 1);
  ASSERT_NE(face.window, nullptr);
  CDlgMEGSourceScanqv* w = face.window;
  // Constructed only.
  EXPECT_EQ(w->GetSafeHwnd(), nullptr);
  EXPECT_EQ(w->m_iCreated, 0);
  EXPECT_EQ(face.setMSI3DViewFaceqv(viewer3D, tools), 1);
  EXPECT_EQ(face.setMEGTimeFreqAnalyzFace(timeFreq), 1);
  EXPECT_EQ(face.setMEGDataPrcsFace(processing), 1);
  EXPECT_EQ(face.setMEGSpctmPrcsFaceqv(spectral), 1);
  EXPECT_EQ(face.setMSI2DViewFaceqv(viewer2D, tools), 1);
  EXPECT_EQ(face.setFaceVlmSrcImgPrcsqv(images), 1);
  EXPECT_EQ(face.setMEGVolumetricLocalizeFaceqv(localize), 1);
  EXPECT_EQ(face.setMEGVolumeLocalSpctmFace(localizeSpctm), 1);
  EXPECT_EQ(face.window, w);
  EXPECT_EQ(w->m_pMultiModal, utility);
  EXPECT_EQ(w->m_pMsi3DFace, viewer3D);
  EXPECT_EQ(w->m_pSegTools, tools);
  EXPECT_EQ(w->m_pTimeFreq, timeFreq);
  EXPECT_EQ(w->m_pDataProc, processing);
  EXPECT_EQ(w->m_pSpctmProc, spectral);
  EXPECT_EQ(w->m_pSrcImgPrcs, images);
  EXPECT_EQ(w->m_pLocalize, localize);
  EXPECT_EQ(w->m_pLocalizeSpctm, localizeSpctm);
  EXPECT_EQ(w->m_view3D.m_pLocalize, localize);
  EXPECT_EQ(w->m_view3D.m_pLocalizeSpctm, localizeSpctm);
  // The 2D viewer is checked on the three slice views, while both localizers must also reach the
  // window itself and its 3D view.
  for (CStaticMEGSrcScn2Dqv* v : {&w->m_viewCoronal, &w->m_viewSagittal, &w->m_viewAxial}) {
    EXPECT_EQ(v->m_pMsi2DFace, viewer2D);
    EXPECT_EQ(v->m_pSegTools, tools);
    EXPECT_EQ(v->m_pLocalize, localize);
    EXPECT_EQ(v->m_pLocalizeSpctm, localizeSpctm);
  }
  // The window's record is stored from now on.
  const std::vector<BYTE> record = store(face);
  const Bytes head = Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(1).i32(1).str("DlgPelmira").i32(20130327);
  // Guards the iterator range below, which would run past the end of a shorter record.
  ASSERT_GT(record.size(), head.b.size());
  EXPECT_EQ(std::vector<BYTE>(record.begin(), record.begin() + std::ptrdiff_t(head.b.size())), head.b);
}

}  // namespace
