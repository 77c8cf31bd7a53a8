// The field picture's resample: weights of the image library's scaler, a plain pass and an
// AVX-512 pass that give the same bytes.
//
// Both passes sum each byte in double, tap by tap from 0 in the order of the taps, without
// fused multiply-adds, and round it as min(max(v, 0), 255) + 0.5 truncated, as the library's
// scaler does; vector lanes do the same arithmetic on eight bytes side by side, so the bytes
// are the same. Taps of weight 0 are left out: every product is at least 0, and adding +0 to a
// sum of such products leaves it as it is.
#include "display/spectrum/FieldPictureScale.h"

#include "anatomy/image_process_basic/Basic2PassScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define FIELD_SCALE_AVX512 1
#define FIELD_SCALE_PLAIN __attribute__((optimize("fp-contract=off")))
#define FIELD_SCALE_VECTOR \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"), optimize("O3", "fp-contract=off")))
#else
#define FIELD_SCALE_PLAIN
#endif

namespace spctmdraw {

namespace {

FIELD_SCALE_PLAIN inline std::uint32_t clampRound(double v) {
  return std::uint32_t(std::min(std::max(v, 0.0), 255.0) + 0.5);
}

// Output pixel x of a row from in[index[x * width + k]] with weight[x * width + k].
FIELD_SCALE_PLAIN void rowPassPlain(const std::uint32_t* in, const std::int32_t* index, const double* weight, int width,
                                    int count, std::uint32_t* out) {
  for (int x = 0; x < count; ++x) {
    double b0 = 0, b1 = 0, b2 = 0;
    for (int k = 0; k < width; ++k) {
      const std::uint32_t p = in[index[x * width + k]];
      const double w = weight[x * width + k];
      b0 += double(p & 0xFF) * w;
      b1 += double((p >> 8) & 0xFF) * w;
      b2 += double((p >> 16) & 0xFF) * w;
    }
    out[x] = clampRound(b0) | (clampRound(b1) << 8) | (clampRound(b2) << 16);
  }
}

FIELD_SCALE_PLAIN void columnPassPlain(const std::uint32_t* const* in, const double* w, int taps, int count,
                                       std::uint32_t* out) {
  for (int x = 0; x < count; ++x) {
    double b0 = 0, b1 = 0, b2 = 0;
    for (int k = 0; k < taps; ++k) {
      const std::uint32_t p = in[k][x];
      b0 += double(p & 0xFF) * w[k];
      b1 += double((p >> 8) & 0xFF) * w[k];
      b2 += double((p >> 16) & 0xFF) * w[k];
    }
    out[x] = clampRound(b0) | (clampRound(b1) << 8) | (clampRound(b2) << 16);
  }
}

#ifdef FIELD_SCALE_AVX512

// GCC 12 reports the undefined upper halves of its own cast intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

FIELD_SCALE_VECTOR inline __m256i roundBytes(__m512d v) {
  const __m512d c = _mm512_min_pd(_mm512_max_pd(v, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
  return _mm512_cvttpd_epi32(_mm512_add_pd(c, _mm512_set1_pd(0.5)));
}

// Eight output pixels at a time, their taps gathered; weights and indexes tap-major.
FIELD_SCALE_VECTOR void rowPassVector(const std::uint32_t* in, const std::int32_t* index, const double* weight,
                                      int width, int count, std::uint32_t* out, int from = 0, int to = -1) {
  const __m256i low = _mm256_set1_epi32(0xFF);
  if (to < 0) to = count;
  for (int x = from; x < to; x += 8) {
    const __mmask8 m = static_cast<__mmask8>(to - x >= 8 ? 0xFF : (1u << (to - x)) - 1);
    __m512d b = _mm512_setzero_pd(), g = b, r = b;
    for (int k = 0; k < width; ++k) {
      const __m256i i = _mm256_maskz_loadu_epi32(m, index + static_cast<size_t>(k) * count + x);
      const __m256i p = _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), m, i, in, 4);
      const __m512d w = _mm512_maskz_loadu_pd(m, weight + static_cast<size_t>(k) * count + x);
      b = _mm512_add_pd(b, _mm512_mul_pd(_mm512_cvtepi32_pd(_mm256_and_si256(p, low)), w));
      g = _mm512_add_pd(g, _mm512_mul_pd(_mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(p, 8), low)), w));
      r = _mm512_add_pd(r, _mm512_mul_pd(_mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(p, 16), low)), w));
    }
    const __m256i v = _mm256_or_si256(roundBytes(b), _mm256_or_si256(_mm256_slli_epi32(roundBytes(g), 8),
                                                                      _mm256_slli_epi32(roundBytes(r), 16)));
    _mm256_mask_storeu_epi32(out + x, m, v);
  }
}

// Sixteen bytes (four pixels) at a time: every byte of the rows, the unused fourth of each
// pixel included (0 in the intermediate rows, so 0 out).
template <int Taps>
FIELD_SCALE_VECTOR void columnPassVector(const std::uint32_t* const* in, const double* w, int taps, int count,
                                         std::uint32_t* out) {
  const int n = Taps > 0 ? Taps : taps;
  const size_t bytes = static_cast<size_t>(count) * 4;
  const auto* const* rows = reinterpret_cast<const std::uint8_t* const*>(in);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  __m512d weights[Taps > 0 ? Taps : 1];
  if (Taps > 0)
    for (int k = 0; k < n; ++k) weights[k] = _mm512_set1_pd(w[k]);
  for (size_t at = 0; at < bytes; at += 16) {
    const __mmask16 m = static_cast<__mmask16>(bytes - at >= 16 ? 0xFFFF : (1u << (bytes - at)) - 1);
    __m512d lo = _mm512_setzero_pd(), hi = lo;
    for (int k = 0; k < n; ++k) {
      const __m512i d = _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, rows[k] + at));
      const __m512d wk = Taps > 0 ? weights[k] : _mm512_set1_pd(w[k]);
      lo = _mm512_add_pd(lo, _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(d)), wk));
      hi = _mm512_add_pd(hi, _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(d, 1)), wk));
    }
    const __m512i v = _mm512_inserti64x4(_mm512_castsi256_si512(roundBytes(lo)), roundBytes(hi), 1);
    _mm_mask_storeu_epi8(o + at, m, _mm512_cvtepi32_epi8(v));
  }
}

// Two taps, w0 + w1 = 1: each byte as the integer q = a 2^23 + (b - a) W1 + 2^22 with
// W1 = w1 2^23 rounded, which lies within 256 of 2^23 (a w0 + b w1 + 0.5). Where the low 23 bits
// of q are at least 512 away from a multiple of 2^23, q >> 23 is the floor of
// a w0 + b w1 + 0.5 and that value is more than 3e-5 from an integer, far beyond the double
// sum's error (1e-12): the byte the double sum rounds to. Sixteen bytes that have one closer
// are summed in double.
FIELD_SCALE_VECTOR void columnPassTwoFixed(const std::uint32_t* const* in, const double* w, int count,
                                           std::uint32_t* out) {
  constexpr int shift = 23;
  constexpr std::int32_t near = 512;
  const size_t bytes = static_cast<size_t>(count) * 4;
  const auto* a = reinterpret_cast<const std::uint8_t*>(in[0]);
  const auto* b = reinterpret_cast<const std::uint8_t*>(in[1]);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const __m512i w1 = _mm512_set1_epi32(static_cast<std::int32_t>(std::llround(w[1] * double(1 << shift))));
  const __m512i half = _mm512_set1_epi32(1 << (shift - 1)), low = _mm512_set1_epi32((1 << shift) - 1);
  const __m512i nearLow = _mm512_set1_epi32(near), span = _mm512_set1_epi32((1 << shift) - 2 * near);
  const __m512d w0d = _mm512_set1_pd(w[0]), w1d = _mm512_set1_pd(w[1]);
  // Sixteen bytes: the integer form and whether one of them is near a tie.
  const auto fixed = [&](__m512i va, __m512i vb, __mmask16& flagged) {
    const __m512i q = _mm512_add_epi32(_mm512_or_si512(_mm512_slli_epi32(va, shift), half),
                                       _mm512_mullo_epi32(_mm512_sub_epi32(vb, va), w1));
    flagged |= _mm512_cmpge_epu32_mask(_mm512_sub_epi32(_mm512_and_si512(q, low), nearLow), span);
    return _mm512_srli_epi32(q, shift);
  };
  // The same bytes summed in double.
  const auto sum = [&](__m512i va, __m512i vb) {
    const __m512d lo = _mm512_add_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(va)), w0d),
                                     _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(vb)), w1d));
    const __m512d hi = _mm512_add_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(va, 1)), w0d),
                                     _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(vb, 1)), w1d));
    return _mm512_inserti64x4(_mm512_castsi256_si512(roundBytes(lo)), roundBytes(hi), 1);
  };
  size_t at = 0;
  // Sixty-four bytes a step, one test for all of them.
  for (; at + 64 <= bytes; at += 64) {
    __m512i va[4], vb[4], v[4];
    __mmask16 flagged = 0;
    for (int k = 0; k < 4; ++k) {
      va[k] = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at + 16 * k)));
      vb[k] = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + 16 * k)));
      v[k] = fixed(va[k], vb[k], flagged);
    }
    if (flagged)
      for (int k = 0; k < 4; ++k) v[k] = sum(va[k], vb[k]);
    const __m512i bytes64 = _mm512_inserti64x4(
        _mm512_castsi256_si512(_mm256_inserti128_si256(_mm256_castsi128_si256(_mm512_cvtepi32_epi8(v[0])),
                                                       _mm512_cvtepi32_epi8(v[1]), 1)),
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm512_cvtepi32_epi8(v[2])), _mm512_cvtepi32_epi8(v[3]), 1), 1);
    _mm512_storeu_si512(o + at, bytes64);
  }
  for (; at < bytes; at += 16) {
    const __mmask16 m = static_cast<__mmask16>(bytes - at >= 16 ? 0xFFFF : (1u << (bytes - at)) - 1);
    const __m512i va = _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, a + at));
    const __m512i vb = _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, b + at));
    __mmask16 flagged = 0;
    __m512i v = fixed(va, vb, flagged);
    if (flagged) v = sum(va, vb);
    _mm_mask_storeu_epi8(o + at, m, _mm512_cvtepi32_epi8(v));
  }
}

// The row pass where every output pixel has one tap of weight 1 or two that add up to 1: the
// bytes as in columnPassTwoFixed, sixteen pixels at a time; sixteen with a byte near a tie go
// through rowPassVector.
FIELD_SCALE_VECTOR void rowPassTwoFixed(const std::uint32_t* in, const std::int32_t* first, const std::int32_t* second,
                                        const std::int32_t* w1, const std::int32_t* index, const double* weight,
                                        int width, int count, std::uint32_t* out, int sourceWidth, bool ordered) {
  constexpr int shift = 23;
  constexpr std::int32_t near = 512;
  const __m512i half = _mm512_set1_epi32(1 << (shift - 1)), low = _mm512_set1_epi32((1 << shift) - 1);
  const __m512i nearLow = _mm512_set1_epi32(near), span = _mm512_set1_epi32((1 << shift) - 2 * near);
  const __m512i byte = _mm512_set1_epi32(0xFF);
  for (int x = 0; x < count; x += 16) {
    const __mmask16 m = static_cast<__mmask16>(count - x >= 16 ? 0xFFFF : (1u << (count - x)) - 1);
    const __m512i ia = _mm512_maskz_loadu_epi32(m, first + x), ib = _mm512_maskz_loadu_epi32(m, second + x);
    __m512i pa, pb;
    const int last = std::min(count, x + 16) - 1;
    if (ordered && second[last] - first[x] < 16) {
      // An enlargement: the sixteen pixels' sources lie within sixteen source pixels from the
      // first, read at once and picked out in the register.
      const int base = first[x], n = std::min(16, sourceWidth - base);
      const __m512i window = _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << n) - 1), in + base);
      const __m512i shift0 = _mm512_set1_epi32(base);
      pa = _mm512_maskz_permutexvar_epi32(m, _mm512_sub_epi32(ia, shift0), window);
      pb = _mm512_maskz_permutexvar_epi32(m, _mm512_sub_epi32(ib, shift0), window);
    } else {
      pa = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, ia, in, 4);
      pb = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, ib, in, 4);
    }
    const __m512i w = _mm512_maskz_loadu_epi32(m, w1 + x);
    __m512i result = _mm512_setzero_si512();
    __mmask16 flagged = 0;
    for (int c = 0; c < 3; ++c) {
      const __m512i a = _mm512_and_si512(_mm512_srli_epi32(pa, 8 * c), byte);
      const __m512i b = _mm512_and_si512(_mm512_srli_epi32(pb, 8 * c), byte);
      const __m512i q = _mm512_add_epi32(_mm512_or_si512(_mm512_slli_epi32(a, shift), half),
                                         _mm512_mullo_epi32(_mm512_sub_epi32(b, a), w));
      flagged |= _mm512_cmpge_epu32_mask(_mm512_sub_epi32(_mm512_and_si512(q, low), nearLow), span);
      result = _mm512_or_si512(result, _mm512_slli_epi32(_mm512_srli_epi32(q, shift), 8 * c));
    }
    if (flagged & m) rowPassVector(in, index, weight, width, count, out, x, std::min(count, x + 16));
    else _mm512_mask_storeu_epi32(out + x, m, result);
  }
}

#pragma GCC diagnostic pop

#endif

}  // namespace

FieldPictureScaler::FieldPictureScaler() { useVectorPath(true); }

bool FieldPictureScaler::vectorPathAvailable() {
#ifdef FIELD_SCALE_AVX512
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
  return has;
#else
  return false;
#endif
}

void FieldPictureScaler::makeTaps(int dstSize, int srcSize, Taps& t) {
  const LineContribTypeRGBQ c = CBasic2PassScaleRgbq::CalcContributions(dstSize, srcSize);
  t.width = 1;
  t.count.assign(static_cast<size_t>(dstSize), 0);
  for (int u = 0; u < dstSize; ++u) {
    int n = 0;
    for (double w : c.rows[static_cast<size_t>(u)].weights) n += w != 0;
    t.count[static_cast<size_t>(u)] = n;
    t.width = std::max(t.width, n);
  }
  const size_t entries = static_cast<size_t>(dstSize) * static_cast<size_t>(t.width);
  t.index.assign(entries, 0);
  t.weight.assign(entries, 0.0);
  t.indexT.assign(entries, 0);
  t.weightT.assign(entries, 0.0);
  t.first.assign(static_cast<size_t>(dstSize), 0);
  t.second.assign(static_cast<size_t>(dstSize), 0);
  t.fixedWeight.assign(static_cast<size_t>(dstSize), 0);
  t.twoFixed = t.width <= 2;
  t.ordered = true;
  for (int u = 0; u < dstSize; ++u) {
    const auto& row = c.rows[static_cast<size_t>(u)];
    const size_t base = static_cast<size_t>(u) * static_cast<size_t>(t.width);
    int k = 0;
    for (size_t i = 0; i < row.weights.size(); ++i) {
      if (row.weights[i] == 0) continue;
      t.index[base + static_cast<size_t>(k)] = static_cast<std::int32_t>(row.left + static_cast<std::int64_t>(i));
      t.weight[base + static_cast<size_t>(k)] = row.weights[i];
      ++k;
    }
    for (; k < t.width; ++k) t.index[base + static_cast<size_t>(k)] = static_cast<std::int32_t>(row.left);
    // The integer form of one tap of weight 1 or two that add up to 1.
    const double* w = t.weight.data() + base;
    const int n = t.count[static_cast<size_t>(u)];
    if (n == 1 && w[0] == 1.0) {
      t.first[static_cast<size_t>(u)] = t.second[static_cast<size_t>(u)] = t.index[base];
      t.fixedWeight[static_cast<size_t>(u)] = 0;
    } else if (n == 2 && w[0] > 0 && w[1] > 0 && std::fabs(w[0] + w[1] - 1.0) < 1e-12) {
      t.first[static_cast<size_t>(u)] = t.index[base];
      t.second[static_cast<size_t>(u)] = t.index[base + 1];
      t.fixedWeight[static_cast<size_t>(u)] = static_cast<std::int32_t>(std::llround(w[1] * double(1 << 23)));
    } else {
      t.twoFixed = false;
    }
    if (u > 0 && (t.first[static_cast<size_t>(u)] < t.first[static_cast<size_t>(u) - 1] ||
                  t.second[static_cast<size_t>(u)] < t.second[static_cast<size_t>(u) - 1]))
      t.ordered = false;
    if (t.second[static_cast<size_t>(u)] < t.first[static_cast<size_t>(u)]) t.ordered = false;
    for (int j = 0; j < t.width; ++j) {
      t.indexT[static_cast<size_t>(j) * static_cast<size_t>(dstSize) + static_cast<size_t>(u)] = t.index[base + static_cast<size_t>(j)];
      t.weightT[static_cast<size_t>(j) * static_cast<size_t>(dstSize) + static_cast<size_t>(u)] = t.weight[base + static_cast<size_t>(j)];
    }
  }
}

bool FieldPictureScaler::setSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return false;
  if (double(dstWidth) * double(dstHeight) > double(maxPicturePixels)) return false;
  if (srcWidth == m_srcWidth && srcHeight == m_srcHeight && dstWidth == m_dstWidth && dstHeight == m_dstHeight)
    return true;
  makeTaps(dstWidth, srcWidth, m_across);
  makeTaps(dstHeight, srcHeight, m_down);
  m_rows.assign(static_cast<size_t>(dstWidth) * static_cast<size_t>(srcHeight), 0);
  m_srcWidth = srcWidth;
  m_srcHeight = srcHeight;
  m_dstWidth = dstWidth;
  m_dstHeight = dstHeight;
  return true;
}

void FieldPictureScaler::scaleRows(const std::uint32_t* src) {
  for (int y = 0; y < m_srcHeight; ++y) {
    const std::uint32_t* in = src + static_cast<size_t>(y) * static_cast<size_t>(m_srcWidth);
    std::uint32_t* out = m_rows.data() + static_cast<size_t>(y) * static_cast<size_t>(m_dstWidth);
#ifdef FIELD_SCALE_AVX512
    if (m_vector && m_across.twoFixed) {
      rowPassTwoFixed(in, m_across.first.data(), m_across.second.data(), m_across.fixedWeight.data(),
                      m_across.indexT.data(), m_across.weightT.data(), m_across.width, m_dstWidth, out, m_srcWidth,
                      m_across.ordered);
      continue;
    }
    if (m_vector) {
      rowPassVector(in, m_across.indexT.data(), m_across.weightT.data(), m_across.width, m_dstWidth, out);
      continue;
    }
#endif
    rowPassPlain(in, m_across.index.data(), m_across.weight.data(), m_across.width, m_dstWidth, out);
  }
}

void FieldPictureScaler::scaleColumns(int y, int x0, int x1, std::uint32_t* out) const {
  if (y < 0 || y >= m_dstHeight) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, m_dstWidth);
  if (x0 >= x1) return;
  const int count = x1 - x0;
  const int taps = m_down.count[static_cast<size_t>(y)];
  const size_t base = static_cast<size_t>(y) * static_cast<size_t>(m_down.width);
  const double* w = m_down.weight.data() + base;
  const std::uint32_t* in[64];
  if (taps > 64) {
    // A reduction of more than 1 : 30 has more taps than the array above holds.
    std::vector<const std::uint32_t*> many(static_cast<size_t>(taps));
    for (int k = 0; k < taps; ++k)
      many[static_cast<size_t>(k)] = m_rows.data() + static_cast<size_t>(m_down.index[base + static_cast<size_t>(k)]) * static_cast<size_t>(m_dstWidth) + x0;
    columnPassPlain(many.data(), w, taps, count, out);
    return;
  }
  for (int k = 0; k < taps; ++k)
    in[k] = m_rows.data() + static_cast<size_t>(m_down.index[base + static_cast<size_t>(k)]) * static_cast<size_t>(m_dstWidth) + x0;
  if (taps == 0) {
    std::fill(out, out + count, 0u);
    return;
  }
  if (taps == 1 && w[0] == 1.0) {
    // 0 + p * 1 is p: the intermediate row itself.
    std::memcpy(out, in[0], static_cast<size_t>(count) * sizeof(std::uint32_t));
    return;
  }
#ifdef FIELD_SCALE_AVX512
  if (m_vector) {
    switch (taps) {
      case 1: columnPassVector<1>(in, w, 1, count, out); return;
      case 2:
        if (w[0] > 0 && w[1] > 0 && std::fabs(w[0] + w[1] - 1.0) < 1e-12) columnPassTwoFixed(in, w, count, out);
        else columnPassVector<2>(in, w, 2, count, out);
        return;
      case 3: columnPassVector<3>(in, w, 3, count, out); return;
      default: columnPassVector<0>(in, w, taps, count, out); return;
    }
  }
#endif
  columnPassPlain(in, w, taps, count, out);
}

bool FieldPictureScaler::scale(const std::uint32_t* src, int srcWidth, int srcHeight, std::uint32_t* dst, int dstWidth,
                               int dstHeight) {
  if (!src || !dst || !setSizes(srcWidth, srcHeight, dstWidth, dstHeight)) return false;
  scaleRows(src);
  for (int y = 0; y < dstHeight; ++y) scaleColumns(y, 0, dstWidth, dst + static_cast<size_t>(y) * static_cast<size_t>(dstWidth));
  return true;
}

}  // namespace spctmdraw
