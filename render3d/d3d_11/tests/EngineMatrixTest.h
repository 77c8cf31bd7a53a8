// Comparisons of the engine's row-vector matrices with GLM's column-vector ones. A transform's
// row-vector matrix is the transpose of its column-vector matrix, so both are stored alike:
// element [i][j] of one is element [i][j] of the other. The tolerance is relative to the
// largest element of the expected matrix (at least 1).
#pragma once

#include "dxmath/DirectXMath.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace enginetest {

inline ::testing::AssertionResult sameMatrix(const DirectX::XMFLOAT4X4& actual, const glm::dmat4& expected,
                                             double tol = 1e-6) {
  double scale = 1.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) scale = std::max(scale, std::fabs(expected[i][j]));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double e = expected[i][j], a = actual.m[i][j];
      if (std::fabs(a - e) > tol * scale)
        return ::testing::AssertionFailure() << "element [" << i << "][" << j << "] is " << a << ", expected " << e;
    }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult sameMatrix(const DirectX::XMFLOAT4X4& actual, const glm::mat4& expected,
                                             double tol = 1e-6) {
  return sameMatrix(actual, glm::dmat4(expected), tol);
}

inline ::testing::AssertionResult sameMatrix(const DirectX::XMFLOAT4X4& actual, const DirectX::XMFLOAT4X4& expected,
                                             double tol = 1e-6) {
  glm::dmat4 e;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) e[i][j] = expected.m[i][j];
  return sameMatrix(actual, e, tol);
}

inline DirectX::XMFLOAT4X4 fromGlm(const glm::mat4& m) {
  DirectX::XMFLOAT4X4 out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = m[i][j];
  return out;
}

inline glm::mat4 toGlm(const DirectX::XMFLOAT4X4& m) {
  glm::mat4 out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = m.m[i][j];
  return out;
}

// A point as a row vector times a row-vector matrix.
inline glm::vec4 transformRow(const DirectX::XMFLOAT4X4& m, glm::vec4 p) { return toGlm(m) * p; }

}  // namespace enginetest
