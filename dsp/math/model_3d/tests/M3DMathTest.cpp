// The rigid transform in CTF axes and through the Direct3D adapters.
#include "dsp/math/model_3d/M3DMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectPoint(const double* p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p[0], x, tol);
  EXPECT_NEAR(p[1], y, tol);
  EXPECT_NEAR(p[2], z, tol);
}

}  // namespace

TEST(CM3DMath, IdentityAfterConstruction) {
  CM3DMathqv m;
  double p[3] = {1.5, -2, 3}, out[3];
  using Op = int (CM3DMathqv::*)(double*, double*);
  for (Op op : {Op(&CM3DMathqv::doTransRotat_ctf), Op(&CM3DMathqv::doRotat_ctf), Op(&CM3DMathqv::doInverseTransRotat_ctf),
                 Op(&CM3DMathqv::doInverseRotat_ctf), Op(&CM3DMathqv::doTransRotat_DQv), Op(&CM3DMathqv::doRotat_DQv),
                 Op(&CM3DMathqv::doInverseTransRotat_DQv), Op(&CM3DMathqv::doInverseRotat_DQv)}) {
    EXPECT_EQ((m.*op)(p, out), 1);
    expectPoint(out, 1.5, -2, 3, 0);
  }
}

TEST(CM3DMath, TranslateThenRotateAndBack) {
  CM3DMathqv m;
  m.setTransRotatDeg_ctf06(10, 0, 0, 0, 0, 90);
  double o[3] = {0, 0, 0}, out[3];
  m.doTransRotat_ctf(o, out);
  expectPoint(out, 0, 10, 0);

  // Forward then inverse gives the point back, in either axes convention; in place too.
  m.setTransRotatDeg_ctf06(3, -4, 12, 31, -47, 200);
  double p[3] = {0.7, -0.2, 1.9}, q[3], back[3];
  m.doTransRotat_ctf(p, q);
  m.doInverseTransRotat_ctf(q, back);
  expectPoint(back, p[0], p[1], p[2]);
  m.doRotat_ctf(p, q);
  m.doInverseRotat_ctf(q, back);
  expectPoint(back, p[0], p[1], p[2]);
  m.setTransRotatDeg_DQv06(1, 2, 3, 10, 20, 30);
  m.doTransRotat_DQv(p, q);
  m.doInverseTransRotat_DQv(q, back);
  expectPoint(back, p[0], p[1], p[2]);
  double inPlace[3] = {p[0], p[1], p[2]};
  m.doTransRotat_DQv(inPlace, inPlace);
  expectPoint(inPlace, q[0], q[1], q[2]);

  // A rotation set alone changes the directions but not X.
  m.setTransRotatDeg_ctf06(0, 0, 0, 0, 0, 0);
  m.setRotateDeg_ctf03(0, 0, 90);
  double e[3] = {1, 0, 0};
  m.doRotat_ctf(e, out);
  expectPoint(out, 0, 1, 0);
  m.doTransRotat_ctf(e, out);
  expectPoint(out, 1, 0, 0);
}

TEST(CM3DMath, Direct3DAxes) {
  // A Direct3D translation (x, y, z) is the CTF translation (-z, x, y); the result comes back
  // in Direct3D axes.
  CM3DMathqv m;
  m.setTransRotatDeg_DQv06(1, 2, 3, 0, 0, 0);
  EXPECT_EQ(m.m_T[0][3], -3);
  EXPECT_EQ(m.m_T[1][3], 1);
  EXPECT_EQ(m.m_T[2][3], 2);
  double o[3] = {0, 0, 0}, out[3];
  m.doTransRotat_DQv(o, out);
  expectPoint(out, 1, 2, 3);
  // Direct3D angles (a, b, c) are the CTF angles (c, a, b): a turns about CTF y.
  CM3DMathqv d, c;
  d.setRotateDeg_DQv03(25, 0, 0);
  c.setRotateDeg_ctf03(0, 25, 0);
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d.m_R[r][k], c.m_R[r][k]);
  }
}

TEST(CM3DMath, ElementaryMatrices) {
  MATRIX4X4d m;
  CM3DMath::SidentMtxP(m);
  CM3DMath02Ctf::SsetRotateDeg_ctf01(&m, 2, 90);
  CPoint3Du x{1, 0, 0}, out;
  CM3DMath06OperatorCtf::StransRotatPu_ctf(&x, &m, &out);
  EXPECT_NEAR(out.x, 0, 1e-15);
  EXPECT_NEAR(out.z, 1, 1e-15);  // axis 2 turns x toward +z

  MATRIX4X4d n;
  CM3DMath::SidentMtxP(n);
  for (int axis : {0, 4}) {
    CM3DMath02Ctf::SsetRotateRad_ctf01(&n, axis, 1.0);
    EXPECT_EQ(n[0][0], 1);
    EXPECT_EQ(n[0][1], 0);
  }
  CM3DMath02Ctf::SsetTransXYZ_ctf01(&n, 1, 2, 3);
  CM3DMath02Ctf::SsetTransPu_ctf01(&n, CPoint3Du{1, 2, 3});
  EXPECT_EQ(n[2][3], 6);

  // SmultMtrxAB2C(translation, rotation) translates first.
  MATRIX4X4d t, r, c;
  CM3DMath::SidentMtxP(t);
  CM3DMath02Ctf::SsetTransXYZ_ctf01(&t, 1, 0, 0);
  CM3DMath::SidentMtxP(r);
  CM3DMath02Ctf::SsetRotateDeg_ctf01(&r, 3, 90);
  CM3DMath::SmultMtrxAB2C(t, r, c);
  CPoint3Du o{0, 0, 0}, moved, back;
  CM3DMath06OperatorCtf::StransRotatPu_ctf(&o, &c, &moved);
  EXPECT_NEAR(moved.x, 0, 1e-15);
  EXPECT_NEAR(moved.y, 1, 1e-15);
  CM3DMath06OperatorCtf::SinverseTransRotatPu_ctf(&moved, &c, &back);
  EXPECT_NEAR(back.x, 0, 1e-15);
  EXPECT_NEAR(back.y, 0, 1e-15);
}
