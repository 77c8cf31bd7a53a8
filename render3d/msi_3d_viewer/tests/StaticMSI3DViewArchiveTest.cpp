// The MSI 3D view's "StaticMSI3DVIEW" record: both versions against bytes assembled here, field
// by field, with the nested records written by their own classes; round trips; cut, mutated and
// refused records that leave the view as it was; and who owns the segmentation tool after a
// load.
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include "afx/Exception.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

#include "render3d/msi_3d_viewer/tests/data/MSI3DViewArchiveFixtures.inc"

namespace {

using View = CStaticMSI3DViewqv;
constexpr const char* kFormatError = "Static MSI3DVIEW File format error";

// Loads bytes into v; 0 also when the archive ran out.
int load(View& v, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  try {
    return testsupport::loadWith(bytes, [&](CArchive& ar) { return v.serializeStaticMsi3Dview(ar); }, left);
  } catch (const CArchiveException&) {
    return 0;
  }
}

std::vector<BYTE> store(View& v, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return v.serializeStaticMsi3Dview(ar); }, result);
}

template <class T>
std::vector<BYTE> recordOf(T& object) {
  return testsupport::storeWith([&](CArchive& ar) { return object.serialize(ar); });
}

// The eleven switches of the 20170605 body that precede the tool, in record order.
std::vector<INT32*> leadingSwitches(View& v) {
  return {&v.m_iShowSources,    &v.m_iShowSourceFiducials,    &v.m_iReservedA, &v.m_iSourceRefresh,
          &v.m_iShowAllSources, &v.m_iCurrentSourceItem,      &v.m_iShowStructural,
          &v.m_iCurrentStructuralItem, &v.m_iReservedB, &v.m_iWhiteText, &v.m_iShowInfo};
}

// Every switch and value of the record, for comparing two views.
std::vector<long long> switchesOf(View& v) {
  std::vector<long long> out;
  for (INT32* s : leadingSwitches(v)) out.push_back(*s);
  out.push_back(v.m_iShowNeuronet);
  out.push_back(v.m_iShowSrcWaveNet);
  out.push_back(v.m_crOverlayText);
  return out;
}

// The nested records of the fixtures, each written by its own class: surface renderers in slots
// 3 (step 5) and 60 (step 2) with 60 current; a tool whose point set has a grey tolerance of 77;
// a network renderer with a threshold of 0.25 and a connect maximum of 4000.
struct Nested {
  Nested() {
    surfaces.m_pSfcRnd[3] = new CSfcRndqv;
    surfaces.m_pSfcRnd[3]->m_nGridStep = 5;
    surfaces.m_pSfcRnd[60] = new CSfcRndqv;
    surfaces.m_pSfcRnd[60]->m_nGridStep = 2;
    surfaces.m_nCurrentRendID = 60;
    tool.initSurfaceMake()->m_nGreyTolerance = 77;
    net.threshold = 0.25;
    net.connectMax = 4000;
  }
  CFaceMsiRndqv surfaces;
  C3DSurfaceMakerqv tool;
  CVICS3Drenderqv net;
};

// The values of the full fixture: 11 leading switches, then show volumetric network, show
// source wave network and the overlay colour.
const std::vector<INT32> kLeading = {0, 0, 17, 1, 1, 4, 0, 6, 23, 1, 1};
constexpr INT32 kShowNet = 1, kShowWaveNet = 0;
constexpr DWORD kColour = 0xFF102030;

// The 20170605 record with every block present; ownership as given.
Bytes fullRecord(Nested& n, INT32 ownership = 1) {
  Bytes b;
  b.str("StaticMSI3DVIEW").i32(20170605).append(recordOf(n.surfaces));
  for (INT32 v : kLeading) b.i32(v);
  b.i32(1).append(recordOf(n.tool)).i32(ownership).i32(kShowNet);
  b.i32(1).append(recordOf(n.net)).i32(kShowWaveNet).u32(kColour);
  return b;
}

// The 20130327 record: ignored, reserved B, white text, show info, show sources, current source
// item, show source fiducials, reserved A, then the surface renderers.
Bytes oldRecord(Nested& n) {
  Bytes b;
  b.str("StaticMSI3DVIEW").i32(20130327);
  for (INT32 v : {99, 31, 1, 1, 0, 8, 0, 41}) b.i32(v);
  return b.append(recordOf(n.surfaces));
}

// A view with a state of its own: switches away from the defaults, a surface renderer in slot
// 10, a tool handed in by its caller, and a network renderer.
struct Kept {
  Kept() {
    INT32 k = 100;
    for (INT32* s : leadingSwitches(v)) *s = k++;
    v.m_iShowNeuronet = 7;
    v.m_iShowSrcWaveNet = 8;
    v.m_crOverlayText = 0xFFABCDEF;
    v.m_faceMsiRnd.m_pSfcRnd[10] = new CSfcRndqv;
    v.m_faceMsiRnd.m_pSfcRnd[10]->m_nGridStep = 4;
    v.m_faceMsiRnd.m_nCurrentRendID = 10;
    handedIn.initSurfaceMake()->m_nGreyTolerance = 11;
    points = handedIn.get3DPtBqv();
    v.set3DSurfaceMakerqv(&handedIn);
    net = v.getVICS3Drenderqv(1);
    net->threshold = 0.75;
    switches = switchesOf(v);
  }
  void expectUnchanged() {
    EXPECT_EQ(switchesOf(v), switches);
    for (int i = 0; i < CFaceMsiRnd::kSlots; ++i) EXPECT_EQ(v.m_faceMsiRnd.m_pSfcRnd[i] != nullptr, i == 10) << i;
    if (v.m_faceMsiRnd.m_pSfcRnd[10]) {
      EXPECT_EQ(v.m_faceMsiRnd.m_pSfcRnd[10]->m_nGridStep, 4);
    }
    EXPECT_EQ(v.m_faceMsiRnd.m_nCurrentRendID, 10);
    EXPECT_EQ(v.m_pSegmentFace, &handedIn);
    EXPECT_EQ(v.m_iSegmentFaceOwned, 0);
    EXPECT_EQ(handedIn.get3DPtBqv(), points);
    EXPECT_EQ(points->m_nGreyTolerance, 11);
    EXPECT_EQ(v.getVICS3Drenderqv(0), net);
    EXPECT_EQ(net->threshold, 0.75);
    EXPECT_EQ(net->connectMax, 300);
  }
  C3DSurfaceMakerqv handedIn;  // outlives the view
  View v;
  C3DPtBqv* points = nullptr;
  CVICS3Drenderqv* net = nullptr;
  std::vector<long long> switches;
};

}  // namespace

TEST(StaticMSI3DViewArchive, AFreshViewWritesTheBareLayout) {
  // No tool and no network renderer: 0 for both flags and no blocks; the surface record of an
  // empty facade is 99 empty slots and the current item.
  View v;
  const Bytes want(msi3dviewfixtures::kBare);
  int result = 0;
  EXPECT_EQ(store(v, &result), want.b);
  EXPECT_EQ(result, 1);

  // Read back into a view whose switches differ, it takes the defaults and builds nothing.
  View other;
  for (INT32* s : leadingSwitches(other)) *s = 5;
  other.m_crOverlayText = 1;
  ULONGLONG left = 99;
  EXPECT_EQ(load(other, want.b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(switchesOf(other), switchesOf(v));
  EXPECT_EQ(other.m_pSegmentFace, nullptr);
  EXPECT_EQ(other.getVICS3Drenderqv(0), nullptr);
}

TEST(StaticMSI3DViewArchive, TheFullRecordLoadsEveryFieldAndIsWrittenBackByteForByte) {
  MessageBoxRecorder boxes;
  Nested n;
  const Bytes fixture = fullRecord(n);
  View v;
  ULONGLONG left = 99;
  ASSERT_EQ(load(v, fixture.b, &left), 1);
  EXPECT_EQ(left, 0u);
  std::vector<long long> want(kLeading.begin(), kLeading.end());
  want.insert(want.end(), {kShowNet, kShowWaveNet, kColour});
  EXPECT_EQ(switchesOf(v), want);
  ASSERT_NE(v.m_faceMsiRnd.m_pSfcRnd[3], nullptr);
  ASSERT_NE(v.m_faceMsiRnd.m_pSfcRnd[60], nullptr);
  EXPECT_EQ(v.m_faceMsiRnd.m_pSfcRnd[3]->m_nGridStep, 5);
  EXPECT_EQ(v.m_faceMsiRnd.m_pSfcRnd[60]->m_nGridStep, 2);
  EXPECT_EQ(v.m_faceMsiRnd.m_nCurrentRendID, 60);
  ASSERT_NE(v.m_pSegmentFace, nullptr);
  EXPECT_EQ(v.m_iSegmentFaceOwned, 1) << "the view built the tool";
  ASSERT_NE(v.m_pSegmentFace->get3DPtBqv(), nullptr);
  EXPECT_EQ(v.m_pSegmentFace->get3DPtBqv()->m_nGreyTolerance, 77);
  ASSERT_NE(v.getVICS3Drenderqv(0), nullptr);
  EXPECT_EQ(v.getVICS3Drenderqv(0)->threshold, 0.25);
  EXPECT_EQ(v.getVICS3Drenderqv(0)->connectMax, 4000);
  EXPECT_EQ(boxes.count(), 0u);

  int result = 0;
  EXPECT_EQ(store(v, &result), fixture.b);
  EXPECT_EQ(result, 1);
}

TEST(StaticMSI3DViewArchive, RoundTripRestoresEverySwitch) {
  View a;
  INT32 k = 2;
  for (INT32* s : leadingSwitches(a)) *s = k++;
  a.m_iShowNeuronet = 1;
  a.m_iShowSrcWaveNet = 0;
  a.m_crOverlayText = 0x12345678;
  a.getSegmentFace(true);
  a.getVICS3Drenderqv(1)->rangeMax = 0.5;
  const std::vector<BYTE> bytes = store(a);

  View b;
  ASSERT_EQ(load(b, bytes), 1);
  EXPECT_EQ(switchesOf(b), switchesOf(a));
  EXPECT_NE(b.m_pSegmentFace, nullptr);
  ASSERT_NE(b.getVICS3Drenderqv(0), nullptr);
  EXPECT_EQ(b.getVICS3Drenderqv(0)->rangeMax, 0.5);
  EXPECT_EQ(store(b), bytes);
}

TEST(StaticMSI3DViewArchive, TheOldVersionSetsItsEightFieldsAndKeepsTheRest) {
  Nested n;
  Kept k;
  ULONGLONG left = 99;
  ASSERT_EQ(load(k.v, oldRecord(n).b, &left), 1);
  EXPECT_EQ(left, 0u);
  View& v = k.v;
  const struct {
    const char* name;
    long long got, want;
  } fields[] = {
      {"reserved B", v.m_iReservedB, 31},
      {"white text", v.m_iWhiteText, 1},
      {"show info", v.m_iShowInfo, 1},
      {"show sources", v.m_iShowSources, 0},
      {"current source item", v.m_iCurrentSourceItem, 8},
      {"show source fiducials", v.m_iShowSourceFiducials, 0},
      {"reserved A", v.m_iReservedA, 41},
      // not in the old body: as they were
      {"source refresh", v.m_iSourceRefresh, k.switches[3]},
      {"show all sources", v.m_iShowAllSources, k.switches[4]},
      {"show structural", v.m_iShowStructural, k.switches[6]},
      {"current structural item", v.m_iCurrentStructuralItem, k.switches[7]},
      {"show volumetric network", v.m_iShowNeuronet, 7},
      {"show source wave network", v.m_iShowSrcWaveNet, 8},
      {"overlay colour", v.m_crOverlayText, 0xFFABCDEF},
  };
  for (const auto& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
  EXPECT_EQ(v.m_faceMsiRnd.m_pSfcRnd[10], nullptr) << "the surface renderers are the record's";
  ASSERT_NE(v.m_faceMsiRnd.m_pSfcRnd[3], nullptr);
  EXPECT_EQ(v.m_faceMsiRnd.m_nCurrentRendID, 60);
  EXPECT_EQ(v.m_pSegmentFace, &k.handedIn);
  EXPECT_EQ(k.handedIn.get3DPtBqv(), k.points);
  EXPECT_EQ(v.getVICS3Drenderqv(0), k.net);
  EXPECT_EQ(k.net->threshold, 0.75);

  // Written again, it is the current version.
  const std::vector<BYTE> again = store(v);
  EXPECT_EQ(std::vector<BYTE>(again.begin(), again.begin() + 38),
            Bytes().str("StaticMSI3DVIEW").i32(20170605).b);
}

TEST(StaticMSI3DViewArchive, ThePackedFixturesLoadAndTheNewOneIsWrittenBack) {
  // A tool without a point set, no network renderer: the view builds the tool and nothing else.
  View v;
  ULONGLONG left = 99;
  ASSERT_EQ(load(v, msi3dviewfixtures::kWithTool, &left), 1);
  EXPECT_EQ(left, 0u);
  const std::vector<long long>& want = msi3dviewfixtures::kWithToolSwitches;
  EXPECT_EQ(switchesOf(v), want);
  EXPECT_EQ(v.m_faceMsiRnd.m_nCurrentRendID, 7);
  ASSERT_NE(v.m_pSegmentFace, nullptr);
  EXPECT_EQ(v.m_pSegmentFace->get3DPtBqv(), nullptr);
  EXPECT_EQ(v.m_iSegmentFaceOwned, 1);
  EXPECT_EQ(v.getVICS3Drenderqv(0), nullptr);
  EXPECT_EQ(store(v), msi3dviewfixtures::kWithTool);

  // The old version: its seven stored fields (the first is ignored), the rest kept.
  Kept k;
  ASSERT_EQ(load(k.v, msi3dviewfixtures::kOld, &left), 1);
  EXPECT_EQ(left, 0u);
  const std::vector<long long>& f = msi3dviewfixtures::kOldFields;
  const std::vector<long long> got = {k.v.m_iReservedB,         k.v.m_iWhiteText,           k.v.m_iShowInfo,
                                      k.v.m_iShowSources,       k.v.m_iCurrentSourceItem,   k.v.m_iShowSourceFiducials,
                                      k.v.m_iReservedA};
  EXPECT_EQ(got, std::vector<long long>(f.begin() + 1, f.end()));
  EXPECT_EQ(k.v.m_iShowStructural, k.switches[6]);
  EXPECT_EQ(k.v.m_crOverlayText, 0xFFABCDEF);
  EXPECT_EQ(k.v.m_faceMsiRnd.m_nCurrentRendID, 5);
  EXPECT_EQ(k.v.m_pSegmentFace, &k.handedIn);
}

TEST(StaticMSI3DViewArchive, EveryCutRecordIsRefusedAndTheViewKept) {
  Nested n;
  for (const Bytes& whole : {fullRecord(n), oldRecord(n), Bytes(msi3dviewfixtures::kWithTool)}) {
    for (size_t cut = 0; cut < whole.b.size(); ++cut) {
      SCOPED_TRACE(cut);
      MessageBoxRecorder boxes;
      Kept k;
      EXPECT_EQ(load(k.v, whole.cut(cut).b), 0);
      k.expectUnchanged();
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(StaticMSI3DViewArchive, DamagedHeadsFlagsAndNestedRecordsAreRefused) {
  Nested n;
  const Bytes full = fullRecord(n);
  const size_t head = Bytes().str("StaticMSI3DVIEW").i32(0).b.size();
  const size_t surfaceEnd = head + recordOf(n.surfaces).size();
  const size_t toolFlag = surfaceEnd + 4 * kLeading.size();
  const size_t toolEnd = toolFlag + 4 + recordOf(n.tool).size();
  const size_t netFlag = toolEnd + 8;
  auto with = [&](size_t at, INT32 value) {
    Bytes b = full;
    std::memcpy(b.b.data() + at, &value, 4);
    return b.b;
  };
  auto renamed = [&](size_t at, const char* from, const char* to) {
    Bytes b = full;
    const std::vector<BYTE> f = Bytes().str(from).b, t = Bytes().str(to).b;
    EXPECT_TRUE(std::equal(f.begin(), f.end(), b.b.begin() + long(at))) << from;
    std::copy(t.begin(), t.end(), b.b.begin() + long(at));
    return b.b;
  };
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
    const char* message;  // null: no message
  } cases[] = {
      {"other tag", renamed(0, "StaticMSI3DVIEW", "StaticMSI3DVIEX"), kFormatError},
      {"tag in other case", renamed(0, "StaticMSI3DVIEW", "STATICMSI3DVIEW"), kFormatError},
      {"version 0", with(head - 4, 0), nullptr},
      {"version before the new", with(head - 4, 20170604), nullptr},
      {"version after the old", with(head - 4, 20130328), nullptr},
      {"surface record's tag", renamed(head, "FACE4SRFCRND", "FACE4SRFCRNE"), "CFaceMsiRnd9File File format error"},
      {"tool record's tag", renamed(toolFlag + 4, "FACESEGAMENTDATA", "FACESEGAMENTDATB"),
       "Face Segmentation:Wrong file format or version "},
      {"network record's tag", renamed(netFlag + 4, "VICS3DRENDER", "VICS3DRENDES"),
       "CVICS3Drender09File File format error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes;
    Kept k;
    EXPECT_EQ(load(k.v, c.bytes), 0);
    k.expectUnchanged();
    if (c.message) {
      EXPECT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }

  // A presence flag other than 0 or 1 says its block follows, as 1 does: the record loads.
  for (size_t at : {toolFlag, netFlag})
    for (INT32 flag : {2, -1}) {
      SCOPED_TRACE(testing::Message() << "flag " << flag << " at " << at);
      MessageBoxRecorder boxes;
      Kept k;
      EXPECT_EQ(load(k.v, with(at, flag)), 1);
      EXPECT_EQ(boxes.count(), 0u);
    }

  // With a flag of 0 the block is absent: the record ends early, the view keeps what it holds.
  Bytes noBlocks;
  noBlocks.str("StaticMSI3DVIEW").i32(20170605).append(recordOf(n.surfaces));
  for (INT32 v : kLeading) noBlocks.i32(v);
  noBlocks.i32(0).i32(1).i32(kShowNet).i32(0).i32(kShowWaveNet).u32(kColour);
  Kept k;
  ASSERT_EQ(load(k.v, noBlocks.b), 1);
  EXPECT_EQ(k.v.m_pSegmentFace, &k.handedIn);
  EXPECT_EQ(k.handedIn.get3DPtBqv(), k.points);
  EXPECT_EQ(k.v.getVICS3Drenderqv(0), k.net);
  EXPECT_EQ(k.net->threshold, 0.75);
  EXPECT_EQ(k.v.m_crOverlayText, kColour);
}

TEST(StaticMSI3DViewArchive, TheStoredOwnershipNeverDecidesWhoDeletesTheTool) {
  Nested n;
  // A tool handed in stays the caller's whatever the record says; its content is the record's.
  auto handedIn = std::make_unique<C3DSurfaceMakerqv>();
  handedIn->initSurfaceMake()->m_nGreyTolerance = 5;
  {
    View v;
    v.set3DSurfaceMakerqv(handedIn.get());
    ASSERT_EQ(load(v, fullRecord(n, 1).b), 1);
    EXPECT_EQ(v.m_pSegmentFace, handedIn.get());
    EXPECT_EQ(v.m_iSegmentFaceOwned, 0);
    ASSERT_NE(handedIn->get3DPtBqv(), nullptr);
    EXPECT_EQ(handedIn->get3DPtBqv()->m_nGreyTolerance, 77);
    // Written again, the switch is the view's own.
    const std::vector<BYTE> again = store(v);
    EXPECT_EQ(again, fullRecord(n, 0).b);
  }
  // The view is gone; the tool is alive (a freed tool would be caught by the sanitizer here).
  ASSERT_NE(handedIn->get3DPtBqv(), nullptr);
  EXPECT_EQ(handedIn->get3DPtBqv()->m_nGreyTolerance, 77);

  // A tool the view builds for the record is its own even when the record stored 0, and one it
  // built before stays its own (neither leaked nor freed twice).
  View built;
  ASSERT_EQ(load(built, fullRecord(n, 0).b), 1);
  EXPECT_EQ(built.m_iSegmentFaceOwned, 1);
  C3DSurfaceMakerqv* own = built.m_pSegmentFace;
  ASSERT_EQ(load(built, fullRecord(n, 0).b), 1);
  EXPECT_EQ(built.m_pSegmentFace, own);
  EXPECT_EQ(built.m_iSegmentFaceOwned, 1);
}
