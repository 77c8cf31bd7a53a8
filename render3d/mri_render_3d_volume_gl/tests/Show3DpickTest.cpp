// The pick markers: the box and sphere placed on the picked voxel, the grey level and colour
// taken for the sphere, and the pick file's bytes, loading and refusals.
#include "render3d/mri_render_3d_volume_gl/Show3Dpick.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

using namespace volgltest;

namespace {

class PickProbe : public CShow3Dpickqv {
 public:
  using CShow3Dpickqv::drawPickPoint;
  using CShow3Dpickqv::initPickMaterial;
};

C3DPickqv pickAt(int x, int y, int z, int n, double space) {
  C3DPickqv p;
  p.sliceX = x;
  p.sliceY = y;
  p.sliceZ = z;
  p.sizeX = p.sizeY = p.sizeZ = n;
  p.spaceX = p.spaceY = p.spaceZ = space;
  return p;
}

using Corner = std::array<int, 3>;
using Edge = std::pair<Corner, Corner>;

// The line segments drawn by `draw`, in object units, under an orthographic view of -8 .. 8 on
// every axis into the 64 x 64 target.
std::set<Edge> drawnEdges(const std::function<int()>& draw, int* result, int* segments) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-8, 8, -8, 8, -8, 8);
  std::vector<GLfloat> buffer(4096);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  *result = draw();
  const GLint n = glRenderMode(GL_RENDER);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  std::set<Edge> edges;
  *segments = 0;
  auto corner = [](const GLfloat* v) {
    return Corner{int(std::lround(v[0] / 4 - 8)), int(std::lround(v[1] / 4 - 8)), int(std::lround(8 - 16 * v[2]))};
  };
  for (GLint i = 0; i < n;) {
    if (buffer[size_t(i)] == GL_LINE_TOKEN || buffer[size_t(i)] == GL_LINE_RESET_TOKEN) {
      Corner a = corner(&buffer[size_t(i) + 1]), b = corner(&buffer[size_t(i) + 4]);
      if (b < a) std::swap(a, b);
      edges.insert({a, b});
      ++*segments;
      i += 7;
    } else {
      ADD_FAILURE() << "unexpected feedback token " << buffer[size_t(i)];
      break;
    }
  }
  return edges;
}

// The twelve edges of the box from `lo` to `hi`.
std::set<Edge> boxEdges(Corner lo, Corner hi) {
  std::set<Edge> edges;
  for (int a = 0; a < 8; ++a)
    for (int axis = 0; axis < 3; ++axis) {
      if (a & (1 << axis)) continue;
      const int b = a | (1 << axis);
      auto at = [&](int k) { return Corner{k & 1 ? hi[0] : lo[0], k & 2 ? hi[1] : lo[1], k & 4 ? hi[2] : lo[2]}; };
      edges.insert({at(a), at(b)});
    }
  return edges;
}

constexpr float kYellow = 255.0f / 256;

// The current colour (GL_CURRENT_COLOR) or a front material colour as OpenGL holds it.
std::array<float, 4> glColour(GLenum what) {
  std::array<float, 4> v{-1, -1, -1, -1};
  if (what == GL_CURRENT_COLOR)
    glGetFloatv(what, v.data());
  else
    glGetMaterialfv(GL_FRONT, what, v.data());
  return v;
}

// The box sits one spacing around the picked voxel relative to the volume centre (whole-number
// halves), at the origin for the centre voxel, drawn in yellow with all twelve edges.
TEST(Show3Dpick, BoxAroundThePickedVoxel) {
  VOLGL_TARGET_OR_SKIP(target);
  struct Case {
    C3DPickqv pick;
    Corner lo, hi;
  };
  const Case cases[] = {
      {pickAt(4, 4, 4, 9, 1.0), {-1, -1, -1}, {1, 1, 1}},  // the centre of an odd volume
      {pickAt(5, 5, 5, 10, 1.0), {-1, -1, -1}, {1, 1, 1}},
      {pickAt(6, 3, 5, 10, 2.0), {0, -6, -2}, {4, -2, 2}},
  };
  for (const Case& c : cases) {
    C3DPickqv record = c.pick;
    PickProbe marks;
    int result = 0, segments = 0;
    const auto edges = drawnEdges([&] { return marks.drawPick(&record); }, &result, &segments);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(marks.pickRecord, &record);
    EXPECT_EQ(segments, 16);
    EXPECT_EQ(edges, boxEdges(c.lo, c.hi));
    const auto colour = glColour(GL_CURRENT_COLOR), ambient = glColour(GL_AMBIENT);
    EXPECT_EQ(std::vector<float>(colour.begin(), colour.begin() + 3), (std::vector<float>{kYellow, kYellow, 0}));
    EXPECT_EQ(std::vector<float>(ambient.begin(), ambient.begin() + 3), (std::vector<float>{kYellow, kYellow, 0}));
  }
  C3DPickqv hidden = pickAt(4, 4, 4, 9, 1.0);
  hidden.pickerShown = 0;
  PickProbe marks;
  int result = -1, segments = -1;
  EXPECT_TRUE(drawnEdges([&] { return marks.drawPick(&hidden); }, &result, &segments).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(marks.pickRecord, &hidden);
  EXPECT_EQ(marks.drawPick(nullptr), 0);
  EXPECT_EQ(marks.pickRecord, nullptr);
}

// The sphere takes the picked voxel's 12-bit grey level: a word 0x1200 is grey 0x200 (not 0
// from its low byte) and is drawn; a bare mark, a grey outside the window, a voxel outside the
// record's sizes, a hidden pick or no pick draw nothing.
TEST(Show3Dpick, PickedPointTakesTheTwelveBitGreyWithinBounds) {
  VOLGL_TARGET_OR_SKIP(target);
  const int n = 4;
  struct Case {
    const char* what;
    WORD word;
    int low, high;
    int result;
    WORD value;
  };
  const Case cases[] = {
      {"0x1234", 0x1234, 1, 4095, 1, 0x234}, {"0x1200", 0x1200, 1, 4095, 1, 0x200},
      {"bare mark", 0x1000, 0, 4095, 0, 0},   {"above window", 0x0300, 1, 0x2FF, 0, 0x300},
      {"below window", 0x0300, 0x301, 4095, 0, 0x300},
  };
  for (const Case& c : cases) {
    std::vector<WORD> words(size_t(n * n * n), 0);
    words[size_t((1 * n + 2) * n + 3)] = c.word;
    C3DPickqv record = pickAt(1, 2, 3, n, 1.0);
    record.value = 0xBEEF;
    PickProbe marks;
    EXPECT_EQ(marks.drawPickPoint(words.data(), c.low, c.high), 0) << c.what << ": before any pick";
    marks.drawPick(&record);
    EXPECT_EQ(marks.drawPickPoint(words.data(), c.low, c.high), c.result) << c.what;
    EXPECT_EQ(record.value, c.value) << c.what;
  }
  std::vector<WORD> words(size_t(n * n * n), 0x0123);
  for (const C3DPickqv& outside : {pickAt(4, 0, 0, n, 1.0), pickAt(0, -1, 0, n, 1.0), pickAt(0, 0, 9, n, 1.0)}) {
    C3DPickqv record = outside;
    record.value = 7;
    PickProbe marks;
    marks.drawPick(&record);
    EXPECT_EQ(marks.drawPickPoint(words.data(), 0, 4095), 0);
    EXPECT_EQ(record.value, 7);
  }
  C3DPickqv hidden = pickAt(1, 1, 1, n, 1.0);
  hidden.pickerShown = 0;
  PickProbe marks;
  marks.drawPick(&hidden);
  EXPECT_EQ(marks.drawPickPoint(words.data(), 0, 4095), 0);
}

TEST(Show3Dpick, ColoursByModeAndRecord) {
  VOLGL_TARGET_OR_SKIP(target);
  struct Case {
    int mode;
    std::array<float, 3> rgb;
  };
  const float v = 128.0f / 256;
  for (const Case& c : {Case{1, {v, 0, 0}}, Case{2, {0, v, 0}}, Case{3, {0, v, 0}}, Case{0, {v, v, v}}}) {
    C3DPickqv record = pickAt(0, 0, 0, 2, 1.0);
    record.planeColor = c.mode;
    PickProbe marks;
    marks.drawPick(&record);
    EXPECT_EQ(marks.setMK2Color(128), 1);
    for (GLenum what : {GL_CURRENT_COLOR, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
      const auto colour = glColour(what);
      EXPECT_EQ(std::vector<float>(colour.begin(), colour.begin() + 3), (std::vector<float>(c.rgb.begin(), c.rgb.end())))
          << "mode " << c.mode << ", colour " << what;
    }
  }
  PickProbe marks;
  EXPECT_EQ(marks.setMK1Color(), 0);
  C3DPickqv record;
  record.color = 0x00FF8040;
  marks.pickRecord = &record;
  EXPECT_EQ(marks.setMK1Color(), 1);
  const auto colour = glColour(GL_CURRENT_COLOR), ambient = glColour(GL_AMBIENT);
  const std::vector<float> expected{64.0f / 256, 128.0f / 256, 255.0f / 256};
  EXPECT_EQ(std::vector<float>(colour.begin(), colour.begin() + 3), expected);
  EXPECT_EQ(std::vector<float>(ambient.begin(), ambient.begin() + 3), expected);
}

std::vector<BYTE> store(const std::function<void(CArchive&)>& write) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    write(ar);
    ar.Close();
  }
  return f.Detach();
}

int load(PickProbe& marks, std::vector<BYTE> bytes) {
  CMemFile f(std::move(bytes));
  CArchive ar(&f, CArchive::load);
  return marks.serialize(ar);
}

// Two markers told apart by their shininess and ambient colour.
PickProbe sample() {
  PickProbe marks;
  marks.pickMaterial.shininess = 12.0f;
  marks.pickMaterial.ambient = CGrgba{0.25, 0.5, 0.75, 1.0};
  marks.pointMaterial.shininess = 99.0f;
  return marks;
}

// The file: the tag as a wide string (length prefix with its wide marker, UTF-16, no
// terminator), int32 20100528, the pick material record, then the point material record.
TEST(Show3Dpick, PickFileBytes) {
  PickProbe marks = sample();
  std::vector<BYTE> bytes;
  {
    CMemFile f;
    {
      CArchive ar(&f, CArchive::store);
      EXPECT_EQ(marks.serialize(ar), 1);
      ar.Close();
    }
    bytes = f.Detach();
  }
  std::vector<BYTE> head = {0xFF, 0xFE, 0xFF, 0x08};
  for (char ch : std::string("3DPICKQV")) {
    head.push_back(BYTE(ch));
    head.push_back(0);
  }
  for (BYTE b : {0xB0, 0xB5, 0x32, 0x01}) head.push_back(b);  // 20100528
  const auto pick = store([&](CArchive& ar) { marks.pickMaterial.Serialize(ar); });
  const auto point = store([&](CArchive& ar) { marks.pointMaterial.Serialize(ar); });
  std::vector<BYTE> expected = head;
  expected.insert(expected.end(), pick.begin(), pick.end());
  expected.insert(expected.end(), point.begin(), point.end());
  EXPECT_EQ(bytes, expected);
  EXPECT_NE(pick, point);
}

TEST(Show3Dpick, PickFileLoadsAndRefuses) {
  PickProbe written = sample();
  const auto bytes = store([&](CArchive& ar) { written.serialize(ar); });

  PickProbe read;
  EXPECT_EQ(load(read, bytes), 1);
  EXPECT_FLOAT_EQ(read.pickMaterial.shininess, 12.0f);
  EXPECT_FLOAT_EQ(read.pickMaterial.ambient.green, 0.5f);
  EXPECT_FLOAT_EQ(read.pointMaterial.shininess, 99.0f);

  // A tag in lower case is accepted.
  auto lower = bytes;
  for (size_t i = 4; i < 20; i += 2) lower[i] = BYTE(std::tolower(lower[i]));
  PickProbe fromLower;
  EXPECT_EQ(load(fromLower, lower), 1);
  EXPECT_FLOAT_EQ(fromLower.pointMaterial.shininess, 99.0f);

  auto wrongTag = bytes;
  wrongTag[4] = 'X';
  auto wrongVersion = bytes;
  wrongVersion[20] ^= 1;
  for (const auto& bad : {wrongTag, wrongVersion}) {
    testsupport::MessageBoxRecorder boxes;
    PickProbe refused;
    EXPECT_EQ(load(refused, bad), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Wrong pick file format or version "));
    EXPECT_FLOAT_EQ(refused.pointMaterial.shininess, PickProbe().pointMaterial.shininess);
  }

  // Cut short anywhere, the file never loads as whole: the archive's end-of-file error reaches
  // the caller, or a material record refuses.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    PickProbe partial;
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    try {
      result = load(partial, std::vector<BYTE>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
    } catch (const CArchiveException&) {
      result = 0;
    } catch (const CFileException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << "cut at " << cut;
  }
}

TEST(Show3Dpick, InitPickMaterialGivesTheDefaults) {
  PickProbe marks = sample();
  EXPECT_EQ(marks.initPickMaterial(), 1);
  const CGLmaterialqv1Face defaults;
  EXPECT_FLOAT_EQ(marks.pickMaterial.shininess, defaults.shininess);
  EXPECT_FLOAT_EQ(marks.pickMaterial.ambient.red, defaults.ambient.red);
  EXPECT_FLOAT_EQ(marks.pointMaterial.shininess, defaults.shininess);
}

}  // namespace
