// The "SRFCRNDSETTINGS" archive of a surface renderer: its settings and both data sets.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd9File.h"

#include "afx/Archive.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using surfacebytes::Settings;

// Runs the renderer's own serialize over the bytes and hands back its result: 1 for a loaded
// record, 0 for a refused one. A record that ends too early leaves through a CArchiveException
// instead, so callers have two kinds of failure to expect.
int load(CSfcRnd9File& r, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return r.serialize(ar); }, left);
}

// Role 6 and this colour differ from the defaults that the layout test pins (13 and opaque black),
// so finding them after a load shows they came from the archive.
surfacebytes::CutEdge cutEdgeRecord() { return {6, {0.5f, 0.25f, 0.125f, 1}, materialbytes::other()}; }

surfacebytes::MriMsi mriMsiRecord() {
  surfacebytes::MriMsi m;
  m.role = 2;
  // The red component grows with the index (0, 0.1, 0.2, 0.3, 0.4), so colours read in the wrong
  // order would show; the load test looks for 0.4 in the fifth.
  for (int i = 0; i < 5; ++i) m.colours[i] = {0.1f * i, 0.2f, 0.3f, 1};
  return m;
}

// Settings, then the cut-edge record, then the MRI/MSI record.
testsupport::Bytes record(const Settings& s = {}) {
  // The three parts follow one another directly, so each has to consume exactly its own bytes for
  // the next one to start in the right place.
  testsupport::Bytes b = surfacebytes::settings(s);
  return b.append(surfacebytes::cutEdge(cutEdgeRecord())).append(surfacebytes::mriMsi(mriMsiRecord()));
}

// A renderer whose every archived field differs from the record's and the defaults.
void setKept(CSfcRnd9File& r) {
  // expectKept repeats these values one by one, so a change here has to be made there too.
  r.m_bSmooth = 0;
  r.m_nSmoothDegree = 2;
  r.m_bShowMriMsi = 1;
  r.m_nMergeMode = 1;
  r.m_dMriRatio = 0.125;
  r.m_nSettingCount = 5;
  r.m_nGridStep = 2;
  r.m_nLocalAvrg = 1;
  r.m_nCutEdgeColor = 4;
  // Roles 11 and 12 and the "Kept" names appear in neither data set of the hand-made record (roles
  // 6 and 2, material name "Before"), which exposes a refused load that has already overwritten
  // one of them.
  r.m_dataCutEdge.m_nVtxColorRole = 11;
  r.m_dataCutEdge.m_material.m_strName = "Kept edge";
  r.m_dataMriMsi.m_nVtxColorRole = 12;
  r.m_dataMriMsi.m_materials[0].m_strName = "Kept basic";
}

// Non-fatal checks, so one failing case lists every field that changed and not just the first.
void expectKept(const CSfcRnd9File& r) {
  EXPECT_EQ(r.m_bSmooth, 0);
  EXPECT_EQ(r.m_nSmoothDegree, 2);
  EXPECT_EQ(r.m_bShowMriMsi, 1);
  EXPECT_EQ(r.m_nMergeMode, 1);
  EXPECT_DOUBLE_EQ(r.m_dMriRatio, 0.125);
  EXPECT_EQ(r.m_nSettingCount, 5);
  EXPECT_EQ(r.m_nGridStep, 2);
  EXPECT_EQ(r.m_nLocalAvrg, 1);
  EXPECT_EQ(r.m_nCutEdgeColor, 4);
  EXPECT_EQ(r.m_dataCutEdge.m_nVtxColorRole, 11);
  EXPECT_EQ(r.m_dataCutEdge.m_material.m_strName, CString("Kept edge"));
  EXPECT_EQ(r.m_dataMriMsi.m_nVtxColorRole, 12);
  EXPECT_EQ(r.m_dataMriMsi.m_materials[0].m_strName, CString("Kept basic"));
}

TEST(CSfcRnd9File, DefaultsAndTheSharedEdgeWidth) {
  CSfcRnd9File r;
  EXPECT_EQ(r.m_nSmoothDegree, 1);
  EXPECT_EQ(r.m_bShowMriMsi, 1);
  EXPECT_EQ(r.m_bShowCutEdge, 0);
  EXPECT_EQ(r.m_nGridStep, 3);
  EXPECT_DOUBLE_EQ(r.m_dMriRatio, 0.5);
  EXPECT_DOUBLE_EQ(r.m_dSrcRatio, 0.5);
  // Read through the class because the width is static: one value serves all renderers, and a
  // change made through one would be seen by the others.
  EXPECT_EQ(CSfcRnd::m_nCutEdgeSz, 1);
}

TEST(CSfcRnd9File, StoresTheByteLayout) {
  CSfcRnd9File r;
  // The same settings fill the renderer and, further down, the expected bytes, so the comparison
  // covers the order and encoding of the fields.
  const Settings s;
  r.m_bSmooth = s.smooth;
  r.m_nSmoothDegree = s.degree;
  r.m_bShowMriMsi = s.showMriMsi;
  r.m_bShowCutEdge = s.showCutEdge;
  r.m_bViewFat = s.viewFat;
  r.m_bMergeSrc = s.mergeSrc;
  r.m_nMergeMode = s.mergeMode;
  r.m_dMriRatio = s.mriRatio;
  r.m_dSrcRatio = s.srcRatio;
  r.m_nSettingCount = s.count;
  r.m_nGridStep = s.step;
  r.m_nLocalAvrg = s.localAvrg;
  r.m_nCutEdgeColor = s.cutEdgeColor;
  // A non-zero count: if it were archived, the extra bytes would make the comparison fail.
  r.m_nRendItems = 2;  // not stored
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  // Colours and materials are copied from the renderer, so this checks where they are stored and
  // not what their defaults are. The role is left as the struct has it and must therefore equal
  // that of a new renderer.
  surfacebytes::MriMsi mri;
  for (int i = 0; i < 5; ++i) {
    const DirectX::XMVECTORF32& c = r.m_dataMriMsi.m_colors[i];
    mri.colours[i] = {c.f[0], c.f[1], c.f[2], c.f[3]};
    mri.materials[i] = surfacebytes::fieldsOf(r.m_dataMriMsi.m_materials[i]);
  }
  // The extra material is a separate member of the renderer but the sixth entry in the record,
  // after the five of the array.
  mri.materials[5] = surfacebytes::fieldsOf(r.m_dataMriMsi.m_materialExtra);
  testsupport::Bytes want = surfacebytes::settings(s);
  // Role 13 and opaque black are written out here, so a changed cut-edge default fails this test.
  want.append(surfacebytes::cutEdge({13, {0, 0, 0, 1}, surfacebytes::fieldsOf(r.m_dataCutEdge.m_material)}));
  want.append(surfacebytes::mriMsi(mri));
  EXPECT_EQ(bytes, want.b);
}

// A hand-made record restores all thirteen settings, the ratios exactly, and both data sets.
TEST(CSfcRnd9File, LoadsAHandMadeRecordIntoANewRenderer) {
  testsupport::MessageBoxRecorder messages;
  CSfcRnd9File r;
  r.m_nRendItems = 2;
  // Starts at 1 so that the 0 expected below must have been set by the load, which then consumed
  // the whole record.
  ULONGLONG left = 1;
  ASSERT_EQ(load(r, record().b, &left), 1);
  EXPECT_EQ(left, 0u);
  const Settings s;
  EXPECT_EQ(r.m_bSmooth, s.smooth);
  EXPECT_EQ(r.m_nSmoothDegree, s.degree);
  EXPECT_EQ(r.m_bShowMriMsi, s.showMriMsi);
  EXPECT_EQ(r.m_bShowCutEdge, s.showCutEdge);
  EXPECT_EQ(r.m_bViewFat, s.viewFat);
  EXPECT_EQ(r.m_bMergeSrc, s.mergeSrc);
  EXPECT_EQ(r.m_nMergeMode, s.mergeMode);
  EXPECT_EQ(r.m_dMriRatio, s.mriRatio);
  EXPECT_EQ(r.m_dSrcRatio, s.srcRatio);
  EXPECT_EQ(r.m_nSettingCount, s.count);
  EXPECT_EQ(r.m_nGridStep, s.step);
  EXPECT_EQ(r.m_nLocalAvrg, s.localAvrg);
  EXPECT_EQ(r.m_nCutEdgeColor, s.cutEdgeColor);
  // Still the value set before the load, since the archive does not carry this count.
  EXPECT_EQ(r.m_nRendItems, 2);
  EXPECT_EQ(r.m_dataCutEdge.m_nVtxColorRole, 6);
  EXPECT_FLOAT_EQ(r.m_dataCutEdge.m_color.f[1], 0.25f);
  EXPECT_EQ(r.m_dataCutEdge.m_material.m_strName, CString("Before"));
  EXPECT_EQ(r.m_dataMriMsi.m_nVtxColorRole, 2);
  EXPECT_FLOAT_EQ(r.m_dataMriMsi.m_colors[4].f[0], 0.4f);
  EXPECT_EQ(r.m_dataMriMsi.m_materials[1].m_strName, CString("Before"));
  EXPECT_EQ(r.m_dataMriMsi.m_materialExtra.m_strName, CString("Before"));
  EXPECT_EQ(messages.count(), 0u);

  // Stored again, the same bytes.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }), record().b);
}

// Values a renderer cannot hold are format errors, and the edges of each range load.
TEST(CSfcRnd9File, SettingsOutOfRangeAreFormatErrors) {
  struct Case {
    const char* name;
    // Each lambda captures nothing and so converts to a plain function pointer. It changes one
    // field of otherwise valid settings, which leaves that field as the only cause of a refusal.
    void (*mutate)(Settings&);
    int result;
  };
  // Grid steps 1 to 8 and smoothing degrees 0 to 9 are tried at both edges and just outside them.
  // For the other three, 0 loads while -1 and the listed upper value are refused.
  const Case cases[] = {
      {"step 0", [](Settings& s) { s.step = 0; }, 0},
      {"step 9", [](Settings& s) { s.step = 9; }, 0},
      {"step -3", [](Settings& s) { s.step = -3; }, 0},
      {"step 1", [](Settings& s) { s.step = 1; }, 1},
      {"step 8", [](Settings& s) { s.step = 8; }, 1},
      {"colour table 10", [](Settings& s) { s.cutEdgeColor = 10; }, 0},
      {"colour table -1", [](Settings& s) { s.cutEdgeColor = -1; }, 0},
      {"colour table 0", [](Settings& s) { s.cutEdgeColor = 0; }, 1},
      {"merge mode 4", [](Settings& s) { s.mergeMode = 4; }, 0},
      {"merge mode -1", [](Settings& s) { s.mergeMode = -1; }, 0},
      {"merge mode 0", [](Settings& s) { s.mergeMode = 0; }, 1},
      {"average mode 3", [](Settings& s) { s.localAvrg = 3; }, 0},
      {"average mode -1", [](Settings& s) { s.localAvrg = -1; }, 0},
      {"average mode 0", [](Settings& s) { s.localAvrg = 0; }, 1},
      {"smoothing degree -1", [](Settings& s) { s.degree = -1; }, 0},
      {"smoothing degree 0", [](Settings& s) { s.degree = 0; }, 1},
      {"smoothing degree 10", [](Settings& s) { s.degree = 10; }, 0},
      {"smoothing degree 9", [](Settings& s) { s.degree = 9; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    Settings s;
    c.mutate(s);
    CSfcRnd9File r;
    setKept(r);
    EXPECT_EQ(load(r, record(s).b), c.result);
    if (c.result) {
      EXPECT_EQ(messages.count(), 0u);
      EXPECT_EQ(r.m_nGridStep, s.step);
      EXPECT_EQ(r.m_nCutEdgeColor, s.cutEdgeColor);
    } else {
      // Fatal, so that last() is not asked for a message when none was recorded.
      ASSERT_EQ(messages.count(), 1u);
      EXPECT_EQ(messages.last(), CString("Surface rendering file format error"));
      expectKept(r);
    }
  }
}

// A wrong tag, another version or a failing data set leave the renderer as it was, its own
// settings included.
TEST(CSfcRnd9File, RefusedRecordsKeepTheRenderer) {
  struct Case {
    const char* name;
    testsupport::Bytes bytes;
    const char* message;
  };
  // Settings and cut edge are good here, so the refusal comes only at the third part. The renderer
  // must still be unchanged, which means nothing already read may be applied before the whole
  // record is accepted.
  testsupport::Bytes badMri = surfacebytes::settings({});
  badMri.append(surfacebytes::cutEdge(cutEdgeRecord()))
      .append(surfacebytes::mriMsi(mriMsiRecord(), 20211208, "DATA4SRFCRNDCUTEDGE"));
  // Fails in the middle part, on version 1, after good settings.
  testsupport::Bytes badCut = surfacebytes::settings({});
  badCut.append(surfacebytes::cutEdge(cutEdgeRecord(), "DATA4SRFCRNDCUTEDGE", 1))
      .append(surfacebytes::mriMsi(mriMsiRecord()));
  testsupport::Bytes wrongTag = surfacebytes::settings({}, "SRFCRNDSETTING");
  wrongTag.append(surfacebytes::cutEdge(cutEdgeRecord())).append(surfacebytes::mriMsi(mriMsiRecord()));
  testsupport::Bytes otherVersion = surfacebytes::settings({}, "SRFCRNDSETTINGS", 20211208);
  otherVersion.append(surfacebytes::cutEdge(cutEdgeRecord())).append(surfacebytes::mriMsi(mriMsiRecord()));
  // Wrong tags come with a message text and foreign versions with null. The text also tells which
  // part refused: the MRI/MSI data set has its own wording, different from that of the settings.
  const Case cases[] = {
      {"wrong tag", wrongTag, "Surface rendering file format error"},
      {"other version", otherVersion, nullptr},
      {"cut edge of another version", badCut, nullptr},
      {"MRI/MSI record with the cut-edge tag", badMri, "Data for surface render MRI File format error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    CSfcRnd9File r;
    setKept(r);
    EXPECT_EQ(load(r, c.bytes.b), 0);
    surfacebytes::expectMessage(messages, c.message);
    expectKept(r);
  }
}

// Every cut, inside the settings or inside either data set, throws the archive's exception and
// leaves the renderer as it was.
TEST(CSfcRnd9File, EveryTruncationThrowsAndKeepsTheRenderer) {
  const testsupport::Bytes whole = record();
  // Runs from the empty archive to one byte short of the full record. The last cuts matter most:
  // settings, cut edge and nearly all MRI/MSI data have been read by then, and still nothing may
  // have changed.
  for (size_t n = 0; n < whole.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder messages;
    // A new renderer for each cut, so a failure is reported under the length that caused it and
    // does not carry over to later ones.
    CSfcRnd9File r;
    setKept(r);
    EXPECT_THROW(load(r, whole.cut(n).b), CArchiveException);
    expectKept(r);
  }
}

}  // namespace
