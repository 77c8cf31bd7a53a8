// Mixed-radix and Bluestein transforms of any length.
#include "dsp/transforms/FourierPlan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Cx {
  double r, i;
};

inline Cx operator+(Cx a, Cx b) { return {a.r + b.r, a.i + b.i}; }
inline Cx operator-(Cx a, Cx b) { return {a.r - b.r, a.i - b.i}; }
inline Cx scale(Cx a, double s) { return {a.r * s, a.i * s}; }
inline Cx conj(Cx a) { return {a.r, -a.i}; }
inline Cx mul(Cx a, Cx b) { return {a.r * b.r - a.i * b.i, a.r * b.i + a.i * b.r}; }
// a times w for the forward transform, a times conj(w) for the backward one (the tables hold
// the forward roots).
template <bool Fwd>
inline Cx rot(Cx a, Cx w) {
  if constexpr (Fwd)
    return {a.r * w.r - a.i * w.i, a.r * w.i + a.i * w.r};
  else
    return {a.r * w.r + a.i * w.i, a.i * w.r - a.r * w.i};
}
// a times -i (forward) or +i (backward).
template <bool Fwd>
inline Cx rotQuarter(Cx a) {
  if constexpr (Fwd)
    return {a.i, -a.r};
  else
    return {-a.i, a.r};
}

// e^(-2 pi i m / n).
inline Cx forwardRoot(INT64 m, INT64 n) {
  double c, s;
  fourier::unitRoot(m, n, c, s);
  return {c, -s};
}

// An owned array from the non-throwing allocator; empty when memory is short.
template <typename T>
class Buffer {
 public:
  bool allocate(size_t count) {
    m_data.reset();
    if (count == 0) count = 1;
    if (count > static_cast<size_t>(PTRDIFF_MAX) / sizeof(T)) return false;
    m_data.reset(new (std::nothrow) T[count]);
    return m_data != nullptr;
  }
  T* get() const { return m_data.get(); }
  void reset() { m_data.reset(); }

 private:
  std::unique_ptr<T[]> m_data;
};

// One self-sorting pass of radix ip over l1 groups of ip * ido points: the input is read as
// cc[i + ido (j + ip k)], the output written as ch[i + ido (k + l1 j)], and branch j >= 1 at
// offset i >= 1 is turned by wa[(i - 1) + (j - 1)(ido - 1)].
template <bool Fwd>
void pass2(INT64 ido, INT64 l1, const Cx* cc, Cx* ch, const Cx* wa) {
  for (INT64 k = 0; k < l1; ++k) {
    const Cx* c0 = cc + ido * (2 * k);
    const Cx* c1 = c0 + ido;
    Cx* h0 = ch + ido * k;
    Cx* h1 = ch + ido * (k + l1);
    h0[0] = c0[0] + c1[0];
    h1[0] = c0[0] - c1[0];
    for (INT64 i = 1; i < ido; ++i) {
      h0[i] = c0[i] + c1[i];
      h1[i] = rot<Fwd>(c0[i] - c1[i], wa[i - 1]);
    }
  }
}

template <bool Fwd>
void pass3(INT64 ido, INT64 l1, const Cx* cc, Cx* ch, const Cx* wa) {
  constexpr double half = -0.5;
  constexpr double s3 = Fwd ? -0.86602540378443864676 : 0.86602540378443864676;
  const INT64 w = ido - 1;
  for (INT64 k = 0; k < l1; ++k) {
    const Cx* c0 = cc + ido * (3 * k);
    const Cx* c1 = c0 + ido;
    const Cx* c2 = c1 + ido;
    Cx* h0 = ch + ido * k;
    Cx* h1 = ch + ido * (k + l1);
    Cx* h2 = ch + ido * (k + 2 * l1);
    for (INT64 i = 0; i < ido; ++i) {
      const Cx t = c1[i] + c2[i];
      const Cx d = c1[i] - c2[i];
      const Cx m = {c0[i].r + half * t.r, c0[i].i + half * t.i};
      const Cx e = {-s3 * d.i, s3 * d.r};  // i * s3 * d
      h0[i] = c0[i] + t;
      if (i == 0) {
        h1[0] = m + e;
        h2[0] = m - e;
      } else {
        h1[i] = rot<Fwd>(m + e, wa[i - 1]);
        h2[i] = rot<Fwd>(m - e, wa[i - 1 + w]);
      }
    }
  }
}

template <bool Fwd>
void pass4(INT64 ido, INT64 l1, const Cx* cc, Cx* ch, const Cx* wa) {
  const INT64 w = ido - 1;
  for (INT64 k = 0; k < l1; ++k) {
    const Cx* c0 = cc + ido * (4 * k);
    const Cx* c1 = c0 + ido;
    const Cx* c2 = c1 + ido;
    const Cx* c3 = c2 + ido;
    Cx* h0 = ch + ido * k;
    Cx* h1 = ch + ido * (k + l1);
    Cx* h2 = ch + ido * (k + 2 * l1);
    Cx* h3 = ch + ido * (k + 3 * l1);
    {
      const Cx t1 = c0[0] + c2[0], t2 = c0[0] - c2[0];
      const Cx t3 = c1[0] + c3[0], t4 = rotQuarter<Fwd>(c1[0] - c3[0]);
      h0[0] = t1 + t3;
      h2[0] = t1 - t3;
      h1[0] = t2 + t4;
      h3[0] = t2 - t4;
    }
    for (INT64 i = 1; i < ido; ++i) {
      const Cx t1 = c0[i] + c2[i], t2 = c0[i] - c2[i];
      const Cx t3 = c1[i] + c3[i], t4 = rotQuarter<Fwd>(c1[i] - c3[i]);
      h0[i] = t1 + t3;
      h1[i] = rot<Fwd>(t2 + t4, wa[i - 1]);
      h2[i] = rot<Fwd>(t1 - t3, wa[i - 1 + w]);
      h3[i] = rot<Fwd>(t2 - t4, wa[i - 1 + 2 * w]);
    }
  }
}

template <bool Fwd>
void pass5(INT64 ido, INT64 l1, const Cx* cc, Cx* ch, const Cx* wa) {
  constexpr double c1v = 0.30901699437494742410;   // cos(2 pi / 5)
  constexpr double c2v = -0.80901699437494742410;  // cos(4 pi / 5)
  constexpr double s1v = Fwd ? -0.95105651629515357212 : 0.95105651629515357212;
  constexpr double s2v = Fwd ? -0.58778525229247312917 : 0.58778525229247312917;
  const INT64 w = ido - 1;
  for (INT64 k = 0; k < l1; ++k) {
    const Cx* a0 = cc + ido * (5 * k);
    const Cx* a1 = a0 + ido;
    const Cx* a2 = a1 + ido;
    const Cx* a3 = a2 + ido;
    const Cx* a4 = a3 + ido;
    Cx* h[5];
    for (int j = 0; j < 5; ++j) h[j] = ch + ido * (k + j * l1);
    for (INT64 i = 0; i < ido; ++i) {
      const Cx t1 = a1[i] + a4[i], t2 = a2[i] + a3[i];
      const Cx t3 = a1[i] - a4[i], t4 = a2[i] - a3[i];
      const Cx m1 = {a0[i].r + c1v * t1.r + c2v * t2.r, a0[i].i + c1v * t1.i + c2v * t2.i};
      const Cx m2 = {a0[i].r + c2v * t1.r + c1v * t2.r, a0[i].i + c2v * t1.i + c1v * t2.i};
      // i (s1 t3 + s2 t4) and i (s2 t3 - s1 t4), the sines carrying the direction's sign.
      const Cx n1 = {-(s1v * t3.i + s2v * t4.i), s1v * t3.r + s2v * t4.r};
      const Cx n2 = {-(s2v * t3.i - s1v * t4.i), s2v * t3.r - s1v * t4.r};
      const Cx y[5] = {a0[i] + t1 + t2, m1 + n1, m2 + n2, m2 - n2, m1 - n1};
      h[0][i] = y[0];
      if (i == 0) {
        for (int j = 1; j < 5; ++j) h[j][0] = y[j];
      } else {
        for (int j = 1; j < 5; ++j) h[j][i] = rot<Fwd>(y[j], wa[i - 1 + (j - 1) * w]);
      }
    }
  }
}

// Any odd radix p, by its own small DFT; roots[m] = e^(-2 pi i m / p), tmp holds p values.
template <bool Fwd>
void passGeneric(int p, INT64 ido, INT64 l1, const Cx* cc, Cx* ch, const Cx* wa, const Cx* roots, Cx* tmp) {
  const INT64 w = ido - 1;
  for (INT64 k = 0; k < l1; ++k) {
    for (INT64 i = 0; i < ido; ++i) {
      for (int m = 0; m < p; ++m) tmp[m] = cc[i + ido * (m + static_cast<INT64>(p) * k)];
      for (int j = 0; j < p; ++j) {
        Cx s = tmp[0];
        int idx = 0;
        for (int m = 1; m < p; ++m) {
          idx += j;
          if (idx >= p) idx -= p;
          s = s + rot<Fwd>(tmp[m], roots[idx]);
        }
        Cx& out = ch[i + ido * (k + l1 * j)];
        out = (j == 0 || i == 0) ? s : rot<Fwd>(s, wa[i - 1 + (j - 1) * w]);
      }
    }
  }
}

// Factors in the order the passes run: one 2 first when the length has an odd power of two,
// then fours, then the odd primes rising.
std::vector<int> factorize(INT64 n) {
  std::vector<int> f;
  INT64 len = n;
  while (len % 4 == 0) {
    f.push_back(4);
    len /= 4;
  }
  if (len % 2 == 0) {
    f.insert(f.begin(), 2);
    len /= 2;
  }
  for (INT64 p = 3; p * p <= len; p += 2) {
    while (len % p == 0) {
      f.push_back(static_cast<int>(p));
      len /= p;
    }
  }
  if (len > 1) {
    if (len > INT32_MAX) return {};  // a prime this large always goes through Bluestein
    f.push_back(static_cast<int>(len));
  }
  return f;
}

// Rough operation counts for choosing between the passes and Bluestein's convolution.
double directCost(INT64 n, const std::vector<int>& f) {
  double c = 0;
  for (int p : f) c += p <= 5 ? 0.5 * p : static_cast<double>(p);
  return c * static_cast<double>(n);
}

// Makes plan one for n points; a plan already of that size is kept. false for n < 1 or when
// the tables cannot be built or allocated, the plan then being empty.
template <class Impl>
bool buildPlan(std::unique_ptr<Impl>& plan, INT64 n) {
  if (plan && plan->n == n) return true;
  plan.reset();
  if (n < 1) return false;
  try {
    auto impl = std::make_unique<Impl>();
    if (!impl->build(n)) return false;
    plan = std::move(impl);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

namespace fourier {

void unitRoot(INT64 m, INT64 n, double& c, double& s) {
  // 8 m = q n + r: q is the octant, r / n the fraction of it.
  const unsigned __int128 e = static_cast<unsigned __int128>(m) * 8u;
  const int q = static_cast<int>(e / static_cast<unsigned __int128>(n));
  const INT64 r = static_cast<INT64>(e % static_cast<unsigned __int128>(n));
  const double a = (kPi / 4) * (static_cast<double>((q & 1) ? n - r : r) / static_cast<double>(n));
  double ca = std::cos(a), sa = std::sin(a);
  if ((q & 1) && r == 0) ca = sa = 0.70710678118654752440;  // an odd multiple of pi / 4
  switch (q & 7) {
    case 0: c = ca; s = sa; break;
    case 1: c = sa; s = ca; break;
    case 2: c = -sa; s = ca; break;
    case 3: c = -ca; s = sa; break;
    case 4: c = -ca; s = -sa; break;
    case 5: c = -sa; s = -ca; break;
    case 6: c = sa; s = -ca; break;
    default: c = ca; s = -sa; break;
  }
}

INT64 smoothSizeAtLeast(INT64 n) {
  if (n <= 1) return 1;
  if (n > (INT64{1} << 61)) return 0;
  INT64 best = static_cast<INT64>(std::bit_ceil(static_cast<UINT64>(n)));
  for (INT64 f5 = 1; f5 < best; f5 *= 5) {
    for (INT64 f35 = f5; f35 < best; f35 *= 3) {
      INT64 x = f35;
      while (x < n) x *= 2;
      best = std::min(best, x);
    }
  }
  return best;
}

}  // namespace fourier

struct CFourierPlan::Impl {
  struct Pass {
    int ip;
    INT64 l1, ido;
    const Cx* wa;
    const Cx* roots;  // radix roots of a generic pass
  };

  INT64 n = 0;
  std::vector<Pass> passes;
  Buffer<Cx> twiddles;
  Buffer<Cx> radixRoots;
  Buffer<Cx> scratch;
  Buffer<Cx> tmp;
  // Bluestein: the chirp e^(-i pi j^2 / n), the transformed kernel over m points (divided by
  // m) and the plan of m points.
  std::unique_ptr<Impl> inner;
  INT64 m = 0;
  Buffer<Cx> chirp;
  Buffer<Cx> kernel;

  bool build(INT64 length) {
    n = length;
    if (n == 1) return true;
    const std::vector<int> f = factorize(n);
    const INT64 largest = f.empty() ? n : *std::max_element(f.begin(), f.end());
    if (largest > 5) {
      const INT64 mm = fourier::smoothSizeAtLeast(2 * n - 1);
      const double bluestein = mm > 0 ? 2 * directCost(mm, factorize(mm)) + 4.0 * static_cast<double>(mm) : 0;
      if (f.empty() || (mm > 0 && bluestein < directCost(n, f))) return buildBluestein(mm);
    }
    return buildPasses(f);
  }

  bool buildPasses(const std::vector<int>& f) {
    size_t twCount = 0, rootCount = 0;
    int maxRadix = 0;
    {
      INT64 l1 = 1;
      for (int p : f) {
        const INT64 ido = n / (l1 * p);
        twCount += static_cast<size_t>(p - 1) * static_cast<size_t>(ido - 1);
        if (p > 5) rootCount += static_cast<size_t>(p);
        maxRadix = std::max(maxRadix, p);
        l1 *= p;
      }
    }
    if (!twiddles.allocate(twCount) || !scratch.allocate(static_cast<size_t>(n)) ||
        !radixRoots.allocate(rootCount) || !tmp.allocate(static_cast<size_t>(maxRadix)))
      return false;
    Cx* tw = twiddles.get();
    Cx* roots = radixRoots.get();
    INT64 l1 = 1;
    for (int p : f) {
      const INT64 ido = n / (l1 * p);
      Pass pass{p, l1, ido, tw, nullptr};
      for (int j = 1; j < p; ++j)
        for (INT64 i = 1; i < ido; ++i) *tw++ = forwardRoot(static_cast<INT64>(j) * l1 * i, n);
      if (p > 5) {
        pass.roots = roots;
        for (int k = 0; k < p; ++k) *roots++ = forwardRoot(k, p);
      }
      passes.push_back(pass);
      l1 *= p;
    }
    return true;
  }

  bool buildBluestein(INT64 mm) {
    m = mm;
    inner = std::make_unique<Impl>();
    if (!inner->build(m) || !chirp.allocate(static_cast<size_t>(n)) || !kernel.allocate(static_cast<size_t>(m)) ||
        !scratch.allocate(static_cast<size_t>(m)))
      return false;
    // j^2 mod 2n, kept exact by stepping (j + 1)^2 = j^2 + 2j + 1.
    const INT64 twoN = 2 * n;
    INT64 sq = 0;
    for (INT64 j = 0; j < n; ++j) {
      chirp.get()[j] = forwardRoot(sq, twoN);
      sq += 2 * j + 1;
      while (sq >= twoN) sq -= twoN;
    }
    Cx* b = kernel.get();
    std::fill(b, b + m, Cx{0, 0});
    const double invM = 1.0 / static_cast<double>(m);
    b[0] = scale(conj(chirp.get()[0]), invM);
    for (INT64 j = 1; j < n; ++j) b[j] = b[m - j] = scale(conj(chirp.get()[j]), invM);
    inner->run<true>(b);
    return true;
  }

  template <bool Fwd>
  void run(Cx* data) {
    if (n <= 1) return;
    if (inner) {
      bluestein<Fwd>(data);
      return;
    }
    Cx* p1 = data;
    Cx* p2 = scratch.get();
    for (const Pass& p : passes) {
      switch (p.ip) {
        case 2: pass2<Fwd>(p.ido, p.l1, p1, p2, p.wa); break;
        case 3: pass3<Fwd>(p.ido, p.l1, p1, p2, p.wa); break;
        case 4: pass4<Fwd>(p.ido, p.l1, p1, p2, p.wa); break;
        case 5: pass5<Fwd>(p.ido, p.l1, p1, p2, p.wa); break;
        default: passGeneric<Fwd>(p.ip, p.ido, p.l1, p1, p2, p.wa, p.roots, tmp.get()); break;
      }
      std::swap(p1, p2);
    }
    if (p1 != data) std::memcpy(data, p1, static_cast<size_t>(n) * sizeof(Cx));
  }

  // The backward transform is the conjugate of the forward one of the conjugate.
  template <bool Fwd>
  void bluestein(Cx* data) {
    Cx* a = scratch.get();
    const Cx* c = chirp.get();
    for (INT64 j = 0; j < n; ++j) a[j] = mul(Fwd ? data[j] : conj(data[j]), c[j]);
    std::fill(a + n, a + m, Cx{0, 0});
    inner->run<true>(a);
    const Cx* b = kernel.get();
    for (INT64 k = 0; k < m; ++k) a[k] = mul(a[k], b[k]);
    inner->run<false>(a);
    for (INT64 k = 0; k < n; ++k) {
      const Cx y = mul(a[k], c[k]);
      data[k] = Fwd ? y : conj(y);
    }
  }
};

CFourierPlan::CFourierPlan() = default;
CFourierPlan::~CFourierPlan() = default;
CFourierPlan::CFourierPlan(CFourierPlan&& other) noexcept = default;
CFourierPlan& CFourierPlan::operator=(CFourierPlan&& other) noexcept = default;

bool CFourierPlan::init(INT64 n) { return buildPlan(m_impl, n); }

void CFourierPlan::clear() { m_impl.reset(); }

INT64 CFourierPlan::size() const { return m_impl ? m_impl->n : 0; }

void CFourierPlan::forward(double* data) {
  if (m_impl) m_impl->run<true>(reinterpret_cast<Cx*>(data));
}

void CFourierPlan::backward(double* data) {
  if (m_impl) m_impl->run<false>(reinterpret_cast<Cx*>(data));
}

struct CRealFourierPlan::Impl {
  INT64 n = 0;
  CFourierPlan complex;  // of n / 2 points for even n, of n points for odd n
  Buffer<Cx> roots;      // e^(-2 pi i k / n) for k = 0 ... n / 4 (even n)
  Buffer<Cx> scratch;    // n points (odd n)

  bool build(INT64 length) {
    n = length;
    if (n % 2 == 0) {
      const INT64 half = n / 2;
      if (!complex.init(half) || !roots.allocate(static_cast<size_t>(half / 2 + 1))) return false;
      for (INT64 k = 0; k <= half / 2; ++k) roots.get()[k] = forwardRoot(k, n);
      return true;
    }
    return complex.init(n) && scratch.allocate(static_cast<size_t>(n));
  }

  void forward(const double* x, double* bins) {
    if (n % 2 == 1) {
      Cx* s = scratch.get();
      for (INT64 j = 0; j < n; ++j) s[j] = {x[j], 0.0};
      complex.forward(reinterpret_cast<double*>(s));
      std::memcpy(bins, s, static_cast<size_t>(n / 2 + 1) * sizeof(Cx));
      return;
    }
    // The samples in pairs are the complex points z[m] = x[2m] + i x[2m + 1].
    if (x != bins) std::memmove(bins, x, static_cast<size_t>(n) * sizeof(double));
    complex.forward(bins);
    untangle(reinterpret_cast<Cx*>(bins), false);
  }

  // z[0 .. n/2 - 1] holds the transform of the pairs z[m] = x[2m] + i x[2m + 1] (even n); turns it
  // into the bins X[0 .. n/2] of the n samples, X[n/2] in z[n/2] or, packed, as the imaginary
  // part of z[0] (X[0] and X[n/2] are real).
  void untangle(Cx* z, bool packed) {
    const INT64 h = n / 2;
    const Cx z0 = z[0];
    if (packed) {
      z[0] = {z0.r + z0.i, z0.r - z0.i};
    } else {
      z[0] = {z0.r + z0.i, 0.0};
      z[h] = {z0.r - z0.i, 0.0};
    }
    const Cx* w = roots.get();
    for (INT64 k = 1; k <= h / 2; ++k) {
      const Cx a = z[k], b = conj(z[h - k]);
      const Cx e = scale(a + b, 0.5);          // transform of the even samples
      const Cx d = a - b;
      const Cx o = {0.5 * d.i, -0.5 * d.r};    // of the odd samples: d / 2i
      const Cx wo = mul(w[k], o);
      z[k] = e + wo;
      z[h - k] = conj(e - wo);
    }
  }

  bool forwardPacked(double* x) {
    if (n % 2 == 1) return false;
    complex.forward(x);
    untangle(reinterpret_cast<Cx*>(x), true);
    return true;
  }

  void backward(const double* bins, double* x) {
    const Cx* X = reinterpret_cast<const Cx*>(bins);
    if (n % 2 == 1) {
      Cx* s = scratch.get();
      s[0] = {X[0].r, 0.0};
      for (INT64 k = 1; k <= n / 2; ++k) {
        s[k] = X[k];
        s[n - k] = conj(X[k]);
      }
      complex.backward(reinterpret_cast<double*>(s));
      for (INT64 j = 0; j < n; ++j) x[j] = s[j].r;
      return;
    }
    const INT64 h = n / 2;
    Cx* z = reinterpret_cast<Cx*>(x);
    const Cx* w = roots.get();
    z[0] = {X[0].r + X[h].r, X[0].r - X[h].r};
    for (INT64 k = 1; k <= h / 2; ++k) {
      // 2 E = X[k] + conj(X[h - k]), 2 O = (X[k] - conj(X[h - k])) / w^k, Z = E + i O.
      const Cx a = X[k], b = conj(X[h - k]);
      const Cx o = mul(a - b, conj(w[k]));
      z[k] = {a.r + b.r - o.i, a.i + b.i + o.r};
      if (k != h - k) {
        const Cx a2 = X[h - k], b2 = conj(X[k]);
        const Cx o2 = mul(a2 - b2, Cx{-w[k].r, -w[k].i});  // conj(w^(h - k)) = -w^k
        z[h - k] = {a2.r + b2.r - o2.i, a2.i + b2.i + o2.r};
      }
    }
    complex.backward(x);
  }
};

CRealFourierPlan::CRealFourierPlan() = default;
CRealFourierPlan::~CRealFourierPlan() = default;
CRealFourierPlan::CRealFourierPlan(CRealFourierPlan&& other) noexcept = default;
CRealFourierPlan& CRealFourierPlan::operator=(CRealFourierPlan&& other) noexcept = default;

bool CRealFourierPlan::init(INT64 n) { return buildPlan(m_impl, n); }

void CRealFourierPlan::clear() { m_impl.reset(); }

INT64 CRealFourierPlan::size() const { return m_impl ? m_impl->n : 0; }

void CRealFourierPlan::forward(const double* x, double* bins) {
  if (m_impl) m_impl->forward(x, bins);
}

bool CRealFourierPlan::forwardPacked(double* x) { return m_impl && m_impl->forwardPacked(x); }

void CRealFourierPlan::backward(const double* bins, double* x) {
  if (m_impl) m_impl->backward(bins, x);
}
