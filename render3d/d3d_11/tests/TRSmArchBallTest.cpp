// The arc ball: points on the sphere, left drags (a centre-to-rim drag is a half turn, a
// horizontal drag turns about the vertical axis), right and middle drag translations, mouse
// messages, keys, and the world matrix that combines the key angles, the drag and the
// translation, checked against GLM.
#include "render3d/d3d_11/TRSmArchBall.h"

#include "render3d/d3d_11/tests/EngineMatrixTest.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace DirectX;
using enginetest::sameMatrix;
using enginetest::transformRow;

namespace {

constexpr UINT kMouseMove = 0x0200, kLDown = 0x0201, kLUp = 0x0202, kLDbl = 0x0203;
constexpr UINT kRDown = 0x0204, kRUp = 0x0205, kRDbl = 0x0206, kMDown = 0x0207, kMUp = 0x0208, kMDbl = 0x0209;
constexpr UINT kCaptureChanged = 0x0215, kKeyDown = 0x0100;
constexpr WPARAM kMkL = 0x0001, kMkR = 0x0002, kMkM = 0x0010;

LPARAM at(int x, int y) { return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x)); }

CTRSmArchBallqv ballOf(int width, int height, float radius = 1.0f) {
  CTRSmArchBallqv ball;
  ball.SetWindow(width, height, radius);
  return ball;
}

double length(const XMFLOAT3& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

TEST(TRSmArchBall, ConstructionAndReset) {
  CTRSmArchBallqv ball;
  EXPECT_FLOAT_EQ(ball.GetRadius(), 0.9f);  // Init's radius after reset's 1.0
  EXPECT_FALSE(ball.IsBeingDragged());
  EXPECT_EQ(ball.reset(), 1);
  EXPECT_FLOAT_EQ(ball.GetRadius(), 1.0f);
  float x = 1, y = 1, z = 1;
  ball.getRotateWorld(x, y, z);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(z, 0.0f);
  EXPECT_EQ(ball.getKeyRotateStep(), 10.0f);
  EXPECT_EQ(ball.getKeyTranslateStep(), 10.0f);
  ball.updateMtxRT();
  EXPECT_TRUE(sameMatrix(*ball.getWorldMtxRT(), glm::mat4(1)));

  // A reset after drags, keys and moves brings back the identity world.
  ball.SetWindow(400, 400, 1.0f);
  ball.OnBegin(200, 200);
  ball.OnMove(300, 250);
  ball.keyRotate(0x26);
  ball.setTransltWorld(1, 2, 3);
  ball.reset();
  ball.updateMtxRT();
  EXPECT_TRUE(sameMatrix(*ball.getWorldMtxRT(), glm::mat4(1)));
  EXPECT_TRUE(sameMatrix(*ball.GetRotationMatrix(), glm::mat4(1)));
  EXPECT_TRUE(sameMatrix(*ball.GetTranslationMatrix(), glm::mat4(1)));
  EXPECT_FALSE(ball.IsBeingDragged());
}

TEST(TRSmArchBall, ScreenToVector) {
  CTRSmArchBallqv ball = ballOf(400, 300);
  XMFLOAT3 c = ball.ScreenToVector(200, 150);
  EXPECT_FLOAT_EQ(c.x, 0.0f);
  EXPECT_FLOAT_EQ(c.y, 0.0f);
  EXPECT_FLOAT_EQ(c.z, 1.0f);
  // Right of the centre is -x, below it +y; inside the rim the point is on the unit sphere.
  XMFLOAT3 p = ball.ScreenToVector(250, 180);
  EXPECT_NEAR(p.x, -50.0f / 200.0f, 1e-6);
  EXPECT_NEAR(p.y, 30.0f / 150.0f, 1e-6);
  EXPECT_NEAR(length(p), 1.0, 1e-6);
  // Beyond the rim: on the rim, z 0.
  for (const XMFLOAT2 q : {XMFLOAT2(399, 0), XMFLOAT2(0, 150), XMFLOAT2(-500, 900)}) {
    const XMFLOAT3 r = ball.ScreenToVector(q.x, q.y);
    EXPECT_EQ(r.z, 0.0f);
    EXPECT_NEAR(length(r), 1.0, 1e-6);
  }
  // A smaller radius makes a smaller sphere: half the radius reaches the rim at half the way.
  CTRSmArchBallqv half = ballOf(400, 300, 0.5f);
  const XMFLOAT3 rim = half.ScreenToVector(300, 150);
  EXPECT_NEAR(rim.x, -1.0f, 1e-6);
  EXPECT_NEAR(rim.z, 0.0f, 1e-3);
  // A window without size has only its centre.
  CTRSmArchBallqv none = ballOf(0, 0);
  const XMFLOAT3 n = none.ScreenToVector(10, 10);
  EXPECT_EQ(n.z, 1.0f);
}

// Centre to rim in eight directions: a half turn about the screen-plane axis perpendicular to
// the drag, and the matrix is GLM's of the quaternion.
TEST(TRSmArchBall, CentreToRimDragIsAHalfTurn) {
  const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const auto& d : dirs) {
    SCOPED_TRACE(::testing::Message() << "direction " << d[0] << ", " << d[1]);
    CTRSmArchBallqv ball = ballOf(400, 400);
    ball.OnBegin(200, 200);
    EXPECT_TRUE(ball.IsBeingDragged());
    // Straight drags end on the rim (200 pixels); diagonal ones just beyond it (212 pixels),
    // which the sphere projects onto the rim.
    const int reach = (d[0] && d[1]) ? 150 : 200;
    ball.OnMove(200 + reach * d[0], 200 + reach * d[1]);
    const XMFLOAT4 q = ball.GetQuatNow();
    const double angle = 2.0 * std::acos(std::min(1.0, std::fabs(double(q.w))));
    EXPECT_NEAR(angle * 180.0 / M_PI, 180.0, 0.5);
    EXPECT_NEAR(q.z, 0.0f, 1e-6);  // the axis lies in the screen plane
    // ...perpendicular to the drag (screen x maps to -x on the sphere, screen y to +y).
    EXPECT_NEAR(-d[0] * q.x + d[1] * q.y, 0.0, 1e-2);
    const glm::mat4 expected = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    EXPECT_TRUE(sameMatrix(*ball.GetRotationMatrix(), expected));
    // A half turn sends the point nearest the viewer to the far side.
    const glm::vec4 front = transformRow(*ball.GetRotationMatrix(), glm::vec4(0, 0, -1, 1));
    EXPECT_NEAR(front.z, 1.0f, 1e-3);
  }
}

// A drag to the right turns about the vertical axis and carries the front of the scene (the
// side facing the camera at -z) to the right, with the mouse; a drag down turns about x.
TEST(TRSmArchBall, HorizontalDragTurnsAboutTheVerticalAxis) {
  CTRSmArchBallqv ball = ballOf(400, 400);
  ball.OnBegin(200, 200);
  ball.OnMove(260, 200);
  XMFLOAT4 q = ball.GetQuatNow();
  EXPECT_NEAR(q.x, 0.0f, 1e-7);
  EXPECT_NEAR(q.z, 0.0f, 1e-7);
  EXPECT_LT(q.y, 0.0f);
  const double expectedAngle = 2.0 * std::asin(60.0 / 200.0);  // twice the angle between the points
  EXPECT_NEAR(2.0 * std::acos(double(q.w)), expectedAngle, 1e-5);
  glm::vec4 front = transformRow(*ball.GetRotationMatrix(), glm::vec4(0, 0, -1, 1));
  EXPECT_GT(front.x, 0.5f);
  EXPECT_NEAR(front.y, 0.0f, 1e-6);

  CTRSmArchBallqv down = ballOf(400, 400);
  down.OnBegin(200, 200);
  down.OnMove(200, 260);
  q = down.GetQuatNow();
  EXPECT_NEAR(q.y, 0.0f, 1e-7);
  EXPECT_NEAR(q.z, 0.0f, 1e-7);
  EXPECT_GT(std::fabs(q.x), 0.1f);
}

// A second drag starts from where the first ended: the quaternions compose.
TEST(TRSmArchBall, DragsCompose) {
  CTRSmArchBallqv ball = ballOf(400, 400);
  ball.OnBegin(200, 200);
  ball.OnMove(260, 200);
  ball.OnEnd();
  const XMFLOAT4 first = ball.GetQuatNow();
  ball.OnMove(300, 300);  // no drag: nothing changes
  EXPECT_EQ(ball.GetQuatNow().y, first.y);
  ball.OnBegin(200, 200);
  ball.OnMove(200, 260);
  const XMFLOAT4 now = ball.GetQuatNow();
  CTRSmArchBallqv second = ballOf(400, 400);
  second.OnBegin(200, 200);
  second.OnMove(200, 260);
  const XMFLOAT4 q2 = second.GetQuatNow();
  // First turn then the second: Hamilton product q2 * q1.
  const glm::quat expected = glm::quat(q2.w, q2.x, q2.y, q2.z) * glm::quat(first.w, first.x, first.y, first.z);
  EXPECT_NEAR(now.x, expected.x, 1e-6);
  EXPECT_NEAR(now.y, expected.y, 1e-6);
  EXPECT_NEAR(now.z, expected.z, 1e-6);
  EXPECT_NEAR(now.w, expected.w, 1e-6);
}

TEST(TRSmArchBall, PressOutsideTheWindowStartsNoDrag) {
  const int outside[][2] = {{-1, 10}, {400, 10}, {10, -1}, {10, 300}};
  for (const auto& p : outside) {
    CTRSmArchBallqv ball = ballOf(400, 300);
    ball.OnBegin(p[0], p[1]);
    EXPECT_FALSE(ball.IsBeingDragged()) << p[0] << ", " << p[1];
    ball.OnMove(100, 100);
    EXPECT_EQ(ball.GetQuatNow().w, 1.0f);
  }
  // The offset moves the rectangle.
  CTRSmArchBallqv ball = ballOf(400, 300);
  ball.SetOffset(50, 20);
  ball.OnBegin(449, 319);
  EXPECT_TRUE(ball.IsBeingDragged());
  const XMFLOAT3 centre = ball.ScreenToVector(250, 170);
  EXPECT_FLOAT_EQ(centre.z, 1.0f);
}

TEST(TRSmArchBall, MouseMessagesAndTheirResults) {
  struct Case {
    UINT msg;
    LRESULT result;
  };
  const Case cases[] = {{kLDown, 1}, {kLDbl, 1}, {kLUp, 1},  {kRDown, 1}, {kRDbl, 1},   {kRUp, 1},
                        {kMDown, 1}, {kMDbl, 1}, {kMUp, 1},  {kMouseMove, 1}, {kCaptureChanged, 1},
                        {kKeyDown, 0}, {0x020A, 0}, {0x0000, 0}};
  for (const Case& c : cases) {
    CTRSmArchBallqv ball = ballOf(400, 400);
    EXPECT_EQ(ball.HandleMouseMessages(nullptr, c.msg, 0, at(10, 10)), c.result) << std::hex << c.msg;
  }

  // Left press, move with the button, release.
  CTRSmArchBallqv ball = ballOf(400, 400);
  ball.HandleMouseMessages(nullptr, kLDown, kMkL, at(200, 200));
  EXPECT_TRUE(ball.IsBeingDragged());
  ball.HandleMouseMessages(nullptr, kMouseMove, kMkL, at(400, 200));
  EXPECT_NEAR(ball.GetQuatNow().w, 0.0f, 1e-6);
  // Losing the capture to the window itself keeps the drag; to another window ends it.
  HWND self = reinterpret_cast<HWND>(0x1234);
  ball.HandleMouseMessages(self, kLDown, kMkL, at(200, 200));
  EXPECT_EQ(ball.HandleMouseMessages(self, kCaptureChanged, 0, reinterpret_cast<LPARAM>(self)), 1);
  EXPECT_TRUE(ball.IsBeingDragged());
  ball.HandleMouseMessages(self, kCaptureChanged, 0, 0);
  EXPECT_FALSE(ball.IsBeingDragged());
  ball.HandleMouseMessages(nullptr, kLDown, kMkL, at(200, 200));
  ball.HandleMouseMessages(nullptr, kLUp, 0, at(200, 200));
  EXPECT_FALSE(ball.IsBeingDragged());
  // Negative coordinates (outside, to the left) are signed words.
  ball.HandleMouseMessages(nullptr, kLDown, kMkL, at(-5, 100));
  EXPECT_FALSE(ball.IsBeingDragged());
}

TEST(TRSmArchBall, RightAndMiddleDragsTranslate) {
  // 100 pixels to the left in a 400-pixel-wide window: -2 x 100 / 400 = -0.5 in x.
  CTRSmArchBallqv ball = ballOf(400, 300);
  ball.HandleMouseMessages(nullptr, kRDown, kMkR, at(300, 150));
  ball.HandleMouseMessages(nullptr, kMouseMove, kMkR, at(200, 150));
  EXPECT_NEAR(ball.GetTranslationMatrix()->_41, -0.5f, 1e-6);
  EXPECT_NEAR(ball.GetTranslationMatrix()->_42, 0.0f, 1e-6);
  // 30 pixels up in a 300-pixel-high window, translation radius 2: dy = 30 x 2 / 300 = 0.2,
  // step y = 0.4; the steps add up and the last step is kept.
  ball.SetTranslationRadius(2.0f);
  ball.HandleMouseMessages(nullptr, kMouseMove, kMkR, at(200, 120));
  EXPECT_NEAR(ball.GetTranslationMatrix()->_41, -0.5f, 1e-6);
  EXPECT_NEAR(ball.GetTranslationMatrix()->_42, 0.4f, 1e-6);
  EXPECT_NEAR(ball.GetTranslationDeltaMatrix()->_42, 0.4f, 1e-6);
  EXPECT_NEAR(ball.GetTranslationDeltaMatrix()->_41, 0.0f, 1e-6);
  // Middle button: depth 5 x dy; 15 pixels down, dy = -15 x 2 / 300 = -0.1, z -0.5.
  ball.HandleMouseMessages(nullptr, kMDown, kMkM, at(10, 10));
  ball.HandleMouseMessages(nullptr, kMouseMove, kMkM, at(80, 25));
  EXPECT_NEAR(ball.GetTranslationMatrix()->_43, -0.5f, 1e-6);
  EXPECT_NEAR(ball.GetTranslationMatrix()->_41, -0.5f, 1e-6);
  // Right and middle together move as the right button.
  ball.HandleMouseMessages(nullptr, kMouseMove, kMkR | kMkM, at(80, 25 - 15));
  EXPECT_NEAR(ball.GetTranslationMatrix()->_43, -0.5f, 1e-6);
  EXPECT_NEAR(ball.GetTranslationMatrix()->_42, 0.4f + 0.2f, 1e-6);
  // Without a button nothing moves; the rotation is untouched throughout.
  ball.HandleMouseMessages(nullptr, kMouseMove, 0, at(0, 0));
  EXPECT_NEAR(ball.GetTranslationMatrix()->_41, -0.5f, 1e-6);
  EXPECT_EQ(ball.GetQuatNow().w, 1.0f);
}

TEST(TRSmArchBall, KeysChangeAnglesAndTranslation) {
  struct Case {
    UINT key;
    float rx, ry, rz;  // after keyRotate from (1, 2, 3)
    float tx, ty, tz;  // after keyTranslate from (1, 2, 3)
  };
  const Case cases[] = {
      {0x1B, 0, 0, 0, 0, 0, 0},      {0x21, 1, 2, 13, 1, 2, 13},  {0x22, 1, 2, -7, 1, 2, -7},
      {0x25, 1, 12, 3, -9, 2, 3},    {0x26, 11, 2, 3, 1, 12, 3},  {0x27, 1, -8, 3, 11, 2, 3},
      {0x28, -9, 2, 3, 1, -8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key);
    CTRSmArchBallqv ball;
    ball.setRotateWorld(1, 2, 3);
    ball.setTransltWorld(1, 2, 3);
    EXPECT_EQ(ball.keyRotate(c.key), 1);
    EXPECT_EQ(ball.keyTranslate(c.key), 1);
    float x, y, z;
    ball.getRotateWorld(x, y, z);
    EXPECT_EQ(x, c.rx);
    EXPECT_EQ(y, c.ry);
    EXPECT_EQ(z, c.rz);
    ball.getTransltWorld(x, y, z);
    EXPECT_EQ(x, c.tx);
    EXPECT_EQ(y, c.ty);
    EXPECT_EQ(z, c.tz);
    EXPECT_TRUE(sameMatrix(*ball.GetTranslationMatrix(), glm::translate(glm::mat4(1), glm::vec3(c.tx, c.ty, c.tz))));
  }
  CTRSmArchBallqv ball;
  for (int i = 0; i < 3; ++i) ball.keyRotate(0x26);
  float x, y, z;
  ball.getRotateWorld(x, y, z);
  EXPECT_EQ(x, 30.0f);
  // Keys not listed change nothing.
  for (UINT key : {0x0Du, 0x20u, 0x41u, 0x24u}) {
    EXPECT_EQ(ball.keyRotate(key), 0);
    EXPECT_EQ(ball.keyTranslate(key), 0);
  }
  ball.getRotateWorld(x, y, z);
  EXPECT_EQ(x, 30.0f);
  EXPECT_EQ(y, 0.0f);
  ball.setKeySteps(2.5f, 4.0f);
  ball.keyRotate(0x25);
  ball.keyTranslate(0x21);
  ball.getRotateWorld(x, y, z);
  EXPECT_EQ(y, 2.5f);
  ball.getTransltWorld(x, y, z);
  EXPECT_EQ(z, 4.0f);
}

glm::dmat4 keyRotation(double rx, double ry, double rz) {
  const double k = 0.017453292;
  const glm::dmat4 one(1);
  // Row vectors Rz x Rx x Ry: roll first, so the column form is Ry * Rx * Rz.
  return glm::rotate(one, ry * k, glm::dvec3(0, 1, 0)) * glm::rotate(one, rx * k, glm::dvec3(1, 0, 0)) *
         glm::rotate(one, rz * k, glm::dvec3(0, 0, 1));
}

TEST(TRSmArchBall, WorldRotationFromTheAnglesMatchesGlm) {
  CTRSmArchBallqv ball;
  ball.setRotateWorld(25, -40, 70);
  EXPECT_TRUE(sameMatrix(*ball.GetTranslationMatrix(), glm::mat4(1)));
  // setRotateWorld leaves the angles' matrix as the rotation matrix (not the quaternion's).
  XMFLOAT4X4 rot;
  XMStoreFloat4x4(&rot, XMMatrixRotationZ(70 * 0.017453292f) * XMMatrixRotationX(25 * 0.017453292f) *
                            XMMatrixRotationY(-40 * 0.017453292f));
  EXPECT_TRUE(sameMatrix(rot, keyRotation(25, -40, 70)));
  ball.setTransltWorld(5, 6, 7);
  ball.updateMtxRT();
  EXPECT_TRUE(sameMatrix(*ball.getWorldMtxRT(),
                         glm::translate(glm::dmat4(1), glm::dvec3(5, 6, 7)) * keyRotation(25, -40, 70)));
}

// The world matrix takes the drag: the key angles first, then the drag's turn, then the
// translation; a left drag thus turns every view that draws with the ball's world matrix.
TEST(TRSmArchBall, WorldMatrixCombinesKeyAnglesDragAndTranslation) {
  CTRSmArchBallqv ball = ballOf(400, 400);
  ball.setRotateWorld(10, 20, 30);
  ball.setTransltWorld(-3, 4, 50);
  ball.OnBegin(200, 200);
  ball.OnMove(290, 240);
  ball.OnEnd();
  EXPECT_EQ(ball.updateMtxRT(), 1);
  const XMFLOAT4 q = ball.GetQuatNow();
  const glm::dmat4 drag = glm::mat4_cast(glm::dquat(q.w, q.x, q.y, q.z));
  const glm::dmat4 expected = glm::translate(glm::dmat4(1), glm::dvec3(-3, 4, 50)) * drag * keyRotation(10, 20, 30);
  EXPECT_TRUE(sameMatrix(*ball.getWorldMtxRT(), expected));

  // Centre to rim with no key angles: the world turns the front point to the back.
  CTRSmArchBallqv half = ballOf(400, 400);
  half.OnBegin(200, 200);
  half.OnMove(400, 200);
  half.updateMtxRT();
  const glm::vec4 front = transformRow(*half.getWorldMtxRT(), glm::vec4(0, 0, -100, 1));
  EXPECT_NEAR(front.x, 0.0f, 1e-3);
  EXPECT_NEAR(front.z, 100.0f, 1e-3);
  // The mouse translation stays out of the world matrix.
  half.HandleMouseMessages(nullptr, kRDown, kMkR, at(300, 150));
  half.HandleMouseMessages(nullptr, kMouseMove, kMkR, at(200, 150));
  const XMFLOAT4X4 before = *half.getWorldMtxRT();
  half.updateMtxRT();
  EXPECT_TRUE(sameMatrix(*half.getWorldMtxRT(), before));
}

TEST(TRSmArchBall, SetWindowXWithoutAWindowKeepsTheSize) {
  CTRSmArchBallqv ball = ballOf(320, 240, 1.0f);
  EXPECT_EQ(ball.setWindowX(nullptr, 0.8f), E_FAIL);
  EXPECT_EQ(ball.GetWidth(), 320);
  EXPECT_EQ(ball.GetHeight(), 240);
}

TEST(TRSmArchBall, CopiesAreIndependent) {
  CTRSmArchBallqv a = ballOf(400, 400);
  a.setRotateWorld(5, 6, 7);
  a.OnBegin(200, 200);
  a.OnMove(250, 220);
  CTRSmArchBallqv b = a;
  EXPECT_EQ(b.GetQuatNow().x, a.GetQuatNow().x);
  EXPECT_TRUE(b.IsBeingDragged());
  b.keyRotate(0x1B);
  b.OnMove(380, 390);
  float x, y, z;
  a.getRotateWorld(x, y, z);
  EXPECT_EQ(x, 5.0f);
  CTRSmArchBallqv c = ballOf(400, 400);
  c.setRotateWorld(5, 6, 7);
  c.OnBegin(200, 200);
  c.OnMove(250, 220);
  EXPECT_EQ(a.GetQuatNow().y, c.GetQuatNow().y);
}

}  // namespace
