// The inverse work object every inverse operator chain derives from (CMInverse) and the
// covariance work matrices of the orientation solvers (CMCovPos).
#pragma once

#include "dsp/algebra/Cholesky.h"
#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/FaceEvd.h"
#include "dsp/algebra/FaceSVD.h"
#include "dsp/algebra/LUDecomp.h"
#include "dsp/algebra/QRDecomp.h"
#include "dsp/math/basic/MathBasic.h"
#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix/Vector.h"
#include "outside/matrix_work/SFFMatri.h"

class CMInverse {
 public:
  // The inverse types; any other value makes the per-voxel steps do nothing.
  enum { kDirect = 0, kSvd = 1, kLu = 2, kQr = 3 };

  CMInverse() = default;
  // Every part is copied by its own copy operation; work storage is copied, never shared.
  CMInverse(const CMInverse&) = default;
  CMInverse& operator=(const CMInverse&) = default;
  ~CMInverse() = default;

  // Empties the SVD facade's engines; 1.
  int cleanSvd() { return m_faceSvd.cleanSvd(); }

  CVectorqv m_vector;
  CMMathBasicqv m_mathBasic;
  CMMathMiscqv m_mathMisc;
  CSFFMatriqv m_matrix;
  int32_t m_nInvType = kSvd;
  CFaceSVDqv m_faceSvd;  // its truncation is the relative singular-value cut of every SVD inverse
  CLUDecomp02 m_lu;
  CQRDecomp01 m_qr;
  CFaceEvdqv m_faceEvd;
  CDataSvdqv m_dataSvd;
  CMMatrix1Dqv m_vct[2];
  CMMatrix2Dqv m_mtx[5];
};

class CMCovPos : public CSFFMatriqv {
 public:
  CMCovPos() = default;
  CMCovPos(const CMCovPos&) = default;
  CMCovPos& operator=(const CMCovPos&) = default;
  ~CMCovPos() = default;

  CCholeskyD3x3 m_cholesky;
  CFaceEvdqv m_faceEvd;
  CMMatrix2Dqv m_mtx[11];
  CMMatrix1Dqv m_vct;
};
