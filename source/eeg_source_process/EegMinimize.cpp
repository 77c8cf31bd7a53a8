// Powell's direction set method with golden-ratio bracketing and Brent's line search. Powell's
// loop and the bracketing are capped and report when the cap is reached; Brent's search stops at
// its cap with its best point. The line state belongs to one search.
#include "source/eeg_source_process/EegMath.h"

#include "source/solver_core/basic/LineSearch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kBrentAbsolute = 1e-10;   // absolute part of Brent's tolerance
// Steps grow geometrically by at least the golden ratio, so a minimum is bracketed well before
// this many steps or not at all (the function keeps falling towards infinity).
constexpr int kBracketCap = 200;

void setMessage(CString* message, const char* text) {
  if (message) *message = CString(text);
}

}  // namespace

CEegLine::CEegLine(const double* point, const double* direction, int n, const EegObjective& f)
    : m_point(point, point + n + 1),
      m_direction(direction, direction + n + 1),
      m_work(static_cast<size_t>(n) + 1, 0.0),
      m_n(n),
      m_f(f) {}

double CEegLine::lineObjective(double x) const {
  for (size_t j = 1; j <= static_cast<size_t>(m_n); ++j)
    m_work[j] = m_point[j] + x * m_direction[j];
  return m_f(m_work.data());
}

int bracketMinimum(double* a, double* b, double* c, double* fa, double* fb, double* fc,
                   const EegLineFunction& g, CString* message) {
  linesearch::bracketStart(*a, *b, *c, *fa, *fb, *fc, g);
  int steps = 0;
  while (*fb > *fc) {
    if (++steps > kBracketCap || !std::isfinite(*c)) {
      setMessage(message, "The line search found no minimum: the function keeps falling.");
      return 0;
    }
    if (linesearch::bracketStep(*a, *b, *c, *fa, *fb, *fc, g)) break;
  }
  if (!std::isfinite(*fa) || !std::isfinite(*fb) || !std::isfinite(*fc)) {
    setMessage(message, "The line search met a value that is not a number.");
    return 0;
  }
  return 1;
}

int minimizeBrent(double ax, double bx, double cx, const EegLineFunction& g, double tolerance,
                  double* xmin, double* fmin, CString* /*message*/, int maxIterations) {
  // Past the iteration cap the best point found so far stands: Powell's outer loop goes on.
  linesearch::brentMinimum(ax, bx, cx, g, tolerance, kBrentAbsolute, maxIterations, *xmin, *fmin);
  return 1;
}

int lineMinimize(double* p, double* d, int n, double* minimum, const EegObjective& f,
                 CString* message) {
  const CEegLine line(p, d, n, f);
  const EegLineFunction g = [&line](double x) { return line.lineObjective(x); };
  double a = 0.0, x = 1.0, b = 0.0, fa = 0.0, fx = 0.0, fb = 0.0;
  if (!bracketMinimum(&a, &x, &b, &fa, &fx, &fb, g, message)) return 0;
  double xmin = 0.0, fmin = 0.0;
  if (!minimizeBrent(a, x, b, g, kLineTolerance, &xmin, &fmin, message)) return 0;
  *minimum = fmin;
  for (int j = 1; j <= n; ++j) {
    d[j] *= xmin;
    p[j] += d[j];
  }
  return 1;
}

int minimizePowell(double* p, double** xi, int n, double ftol, int* iterations, double* minimum,
                   const EegObjective& f, CString* message, int maxIterations) {
  const size_t N = static_cast<size_t>(n) + 1;
  std::vector<double> previous(p, p + N), extrapolated(N), direction(N);
  double fret = f(p);
  *minimum = fret;
  *iterations = 0;
  for (int iteration = 1;; ++iteration) {
    *iterations = iteration;
    const double fp = fret;
    int biggest = 0;
    double largestDecrease = 0.0;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) direction[static_cast<size_t>(j)] = xi[j][i];
      const double before = fret;
      if (!lineMinimize(p, direction.data(), n, &fret, f, message)) {
        *minimum = before;
        return 0;
      }
      *minimum = fret;
      if (before - fret > largestDecrease) {
        largestDecrease = before - fret;
        biggest = i;
      }
    }
    if (2.0 * std::fabs(fp - fret) <= ftol * (std::fabs(fp) + std::fabs(fret))) return 1;
    if (iteration >= maxIterations) {
      if (message) {
        message->Format(u"The minimisation did not converge in %d iterations.", maxIterations);
      }
      return 0;
    }
    for (int j = 1; j <= n; ++j) {
      const size_t J = static_cast<size_t>(j);
      extrapolated[J] = 2.0 * p[j] - previous[J];
      direction[J] = p[j] - previous[J];
      previous[J] = p[j];
    }
    const double fe = f(extrapolated.data());
    if (fe < fp) {
      const double t = 2.0 * (fp - 2.0 * fret + fe) * (fp - fret - largestDecrease) *
                           (fp - fret - largestDecrease) -
                       largestDecrease * (fp - fe) * (fp - fe);
      // Without a decreasing direction there is none to replace (column 0 does not exist).
      if (t < 0.0 && biggest > 0) {
        const double before = fret;
        if (!lineMinimize(p, direction.data(), n, &fret, f, message)) {
          *minimum = before;
          return 0;
        }
        *minimum = fret;
        for (int j = 1; j <= n; ++j) {
          xi[j][biggest] = xi[j][n];
          xi[j][n] = direction[static_cast<size_t>(j)];
        }
      }
    }
  }
}
