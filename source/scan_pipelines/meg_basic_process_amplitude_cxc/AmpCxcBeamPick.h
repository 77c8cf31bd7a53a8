// The computed-field beam pick of the amplitude part of the amplitude CxC pipelines: the field of
// a voxel's moment at every forward sensor, the sensors of largest field, their measured values
// from the trial and the pick matcher's pair match of them. The MEG pipeline runs it on the
// sensor pick matcher, its electrode twin on the electrode one (AmpCxcBeamPickT.h); the pipeline
// holds it by value, so that a copy (one per thread) has its own buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CSrcSnsAmpMatchqv;

namespace ampcxc {

class BeamPick {
 public:
  virtual ~BeamPick() = default;
  virtual std::unique_ptr<BeamPick> clone() const = 0;
  // The pick matcher's link to the amplitude matcher.
  virtual void link(CSrcSnsAmpMatchqv* amp) = 0;
  // checkInitSnBcmBuf: forward sensors, sensors of the amplitude pick and the key count.
  virtual int checkInitSnBcmBuf(CSrcSnsAmpMatchqv* amp, int64_t forward, int64_t inverse, int64_t keys) = 0;
  // For one voxel, its lead field (sensors x components, sensor j in trial channel channel[j])
  // and moment (components values): getMom_AllFwdSnsBcm, findAllSns2BcmPickBeam,
  // setPickSnsBcmBmea2MtxS (the trial's samples at `sample` times `scale`) and bcmPickSnsCxcPM
  // into out (count in: the room; out: the measures written). The measures' number, 0 when a
  // step fails.
  virtual int64_t pickMatch(CSrcSnsAmpMatchqv* amp, int64_t sensors, int64_t components, const double* lf,
                            const int64_t* channel, const double* moment, CMDTrialqv* trial, int window,
                            int64_t sample, int64_t voxel, double scale, int64_t& count, double* out) = 0;
  // The forward sensors of the last pick, in the matcher's slot order; the buffers' sizes.
  virtual const std::vector<int64_t>& picks() const = 0;
  virtual int64_t forwardSensors() const = 0;
  virtual int64_t pickCount() const = 0;
};

// A beam pick by value: a copy clones the pick and its buffers.
class BeamPickSlot {
 public:
  BeamPickSlot() = default;
  explicit BeamPickSlot(std::unique_ptr<BeamPick> p) : m_p(std::move(p)) {}
  BeamPickSlot(const BeamPickSlot& o) : m_p(o.m_p ? o.m_p->clone() : nullptr) {}
  BeamPickSlot& operator=(const BeamPickSlot& o) {
    if (this != &o) m_p = o.m_p ? o.m_p->clone() : nullptr;
    return *this;
  }
  void reset(std::unique_ptr<BeamPick> p) { m_p = std::move(p); }
  BeamPick* get() const { return m_p.get(); }
  BeamPick* operator->() const { return m_p.get(); }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  std::unique_ptr<BeamPick> m_p;
};

}  // namespace ampcxc
