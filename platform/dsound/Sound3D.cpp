// The 3D model of the mixer (see DSound3D.h for the rules it follows).
#include "dsound/DSound3D.h"

#include <algorithm>
#include <cmath>

namespace dsound {
namespace {

// Turns the 3D settings of a buffer and of the listener into a left gain, a right gain and a
// playback frequency ratio. One gain is built up from distance and then cone, split between the
// sides by the sideways direction, and the Doppler ratio is worked out separately. No state is
// kept, so a result depends on the arguments alone.
struct V {
  double x, y, z;
};
V of(const D3DVECTOR& v) { return {v.x, v.y, v.z}; }
V sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V scale(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len(V a) { return std::sqrt(dot(a, a)); }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A vector too short to have a direction yields the fallback, which avoids a division by zero.
V unit(V a, V fallback) {
  const double l = len(a);
  return l > 1e-12 ? scale(a, 1.0 / l) : fallback;
}

}  // namespace

// -600 gives 10^-0.3, about 0.501. The minimum maps to exact silence, and positive values are held
// at 1, so this never amplifies.
float gainFromMillibels(LONG mb) {
  if (mb <= DSBVOLUME_MIN) return 0.0f;
  if (mb >= 0) return 1.0f;
  return float(std::pow(10.0, double(mb) / 2000.0));
}

DS3DBUFFER default3DBuffer() {
  DS3DBUFFER b{};
  b.dwSize = sizeof(DS3DBUFFER);
  b.dwInsideConeAngle = DS3D_DEFAULTCONEANGLE;
  b.dwOutsideConeAngle = DS3D_DEFAULTCONEANGLE;
  b.vConeOrientation = {0.0f, 0.0f, 1.0f};
  b.lConeOutsideVolume = DS3D_DEFAULTCONEOUTSIDEVOLUME;
  b.flMinDistance = DS3D_DEFAULTMINDISTANCE;
  b.flMaxDistance = DS3D_DEFAULTMAXDISTANCE;
  b.dwMode = DS3DMODE_NORMAL;
  return b;
}

DS3DLISTENER defaultListener() {
  DS3DLISTENER l{};
  l.dwSize = sizeof(DS3DLISTENER);
  l.vOrientFront = {0.0f, 0.0f, 1.0f};
  l.vOrientTop = {0.0f, 1.0f, 0.0f};
  l.flDistanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
  l.flRolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
  l.flDopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
  return l;
}

Gains3D compute3DGains(const DS3DBUFFER& b, const DS3DLISTENER& l, bool muteAtMaxDistance) {
  Gains3D g;
  if (b.dwMode == DS3DMODE_DISABLE) return g;
  const bool headRelative = b.dwMode == DS3DMODE_HEADRELATIVE;
  // The listener's frame: front, top made orthogonal to it, right = top x front.
  const V front = unit(of(l.vOrientFront), {0, 0, 1});
  V top = of(l.vOrientTop);
  // Removing the part of top that lies along front makes the two perpendicular. With the default
  // orientation, top x front is then (1, 0, 0).
  top = unit(sub(top, scale(front, dot(top, front))), {0, 1, 0});
  const V right = cross(top, front);
  const V rel = headRelative ? of(b.vPosition) : sub(of(b.vPosition), of(l.vPosition));
  const V local = headRelative ? rel : V{dot(rel, right), dot(rel, top), dot(rel, front)};
  const double d = len(local);

  // The floor keeps minD / dc defined when both are zero, and std::clamp needs maxD to be no less
  // than minD.
  const double minD = std::max(double(b.flMinDistance), 1e-9);
  const double maxD = std::max(double(b.flMaxDistance), minD);
  double gain;
  if (muteAtMaxDistance && d > maxD) {
    gain = 0.0;
  } else {
    const double dc = std::clamp(d, minD, maxD);
    // With a minimum distance of 1 and a distance of 4, rolloff 1 gives 0.25 and rolloff 2 gives
    // 0.0625.
    gain = std::pow(minD / dc, double(l.flRolloffFactor));
  }

  // Cone: the angle between the cone orientation and the direction from source to listener,
  // both in the frame the buffer's parameters are given in.
  if (d > 0.0 && (b.dwInsideConeAngle < 360 || b.dwOutsideConeAngle < 360)) {
    const V orient = of(b.vConeOrientation);
    if (len(orient) > 1e-12) {
      const V toListener = scale(rel, -1.0 / len(rel));
      const double c = std::clamp(dot(unit(orient, {0, 0, 1}), toListener), -1.0, 1.0);
      const double angle = std::acos(c) * 180.0 / M_PI;
      const double halfIn = b.dwInsideConeAngle / 2.0;
      // When both halves are equal, the interpolation and its division by their difference are
      // never reached.
      const double halfOut = std::max(b.dwOutsideConeAngle / 2.0, halfIn);
      const double outsideDb = b.lConeOutsideVolume / 100.0;
      double coneDb;
      // Cone angles of 60 and 120 with an outside volume of -2000 give -10 dB at 45 degrees.
      if (angle <= halfIn) coneDb = 0.0;
      else if (angle >= halfOut) coneDb = outsideDb;
      else coneDb = outsideDb * (angle - halfIn) / (halfOut - halfIn);
      gain *= b.lConeOutsideVolume <= DSBVOLUME_MIN && angle >= halfOut ? 0.0 : std::pow(10.0, coneDb / 20.0);
    }
  }

  const double x = d > 0.0 ? std::clamp(local.x / d, -1.0, 1.0) : 0.0;
  // Left squared plus right squared equals gain squared: a centred source gets about 0.707 on each
  // side.
  g.left = float(gain * std::sqrt((1.0 - x) / 2.0));
  g.right = float(gain * std::sqrt((1.0 + x) / 2.0));

  // Doppler along the line from listener to source, in metres per second.
  if (l.flDopplerFactor > 0.0f && d > 0.0) {
    const V u = scale(rel, 1.0 / len(rel));
    const double k = double(l.flDistanceFactor) * double(l.flDopplerFactor);
    // Positive speeds point from listener to source, so a source receding at a tenth of c gives 1
    // / 1.1.
    const double vl = headRelative ? 0.0 : dot(of(l.vVelocity), u) * k;
    const double vs = dot(of(b.vVelocity), u) * k;
    const double c = DS3D_SPEEDOFSOUND;
    const double num = std::max(c + vl, 0.0);
    const double den = std::max(c + vs, c * 1e-3);
    g.frequencyRatio = float(std::clamp(num / den, 0.0, 100.0));
  }
  return g;
}

}  // namespace dsound
