// The surface-render facade without an engine: its slot rules, the "FACE4SRFCRND" archive
// (layout, loads that are refused or cut keep the facade), and drawing into empty slots.
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"

#include "afx/Archive.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceBytes.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

int load(CFaceMsiRnd9File& f, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); }, left);
}

// A renderer's settings archive, made by hand, with its grid step.
testsupport::Bytes rendererRecord(int32_t step) {
  surfacebytes::Settings s;
  s.step = step;
  testsupport::Bytes b = surfacebytes::settings(s);
  return b.append(surfacebytes::cutEdge({})).append(surfacebytes::mriMsi({}));
}

// The facade's record: a renderer of the given step in each listed slot, the others empty.
testsupport::Bytes facadeRecord(const std::vector<std::pair<int, int32_t>>& present, int32_t current,
                                const char* tag = "FACE4SRFCRND", int32_t version = 20130327) {
  testsupport::Bytes b;
  b.str(tag).i32(version);
  for (int slot = 0; slot < CFaceMsiRnd::kSlots; ++slot) {
    const auto it = std::find_if(present.begin(), present.end(), [&](const auto& p) { return p.first == slot; });
    b.i32(it != present.end() ? 1 : 0);
    if (it != present.end()) b.append(rendererRecord(it->second));
  }
  return b.i32(current);
}

// A facade holding renderers of step 2 in slot 1 and step 7 in slot 40, current item 40.
void setKept(CFaceMsiRnd9File& f) {
  f.m_pSfcRnd[1] = new CSfcRndqv;
  f.m_pSfcRnd[1]->m_nGridStep = 2;
  f.m_pSfcRnd[40] = new CSfcRndqv;
  f.m_pSfcRnd[40]->m_nGridStep = 7;
  f.m_nCurrentRendID = 40;
}

void expectKept(const CFaceMsiRnd9File& f) {
  for (int i = 0; i < CFaceMsiRnd::kSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.m_pSfcRnd[i] != nullptr, i == 1 || i == 40);
  }
  if (f.m_pSfcRnd[1]) EXPECT_EQ(f.m_pSfcRnd[1]->m_nGridStep, 2);
  if (f.m_pSfcRnd[40]) EXPECT_EQ(f.m_pSfcRnd[40]->m_nGridStep, 7);
  EXPECT_EQ(f.m_nCurrentRendID, 40);
}

TEST(CFaceMsiRnd, StepAndSlotLimits) {
  CFaceMsiRndqv f;
  EXPECT_EQ(f.m_nDefaultStep, 3);
  EXPECT_EQ(f.getCurrentRendID(), 0);
  const struct {
    int in, step;
  } steps[] = {{0, 1}, {-4, 1}, {1, 1}, {5, 5}, {8, 8}, {12, 8}};
  for (const auto& c : steps) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(f.setDefaultSfcRndStep(c.in), c.step);
    EXPECT_EQ(f.m_nDefaultStep, c.step);
  }
  const struct {
    int in, slot;
  } ids[] = {{-1, 0}, {-7, 0}, {0, 0}, {57, 57}, {98, 98}, {99, 98}, {150, 98}};
  for (const auto& c : ids) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(f.setMsiRnd(c.in), c.slot);
    EXPECT_EQ(f.getCurrentRendID(), c.slot);
  }
  for (CSfcRndqv* r : f.m_pSfcRnd) EXPECT_EQ(r, nullptr);  // setting the current item makes nothing
}

TEST(CFaceMsiRnd, GetAndReleaseBySlot) {
  CFaceMsiRndqv f;
  f.m_pSfcRnd[0] = new CSfcRndqv;
  f.m_pSfcRnd[0]->m_dataMriMsi.m_mvb.initBuf4triangVtx(6);
  f.m_pSfcRnd[0]->m_dataCutEdge.m_mvbMri.initBuf4triangVtx(6);
  f.m_pSfcRnd[5] = new CSfcRndqv;
  f.m_pSfcRnd[5]->m_dataCutEdge.m_mvbMsi.initBuf4triangVtx(6);
  f.m_nCurrentRendID = 5;
  EXPECT_EQ(f.getMsiRnd(-1), f.m_pSfcRnd[5]);
  EXPECT_EQ(f.getMsiRnd(0), f.m_pSfcRnd[0]);
  EXPECT_EQ(f.getMsiRnd(1), nullptr);
  EXPECT_EQ(f.getMsiRnd(99), nullptr);
  EXPECT_EQ(f.getMsiRnd(-2), nullptr);

  EXPECT_EQ(f.releaseMvb(99, false), 0);
  EXPECT_EQ(f.releaseMvb(-2, false), 0);
  EXPECT_EQ(f.releaseMvb(3, false), 1);  // an empty slot
  EXPECT_EQ(f.releaseMvb(0, false), 1);
  EXPECT_EQ(f.m_pSfcRnd[0]->m_dataMriMsi.m_mvb.getBufSize(), 0);
  EXPECT_EQ(f.m_pSfcRnd[0]->m_dataCutEdge.m_mvbMri.getBufSize(), 0);
  EXPECT_GT(f.m_pSfcRnd[5]->m_dataCutEdge.m_mvbMsi.getBufSize(), 0);  // only item 0
  EXPECT_EQ(f.releaseMvb(-1, false), 1);
  EXPECT_EQ(f.m_pSfcRnd[5]->m_dataCutEdge.m_mvbMsi.getBufSize(), 0);
  EXPECT_NE(f.m_pSfcRnd[5], nullptr);  // the renderers stay
  EXPECT_EQ(f.cleanFmrData(), 1);
  for (CSfcRndqv* r : f.m_pSfcRnd) EXPECT_EQ(r, nullptr);
}

// Slots 0 and 3: 1, record, 0, 0, 1, record, 95 zeros, the current item.
TEST(CFaceMsiRnd9File, StoresTheByteLayout) {
  CFaceMsiRndqv f;
  f.m_pSfcRnd[0] = new CSfcRndqv;
  f.m_pSfcRnd[0]->m_nGridStep = 2;
  f.m_pSfcRnd[3] = new CSfcRndqv;
  f.m_pSfcRnd[3]->m_nGridStep = 6;
  f.m_nCurrentRendID = 3;
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  const auto own = [&](int slot) {
    return testsupport::storeWith([&](CArchive& ar) { return f.m_pSfcRnd[slot]->serialize(ar); });
  };
  testsupport::Bytes want;
  want.str(u"FACE4SRFCRND").i32(20130327).i32(1).append(testsupport::Bytes(own(0))).i32(0).i32(0).i32(1);
  want.append(testsupport::Bytes(own(3)));
  for (int i = 4; i < 99; ++i) want.i32(0);
  want.i32(3);
  EXPECT_EQ(bytes, want.b);
}

TEST(CFaceMsiRnd9File, LoadsAHandMadeRecordReplacingEveryRenderer) {
  testsupport::MessageBoxRecorder messages;
  CFaceMsiRndqv f;
  setKept(f);
  f.setDefaultSfcRndStep(6);
  ULONGLONG left = 1;
  ASSERT_EQ(load(f, facadeRecord({{0, 5}, {3, 8}}, 3).b, &left), 1);
  EXPECT_EQ(left, 0u);
  for (int i = 0; i < CFaceMsiRnd::kSlots; ++i) EXPECT_EQ(f.m_pSfcRnd[i] != nullptr, i == 0 || i == 3) << i;
  EXPECT_EQ(f.m_pSfcRnd[0]->m_nGridStep, 5);  // their own steps, not the default one
  EXPECT_EQ(f.m_pSfcRnd[3]->m_nGridStep, 8);
  EXPECT_EQ(f.m_nDefaultStep, 6);
  EXPECT_EQ(f.m_nCurrentRendID, 3);
  EXPECT_EQ(messages.count(), 0u);
  // Stored again, the same bytes.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); }), facadeRecord({{0, 5}, {3, 8}}, 3).b);
}

// Refused records, also those refused after a renderer was read, keep every renderer.
TEST(CFaceMsiRnd9File, RefusedRecordsKeepTheFacade) {
  struct Case {
    const char* name;
    testsupport::Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"wrong tag", facadeRecord({{0, 5}}, 0, "FACE4SRFCRNE"), "CFaceMsiRnd9File File format error"},
      {"other version", facadeRecord({{0, 5}}, 0, "FACE4SRFCRND", 20130328), nullptr},
      {"renderer of step 0 after a good one", facadeRecord({{0, 5}, {2, 0}}, 0), "Surface rendering file format error"},
      {"renderer of step 9 after a good one", facadeRecord({{0, 5}, {2, 9}}, 0), "Surface rendering file format error"},
      {"current item 99", facadeRecord({{0, 5}}, 99), "CFaceMsiRnd9File File format error"},
      {"current item -1", facadeRecord({{0, 5}}, -1), "CFaceMsiRnd9File File format error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    CFaceMsiRndqv f;
    setKept(f);
    EXPECT_EQ(load(f, c.bytes.b), 0);
    surfacebytes::expectMessage(messages, c.message);
    expectKept(f);
  }
}

// A cut anywhere in the facade's own fields, and at the edges and middle of each renderer's
// record (whose every cut its own tests cover), throws and keeps every renderer.
TEST(CFaceMsiRnd9File, TruncationsThrowAndKeepTheFacade) {
  const testsupport::Bytes whole = facadeRecord({{95, 5}, {98, 8}}, 98);
  const size_t record = rendererRecord(5).b.size();
  const size_t header = whole.b.size() - 2 * record - 99 * 4 - 4;
  const size_t first = header + 96 * 4;                // the record of slot 95
  const size_t second = first + record + 3 * 4;        // the record of slot 98
  std::vector<size_t> cuts;
  for (size_t n = 0; n < first; ++n) cuts.push_back(n);
  for (size_t s : {first, second})
    for (size_t n : {s, s + 1, s + record / 2, s + record - 1}) cuts.push_back(n);
  for (size_t n = first + record; n < second; ++n) cuts.push_back(n);
  for (size_t n = second + record; n < whole.b.size(); ++n) cuts.push_back(n);
  testsupport::MessageBoxRecorder messages;
  CFaceMsiRndqv f;
  setKept(f);
  for (size_t n : cuts) {
    SCOPED_TRACE(n);
    EXPECT_THROW(load(f, whole.cut(n).b), CArchiveException);
  }
  expectKept(f);
  EXPECT_EQ(messages.count(), 0u);
  ASSERT_EQ(load(f, whole.b), 1);  // the offsets above are those of a record that loads
  EXPECT_NE(f.m_pSfcRnd[95], nullptr);
  EXPECT_EQ(f.m_pSfcRnd[98]->m_nGridStep, 8);
}

// Without an engine nothing draws, but the slots, the current item and the list's switches
// follow the draw calls.
TEST(CFaceMsiRnd8Show3D, DrawsMakeRenderersAndSetTheList) {
  CFaceAnaDataqv list;
  for (int i = 0; i < 3; ++i) list.addAnaData(-1, new CAnaDataqv);
  list.getAnaData(1)->show3DWord = 0;
  CFaceMsiRndqv f;
  f.setDefaultSfcRndStep(4);
  f.m_nCurrentRendID = 2;

  EXPECT_EQ(f.showFacAnaAllVisible(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(f.showFacAnaAllVisible(&list, nullptr, nullptr, 1), 1);
  EXPECT_NE(f.m_pSfcRnd[0], nullptr);
  EXPECT_EQ(f.m_pSfcRnd[1], nullptr);  // hidden in 3D
  ASSERT_NE(f.m_pSfcRnd[2], nullptr);
  EXPECT_EQ(f.m_pSfcRnd[2]->m_nGridStep, 4);
  EXPECT_EQ(f.getRendItems(), 0);
  EXPECT_EQ(f.getCurrentRendID(), 2);  // nothing drawn: the current item stays
  EXPECT_EQ(list.getCurrentAnaDataID(), 2);
  EXPECT_EQ(CFaceMsiRnd8Show3D::showAllSwitch(list), 1);
  EXPECT_EQ(f.m_pFaceAnaData, &list);

  // One volume: id 150 is slot 98, which becomes current, and the list takes show-all off.
  CAnaDataqv* volume = list.getAnaData(1);
  EXPECT_EQ(f.showAnaDataSelect(volume, 150, nullptr, nullptr, 1), 0);  // hidden with visible-only
  EXPECT_EQ(f.m_pSfcRnd[98], nullptr);
  CFaceMsiRnd8Show3D::drawnSurfaces(list) = 7;
  EXPECT_EQ(f.showAnaDataSelect(volume, 150, nullptr, nullptr, 0), 1);
  EXPECT_NE(f.m_pSfcRnd[98], nullptr);
  EXPECT_EQ(f.getCurrentRendID(), 98);
  EXPECT_EQ(f.m_pAnaData, volume);
  EXPECT_EQ(CFaceMsiRnd8Show3D::showAllSwitch(list), 0);
  EXPECT_EQ(CFaceMsiRnd8Show3D::drawnSurfaces(list), 0);
  EXPECT_EQ(list.currentItem, 98);
  EXPECT_EQ(f.showAnaDataSelect(nullptr, -1, nullptr, nullptr, 0), 0);
  // -1 draws in the current slot.
  EXPECT_EQ(f.showAnaDataSelect(list.getAnaData(0), -1, nullptr, nullptr, 0), 1);
  EXPECT_EQ(f.getCurrentRendID(), 98);
}

}  // namespace
