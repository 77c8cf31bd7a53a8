// Shared pieces of the EEG dipole fit and the MUSIC scan.
#include "source/eeg_source_process/EegFitSupport.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <utility>

#include "source/eeg_source_process/Eeg_leadfield.h"

namespace eegfit {

bool leadFieldMatrix(const double* positions, const double* radii, const double* conductivities,
                     double** electrodes, int shellModel, int n, int k, bool averageReference,
                     std::vector<double>& out) {
  if (shellModel < 1 || shellModel > 4) return false;
  out.assign(size_t(n) * 3 * k, 0.0);
  std::vector<double> block(size_t(n) * 3 + 1, 0.0);
  std::vector<double*> rows(n + 1, nullptr);
  for (int i = 1; i <= n; ++i) rows[i] = block.data() + 3 * (i - 1);
  const CEeg_leadfieldqv& field = processEegLeadfield();
  for (int j = 0; j < k; ++j) {
    // The lead field may move a dipole off the centre: it gets a copy.
    double p[4] = {0.0, positions[1 + 3 * j], positions[2 + 3 * j], positions[3 + 3 * j]};
    if (!field.computeLeadField(p, radii, conductivities, electrodes, rows.data(), shellModel, n))
      return false;
    Eigen::Map<Eigen::MatrixXd> columns(out.data() + size_t(n) * 3 * j, n, 3);
    for (int i = 1; i <= n; ++i)
      for (int a = 1; a <= 3; ++a) columns(i - 1, a - 1) = rows[i][a];
    if (averageReference) columns.rowwise() -= columns.colwise().mean();
  }
  return Eigen::Map<const Eigen::VectorXd>(out.data(), out.size()).allFinite();
}

std::vector<double> referencedRow(const double* row, int n) {
  std::vector<double> d(row + 1, row + 1 + n);
  double mean = 0.0;
  for (double v : d) mean += v;
  mean /= n;
  for (double& v : d) v -= mean;
  return d;
}

double angleBetween(const double* a, const double* b) {
  const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  if (na == 0.0 || nb == 0.0) return 0.0;
  const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (na * nb);
  return std::acos(std::clamp(c, -1.0, 1.0));
}

namespace {

using Line = std::function<double(double)>;

// Golden-ratio bracketing with parabolic extrapolation, from the abscissae a and b.
void bracketMinimum(double& a, double& b, double& c, double& fa, double& fb, double& fc,
                    const Line& g) {
  constexpr double kGold = 1.618034, kLimit = 100.0, kTiny = 1e-20;
  fa = g(a);
  fb = g(b);
  if (fb > fa) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  c = b + kGold * (b - a);
  fc = g(c);
  for (int guard = 0; fb > fc && guard < 200; ++guard) {
    const double r = (b - a) * (fb - fc);
    const double q = (b - c) * (fb - fa);
    const double diff = std::abs(q - r) < kTiny ? std::copysign(kTiny, q - r) : q - r;
    double u = b - ((b - c) * q - (b - a) * r) / (2.0 * diff);
    const double ulim = b + kLimit * (c - b);
    double fu;
    if ((b - u) * (u - c) > 0.0) {
      fu = g(u);
      if (fu < fc) {
        a = b, b = u, fa = fb, fb = fu;
        return;
      }
      if (fu > fb) {
        c = u, fc = fu;
        return;
      }
      u = c + kGold * (c - b);
      fu = g(u);
    } else if ((c - u) * (u - ulim) > 0.0) {
      fu = g(u);
      if (fu < fc) {
        b = c, c = u, u = c + kGold * (c - b);
        fb = fc, fc = fu, fu = g(u);
      }
    } else if ((u - ulim) * (ulim - c) >= 0.0) {
      u = ulim;
      fu = g(u);
    } else {
      u = c + kGold * (c - b);
      fu = g(u);
    }
    a = b, b = c, c = u;
    fa = fb, fb = fc, fc = fu;
  }
}

// Brent's parabolic interpolation with golden-section fallback on the bracket a, b, c.
double minimizeBrent(double a, double b, double c, const Line& g, double tolerance, double& xmin) {
  constexpr double kGolden = 0.381966, kZeps = 1e-10;
  double lo = std::min(a, c), hi = std::max(a, c);
  double x = b, w = b, v = b, fx = g(x), fw = fx, fv = fx;
  double d = 0.0, e = 0.0;
  for (int iter = 0; iter < 100; ++iter) {
    const double xm = 0.5 * (lo + hi);
    const double tol1 = tolerance * std::abs(x) + kZeps, tol2 = 2.0 * tol1;
    if (std::abs(x - xm) <= tol2 - 0.5 * (hi - lo)) break;
    if (std::abs(e) > tol1) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0.0) p = -p;
      q = std::abs(q);
      const double etemp = e;
      e = d;
      if (std::abs(p) >= std::abs(0.5 * q * etemp) || p <= q * (lo - x) || p >= q * (hi - x)) {
        e = x >= xm ? lo - x : hi - x;
        d = kGolden * e;
      } else {
        d = p / q;
        const double u = x + d;
        if (u - lo < tol2 || hi - u < tol2) d = std::copysign(tol1, xm - x);
      }
    } else {
      e = x >= xm ? lo - x : hi - x;
      d = kGolden * e;
    }
    const double u = std::abs(d) >= tol1 ? x + d : x + std::copysign(tol1, d);
    const double fu = g(u);
    if (fu <= fx) {
      (u >= x ? lo : hi) = x;
      v = w, w = x, x = u;
      fv = fw, fw = fx, fx = fu;
    } else {
      (u < x ? lo : hi) = u;
      if (fu <= fw || w == x) {
        v = w, w = u, fv = fw, fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
  xmin = x;
  return fx;
}

// Moves p to the minimum along d; d becomes the step taken.
double lineMinimize(std::vector<double>& p, std::vector<double>& d,
                    const std::function<double(const std::vector<double>&)>& f) {
  std::vector<double> trial(p.size());
  const Line g = [&](double x) {
    for (size_t i = 0; i < p.size(); ++i) trial[i] = p[i] + x * d[i];
    return f(trial);
  };
  double a = 0.0, b = 1.0, c = 0.0, fa, fb, fc, xmin = 0.0;
  bracketMinimum(a, b, c, fa, fb, fc, g);
  const double fmin = minimizeBrent(a, b, c, g, 2.0e-4, xmin);
  for (size_t i = 0; i < p.size(); ++i) {
    d[i] *= xmin;
    p[i] += d[i];
  }
  return fmin;
}

}  // namespace

PowellResult minimizePowell(std::vector<double>& p, double initialStep, double tolerance,
                            const std::function<double(const std::vector<double>&)>& f,
                            int maxIterations) {
  const size_t n = p.size();
  std::vector<std::vector<double>> xi(n, std::vector<double>(n, 0.0));
  for (size_t i = 0; i < n; ++i) xi[i][i] = initialStep;
  PowellResult result;
  double fret = f(p);
  std::vector<double> pt = p, ptt(n), xit(n);
  for (int iter = 1;; ++iter) {
    result.iterations = iter;
    const double fp = fret;
    size_t ibig = 0;
    double del = 0.0;
    for (size_t i = 0; i < n; ++i) {
      xit = xi[i];
      const double fptt = fret;
      fret = lineMinimize(p, xit, f);
      if (fptt - fret > del) {
        del = fptt - fret;
        ibig = i;
      }
    }
    if (2.0 * std::abs(fp - fret) <= tolerance * (std::abs(fp) + std::abs(fret)) + 1e-300) {
      result.converged = true;
      result.minimum = fret;
      return result;
    }
    if (iter >= maxIterations || !std::isfinite(fret)) break;
    for (size_t j = 0; j < n; ++j) {
      ptt[j] = 2.0 * p[j] - pt[j];
      xit[j] = p[j] - pt[j];
      pt[j] = p[j];
    }
    const double fptt = f(ptt);
    if (fptt < fp) {
      const double t = 2.0 * (fp - 2.0 * fret + fptt) * (fp - fret - del) * (fp - fret - del) -
                       del * (fp - fptt) * (fp - fptt);
      if (t < 0.0) {
        fret = lineMinimize(p, xit, f);
        xi[ibig] = xi[n - 1];
        xi[n - 1] = xit;
      }
    }
  }
  result.minimum = fret;
  result.message = std::isfinite(fret)
                       ? CString("The dipole fit did not converge within the iteration limit.")
                       : CString("The dipole fit left the region where the lead field is defined.");
  return result;
}

}  // namespace eegfit
