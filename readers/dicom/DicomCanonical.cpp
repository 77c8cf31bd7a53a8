// A 3D acquisition turned so that its voxel axes run along +x, +y, +z of its sform, with the
// sform and qform rewritten for the turned voxels (the series conversion reads them after).
#include "readers/dicom/DicomNiftiHeader.h"
#include "readers/dicom/DicomPixels.h"
#include "readers/dicom/DicomPixelsInternal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

int64_t dimOrOne(const nifti_1_header& h, int i) { return h.dim[i] > 1 ? h.dim[i] : 1; }

}  // namespace

void makeCanonicalDicomImage(std::vector<unsigned char>& buffer, nifti_1_header& h) {
  if (h.dim[1] <= 0 || h.dim[2] <= 0 || h.dim[3] <= 0) return;
  if (h.sform_code == 0) {
    if (h.qform_code == 0) return;
    const mat44 Q = nifti_quatern_to_mat44(h.quatern_b, h.quatern_c, h.quatern_d, h.qoffset_x, h.qoffset_y,
                                           h.qoffset_z, h.pixdim[1], h.pixdim[2], h.pixdim[3], h.pixdim[0]);
    for (int j = 0; j < 4; ++j) {
      h.srow_x[j] = Q.m[0][j];
      h.srow_y[j] = Q.m[1][j];
      h.srow_z[j] = Q.m[2][j];
    }
    h.sform_code = h.qform_code;
  }
  const mat44 S = niftiSformOf(h);
  bool diagonal = true;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) diagonal = diagonal && (i == j ? S.m[i][j] > 0 : S.m[i][j] == 0);
  if (diagonal) return;

  // The corner nearest the lowest coordinates gives the mirror of each input axis.
  const int64_t size[3] = {h.dim[1], h.dim[2], h.dim[3]};
  double corner[8][3];
  double lowest[3] = {INFINITY, INFINITY, INFINITY};
  for (int c = 0; c < 8; ++c) {
    const double index[3] = {(c & 1) ? double(size[0] - 1) : 0, (c & 2) ? double(size[1] - 1) : 0,
                             (c & 4) ? double(size[2] - 1) : 0};
    for (int i = 0; i < 3; ++i) {
      corner[c][i] = S.m[i][3] + S.m[i][0] * index[0] + S.m[i][1] * index[1] + S.m[i][2] * index[2];
      lowest[i] = std::fmin(lowest[i], corner[c][i]);
    }
  }
  int chosen = 0;
  double nearest = INFINITY;
  for (int c = 0; c < 8; ++c) {
    double d = 0;
    for (int i = 0; i < 3; ++i) d += (corner[c][i] - lowest[i]) * (corner[c][i] - lowest[i]);
    if (d < nearest) {
      nearest = d;
      chosen = c;
    }
  }
  const int f[3] = {(chosen & 1) ? -1 : 1, (chosen & 2) ? -1 : 1, (chosen & 4) ? -1 : 1};

  // Input axis i (row) goes to output axis column[i] in each of the six permutations.
  static const int kColumns[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  double best = 0;
  int bestCandidate = -1;
  for (int n = 0; n < 6; ++n) {
    double sum = 0;  // trace of S x N
    for (int i = 0; i < 3; ++i) sum += S.m[kColumns[n][i]][i] * f[i];
    if (sum > best) {
      best = sum;
      bestCandidate = n;
    }
  }
  // No permutation lines the axes up with a positive step (a degenerate sform): axes kept.
  if (bestCandidate < 0) return;
  int v[3];
  for (int i = 0; i < 3; ++i) v[kColumns[bestCandidate][i]] = f[i] * (i + 1);
  if ((v[0] == 1 && v[1] == 2 && v[2] == 3) || h.bitpix == 24) return;

  const int bytes = h.bitpix / 8;
  int64_t volumes = 1;
  for (int i = 4; i <= 7; ++i) volumes *= dimOrOne(h, i);
  const int64_t voxels = size[0] * size[1] * size[2];
  if (bytes < 1 || static_cast<int64_t>(buffer.size()) < voxels * volumes * bytes) return;
  const int64_t stride[3] = {1, size[0], size[0] * size[1]};
  int64_t outSize[3];
  std::vector<int64_t> table[3];
  for (int k = 0; k < 3; ++k) {
    const int axis = std::abs(v[k]) - 1;
    outSize[k] = size[axis];
    table[k].resize(static_cast<size_t>(outSize[k]));
    for (int64_t o = 0; o < outSize[k]; ++o)
      table[k][size_t(o)] = (v[k] > 0 ? o : outSize[k] - 1 - o) * stride[axis] * bytes;
  }
  std::vector<unsigned char> copy(static_cast<size_t>(voxels * bytes));
  for (int64_t vol = 0; vol < volumes; ++vol) {
    unsigned char* base = buffer.data() + vol * voxels * bytes;
    std::memcpy(copy.data(), base, copy.size());
    unsigned char* out = base;
    for (int64_t z = 0; z < outSize[2]; ++z)
      for (int64_t y = 0; y < outSize[1]; ++y) {
        const int64_t zy = table[2][size_t(z)] + table[1][size_t(y)];
        for (int64_t x = 0; x < outSize[0]; ++x, out += bytes)
          std::memcpy(out, copy.data() + zy + table[0][size_t(x)], size_t(bytes));
      }
  }

  // Output axis k steps along input axis |v[k]|, backwards when mirrored: the sform follows.
  mat44 T{};
  T.m[3][3] = 1;
  for (int i = 0; i < 3; ++i) T.m[i][3] = S.m[i][3];
  const float oldPixdim[4] = {h.pixdim[0], h.pixdim[1], h.pixdim[2], h.pixdim[3]};
  for (int k = 0; k < 3; ++k) {
    const int axis = std::abs(v[k]) - 1;
    const float sign = v[k] > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) {
      T.m[i][k] = sign * S.m[i][axis];
      if (v[k] < 0) T.m[i][3] += S.m[i][axis] * static_cast<float>(size[axis] - 1);
    }
    h.dim[k + 1] = static_cast<short>(outSize[k]);
    h.pixdim[k + 1] = oldPixdim[axis + 1];
  }
  const short sformCode = h.sform_code, qformCode = h.qform_code;
  setNiftiTransforms(h, T);
  h.sform_code = sformCode;
  h.qform_code = qformCode != 0 ? qformCode : sformCode;
}
