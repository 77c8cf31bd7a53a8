// The point style: its record against bytes built by hand, the size held inside the context's
// range, and the state it sends to OpenGL.
#include "render3d/gl/GLPoint.h"

#include "render3d/gl/GLUqv.h"
#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

// The record is eight bytes, a four-byte int and then the raw float, with no version number in
// front.
TEST(GLPoint, RecordIsSmoothThenTheFloatSize) {
  CGLPointqv p;
  EXPECT_EQ(p.smooth, 0);
  EXPECT_EQ(p.getPointSize(), 4.0f);
  p.smooth = 1;
  p.pointSize = 2.5f;
  const float size = 2.5f;
  const std::vector<BYTE> bytes = Bytes().i32(1).raw(&size, 4).b;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return p.serialize(ar); }), bytes);

  CGLPointqv read;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return read.serialize(ar); }), 1);
  EXPECT_EQ(read.smooth, 1);
  EXPECT_EQ(read.pointSize, 2.5f);
  // Cuts of 0 to 7 bytes must all fail without touching the object. From n = 4 on the int has
  // arrived whole, yet smooth must still be 0, so a load may assign its members only once both
  // values are read.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CGLPointqv cut;
    EXPECT_THROW(testsupport::loadWith(Bytes(bytes).cut(n).b, [&](CArchive& ar) { return cut.serialize(ar); }),
                 CArchiveException);
    EXPECT_EQ(cut.smooth, 0);
    EXPECT_EQ(cut.pointSize, 4.0f);
    testsupport::MessageBoxRecorder boxes;
    // A failing file reaches the caller as an exception with no message box, where the light and
    // material records return 0 and show one.
    EXPECT_THROW(glrectest::loadFailingAfter(bytes, n, [&](CArchive& ar) { return cut.serialize(ar); }),
                 CFileException);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(cut.smooth, 0);
    EXPECT_EQ(cut.pointSize, 4.0f);
  }
}

TEST(GLPoint, SizeIsHeldInTheContextsRangeAndSent) {
  GLREC_COMPAT_OR_SKIP(context);
  GLint range[2] = {0, 0};
  glGetIntegerv(GL_POINT_SIZE_RANGE, range);
  CGLPoint p;
  int min = -1, max = -1;
  EXPECT_EQ(p.getGLPointSizeRange(min, max), 1);
  EXPECT_EQ(min, range[0]);
  EXPECT_EQ(max, range[1]);
  // The size min + 0.75 tried below has to lie inside the range, or it would be clamped too.
  ASSERT_LT(min + 1, max);

  // With a minimum of 1, a size of 0.5 is raised to 1. The result is still 1, so a caller learns
  // of the clamping only from pointSize.
  EXPECT_EQ(p.setPointSize(static_cast<float>(min) - 0.5f), 1);
  EXPECT_EQ(p.pointSize, static_cast<float>(min));
  EXPECT_EQ(p.setPointSize(static_cast<float>(max) + 100), 1);
  EXPECT_EQ(p.pointSize, static_cast<float>(max));
  EXPECT_EQ(p.setPointSize(static_cast<float>(min) + 0.75f), 1);
  EXPECT_EQ(p.pointSize, static_cast<float>(min) + 0.75f);

  p.smooth = 1;
  p.pointSize = 3.0f;
  EXPECT_EQ(p.initGLPoint(), 1);
  GLfloat sent = 0;
  glGetFloatv(GL_POINT_SIZE, &sent);
  EXPECT_EQ(sent, 3.0f);
  EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
  // Smoothing is still on from the call before, so initGLPoint has to disable it, not merely skip
  // enabling it.
  p.smooth = 0;
  p.initGLPoint();
  EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLUqv, BitplaneInfoShowsTheContextsCounts) {
  GLREC_COMPAT_OR_SKIP(context);
  GLint v[6] = {};
  const GLenum what[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_INDEX_BITS, GL_INDEX_MODE};
  for (int i = 0; i < 6; ++i) glGetIntegerv(what[i], &v[i]);
  CString expected;
  // The text is compared whole, so the space before each line break counts.
  expected.Format("Red bits:%d \nGreen bits:%d \nBlue bits:%d \nAlpha bits:%d \nColor index bits:%d \n"
                  "Color index model:%d \n",
                  v[0], v[1], v[2], v[3], v[4], v[5]);
  testsupport::MessageBoxRecorder boxes;
  CGLUqv info;
  EXPECT_EQ(info.getBitplaneInfo(), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), expected);
}
