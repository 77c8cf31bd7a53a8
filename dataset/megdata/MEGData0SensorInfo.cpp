// The sensor layer of the dataset chain: sensor look-ups, sensor data in the trials, the 2D
// sensor switches and the synthetic-gradient order of the MEG channels.
#include "dataset/megdata/MEGData0SensorInfo.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Runs `fn` on the loaded trial (-1 the current one) or, with allTrials, on every loaded trial.
// The every-trial form gives 1 when every loaded trial (at least one) returned non-zero.
template <class Fn>
int forLoadedTrials(CMEGData& data, int trial, bool allTrials, Fn fn) {
  if (trial < -1 || trial >= data.getTotalTrial()) return 0;
  if (!allTrials) {
    CMDTrialqv* one = data.getMDTrial(trial == -1 ? data.getCurrentTrialIndx() : trial);
    return one ? fn(*one) : 0;
  }
  int loaded = 0, accepted = 0;
  for (int t = 0; t < data.getTotalTrial(); ++t) {
    if (CMDTrialqv* each = data.getMDTrial(t)) {
      ++loaded;
      if (fn(*each)) ++accepted;
    }
  }
  return loaded > 0 && accepted == loaded ? 1 : 0;
}

// ---- Synthetic gradiometer --------------------------------------------------------------------

// The sign that a channel's samples carry against the recorded values: the readers keep CTF
// samples as recorded counts times the sign of the sensor's proper gain, applied once per
// count in gainAppliedCount.
double sampleSign(const CMDChannelqv& channel) {
  const CMEGSensorqv* sensor = channel.getMEGSensorqv();
  if (!sensor || channel.gainAppliedCount % 2 == 0) return 1.0;
  return sensor->getSnsGainCtf();
}

// A MEG measurement channel of one trial while its gradient is changed: the copies of its data
// with the present gradient taken out and with the new one put in, made before anything is
// written.
struct ChannelChange {
  CMDChannelqv* channel = nullptr;
  CMEGSensorqv* sensor = nullptr;
  INT64 samples = 0;
  double* undone = nullptr;   // new[]; null when there was nothing to take out
  double* applied = nullptr;  // new[]; null when the new settings hold no gradient
};

// The reference channels and weights of one record, for one channel.
struct ReferenceTable {
  int count = 0;
  double weight[CCoefficientData::kSlotCount];
  const double* data[CCoefficientData::kSlotCount];
};

// One change of gradient settings over a group of trials: every MEG measurement channel of
// them is worked out first and written only when every one of them can reach the new settings.
class GradientChange {
 public:
  enum Outcome { Ready, Impossible, NoMemory };

  // With `apply` false the change only takes the present gradient out.
  GradientChange(CCoefficientManager& sets, bool slow, bool apply, int order, bool real, bool adaptive)
      : m_sets(sets), m_slow(slow), m_apply(apply), m_order(order), m_real(real), m_adaptive(adaptive) {}
  GradientChange(const GradientChange&) = delete;
  GradientChange& operator=(const GradientChange&) = delete;
  ~GradientChange() { release(); }

  // Works out the change of one trial. Impossible when one of its channels holds a gradient
  // that no record describes, or has no record for the new settings.
  Outcome prepare(CMDTrialqv& trial) {
    const size_t first = m_changes.size();
    for (int i = 0; i < trial.getTotalChannel(); ++i) {
      CMDChannelqv* channel = trial.getChannel(i);
      if (!channel || !channel->isMEGMeasureChannel()) continue;
      CMEGSensorqv* sensor = channel->getMEGSensorqv();
      // Without a hardware model a sensor cannot keep its gradient settings.
      if (!sensor || !sensor->getBscSns() || !channel->getDataWave() || channel->getTotalSample() <= 0) continue;
      ChannelChange change;
      change.channel = channel;
      change.sensor = sensor;
      change.samples = channel->getTotalSample();
      m_changes.push_back(change);
    }
    m_trial = &trial;
    m_trialFirst = first;
    // Undo first, reading every reference as it is now.
    m_readUndone = false;
    for (size_t c = first; c < m_changes.size(); ++c) {
      ChannelChange& change = m_changes[c];
      const CMEGSensorqv& s = *change.sensor;
      const CCoefficientDataqv* record =
          recordFor(s.getSensorName(), s.getGradOrderNo(), s.getRealIdealCoefMode(), s.getAdaptiveBalance());
      if (!record) {
        // Data at order 0 hold nothing to take out; any other order must be described.
        if (s.getGradOrderNo() != 0) return Impossible;
        continue;
      }
      change.undone = compute(change, *record, change.channel->getDataWave(), +1.0);
      if (!change.undone) return NoMemory;
    }
    if (!appliesGradient()) return Ready;
    // Then apply, reading every reference as the undo left it.
    m_readUndone = true;
    for (size_t c = first; c < m_changes.size(); ++c) {
      ChannelChange& change = m_changes[c];
      const CCoefficientDataqv* record = recordFor(change.sensor->getSensorName(), m_order, m_real, m_adaptive);
      if (!record) return Impossible;
      const double* base = change.undone ? change.undone : change.channel->getDataWave();
      change.applied = compute(change, *record, base, -1.0);
      if (!change.applied) return NoMemory;
    }
    return Ready;
  }

  // Writes every prepared change; cannot fail. The number of channels changed.
  size_t commit() {
    for (ChannelChange& c : m_changes) {
      const double* values = c.applied ? c.applied : c.undone;
      if (values)
        std::memcpy(c.channel->getDataWave(), values, static_cast<size_t>(c.samples) * sizeof(double));
      if (appliesGradient()) {
        c.sensor->setGradOrderNo(m_order);
        c.sensor->setRealIdealCoefMode(m_real);
        c.sensor->setAdaptiveBalance(m_adaptive);
      } else {
        // The data hold no synthetic gradient any more.
        c.sensor->setGradOrderNo(0);
        c.sensor->setAdaptiveBalance(false);
      }
    }
    const size_t count = m_changes.size();
    release();
    return count;
  }

 private:
  // Whether the new settings name a gradient (order 0 has one only with adaptive balancing).
  bool appliesGradient() const {
    return m_apply && CCoefficientData::getCoefficientType(m_order, m_real, m_adaptive) != 0;
  }

  void release() {
    for (ChannelChange& c : m_changes) {
      delete[] c.undone;
      delete[] c.applied;
    }
    m_changes.clear();
    m_trial = nullptr;
    m_trialFirst = 0;
  }

  // The record of that sensor and settings; none for settings without a type code.
  const CCoefficientDataqv* recordFor(const CString& name, int order, bool real, bool adaptive) {
    if (CCoefficientData::getCoefficientType(order, real, adaptive) == 0) return nullptr;
    return m_sets.getSensorCoefRecord(name, order, real, adaptive);
  }

  // The data of a reference channel in the state the present step reads.
  const double* stateOf(const CMDChannelqv* channel) const {
    if (m_readUndone) {
      for (size_t c = m_trialFirst; c < m_changes.size(); ++c)
        if (m_changes[c].channel == channel && m_changes[c].undone) return m_changes[c].undone;
    }
    return channel->getDataWave();
  }

  // The coefficients of a record weigh the recorded values of the references against the
  // recorded values of the channel, as the system that wrote them applied them. The samples
  // differ from the recorded values by a sign per channel (and a factor that all channels
  // share), so the weight of a reference is its coefficient times the two signs. References
  // that the trial lacks, or whose data do not line up with the channel's, add nothing.
  void references(const ChannelChange& change, const CCoefficientDataqv& record, ReferenceTable& table) const {
    table.count = 0;
    const double sign = sampleSign(*change.channel);
    const int n = std::clamp(record.m_nCoef, 0, CCoefficientData::kSlotCount);
    for (int k = 0; k < n; ++k) {
      const CString& name = record.m_refName[k];
      if (name.IsEmpty()) continue;
      const CMDChannelqv* reference = m_trial->getChannelPt4Name(name);
      if (!reference || reference->getTotalSample() != change.samples) continue;
      const double* data = stateOf(reference);
      const double w = record.m_coef[k] * sign * sampleSign(*reference);
      if (!data || !std::isfinite(w) || w == 0.0) continue;
      table.weight[table.count] = w;
      table.data[table.count] = data;
      ++table.count;
    }
  }

  static double sumAt(const ReferenceTable& table, INT64 i) {
    double sum = 0.0;
    for (int k = 0; k < table.count; ++k) sum += table.weight[k] * table.data[k][i];
    return sum;
  }

  // A new array of base[i] + sign * (reference sum at i); null when memory runs out.
  double* compute(const ChannelChange& change, const CCoefficientDataqv& record, const double* base, double sign) {
    double* out = new (std::nothrow) double[static_cast<size_t>(change.samples)];
    if (!out) return nullptr;
    ReferenceTable table;
    if (!m_slow) references(change, record, table);
    for (INT64 i = 0; i < change.samples; ++i) {
      // The slow form looks the references up again for every sample.
      if (m_slow) references(change, record, table);
      out[i] = base[i] + sign * sumAt(table, i);
    }
    return out;
  }

  CCoefficientManager& m_sets;
  bool m_slow;
  bool m_apply;
  int m_order;
  bool m_real;
  bool m_adaptive;
  bool m_readUndone = false;
  CMDTrialqv* m_trial = nullptr;
  size_t m_trialFirst = 0;
  std::vector<ChannelChange> m_changes;
};

}  // namespace

CMEGData0SensorInfo::~CMEGData0SensorInfo() = default;

// ---- Sensor look-up and positions ---------------------------------------------------------------

CMDChannelqv* CMEGData0SensorInfo::findChannel4SensorName(CString name, int trial) {
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->findChannel4SensorName(name) : nullptr;
}

int CMEGData0SensorInfo::findSensorGradOrderNo(CString name, int trial) {
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->findSensorGradOrderNo(name) : -1;
}

int CMEGData0SensorInfo::getChannelPos(int trial, int channel, double& x, double& y, double& z) {
  x = y = z = 0.0;
  if (trial < -1 || trial >= m_trials.slots.count()) return 0;
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->getChannelPos(channel, x, y, z) : 0;
}

CMEGSensorqv* CMEGData0SensorInfo::getMEGSensorqv(int channel, int trial) {
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->getMEGTrialSensorqv(channel) : nullptr;
}

int CMEGData0SensorInfo::getSnsDimension(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                         double& zMax, bool measure) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  if (measure && !trial->getMeasureMegCoilADimension()) return 0;
  const CContourMap2DInfoqv& e = trial->megSensorExtent;
  xMin = e.xMin3D;
  xMax = e.xMax3D;
  yMin = e.yMin3D;
  yMax = e.yMax3D;
  zMin = e.zMin3D;
  zMax = e.zMax3D;
  return 1;
}

int CMEGData0SensorInfo::updateCoilADimension(int trial) {
  if (trial != -1) {
    CMDTrialqv* loaded = getMDTrial(trial);
    if (!loaded) return 0;
    loaded->getMeasureMegCoilADimension();
    return 1;
  }
  int measured = 0;
  for (int t = 0; t < m_trials.slots.count(); ++t) {
    if (CMDTrialqv* loaded = getMDTrial(t)) {
      loaded->getMeasureMegCoilADimension();
      ++measured;
    }
  }
  return measured > 0 ? 1 : 0;
}

// ---- Sensor data in the trials ------------------------------------------------------------------

int CMEGData0SensorInfo::setMEGSensorAll(CMEGSensorqv* sensor, int channel, int trial, bool allTrials) {
  return forLoadedTrials(*this, trial, allTrials,
                         [&](CMDTrialqv& t) { return t.setMEGSensorAll(sensor, channel); });
}

int CMEGData0SensorInfo::setMEGSensorName(CString& sensorName, CString& channelName, int channel, int trial,
                                          bool allTrials) {
  return forLoadedTrials(*this, trial, allTrials,
                         [&](CMDTrialqv& t) { return t.setMEGSensorName(sensorName, channelName, channel); });
}

int CMEGData0SensorInfo::setMEGSensorParameter(CMEGSensorqv* sensor, int channel, int trial, bool allTrials) {
  return forLoadedTrials(*this, trial, allTrials,
                         [&](CMDTrialqv& t) { return t.setMEGSensorParameter(sensor, channel); });
}

int CMEGData0SensorInfo::initSensorInfo(int a, int channel, int b, int c, int d, double e, double f, double g,
                                        double h) {
  for (int t = 0; t < m_trials.slots.count(); ++t) {
    CMDTrialqv* loaded = getMDTrial(t);
    CMDChannelqv* ch = loaded ? loaded->getChannel(channel) : nullptr;
    if (ch) ch->initSensorInfo(a, b, c, d, e, f, g, h);
  }
  return 1;
}

int CMEGData0SensorInfo::replaceDataChannlName(CString oldName, CString newName, int channel, bool restore) {
  int total = 0;
  for (int t = 0; t < m_trials.slots.count(); ++t) {
    if (CMDTrialqv* loaded = getMDTrial(t)) {
      const int replaced = loaded->replaceDataChannlName(oldName, newName, channel, restore);
      if (replaced > 0) total += replaced;
    }
  }
  return total;
}

int CMEGData0SensorInfo::removeSpaceInChannelName(bool allTrials) {
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  m_trials.current = std::clamp(m_trials.current, 0, m_trials.slots.count() - 1);
  const int first = allTrials ? 0 : m_trials.current;
  const int last = allTrials ? m_trials.slots.count() - 1 : m_trials.current;
  for (int t = first; t <= last; ++t) {
    CMDTrialqv* trial = m_trials.slots.at(t);
    if (!trial) return 0;
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      if (!channel) continue;
      CString name = channel->getSensorTypeName();
      name.Trim();
      channel->setChannelName(name, false);
    }
  }
  return 1;
}

// ---- Display switches ---------------------------------------------------------------------------

int CMEGData0SensorInfo::setShowSensor2DOverlap(bool overlap) {
  m_display.sensors.overlap2D = overlap ? 1 : 0;
  return 1;
}

bool CMEGData0SensorInfo::getShow4SensorType01(int type) const {
  switch (type) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 300:
    case 302:
    case 303:
    case 600:
      return true;
    default:
      return false;
  }
}

// ---- Gradient order -----------------------------------------------------------------------------

int CMEGData0SensorInfo::changeGradient(bool apply, int order, bool real, bool adaptive, bool slow) {
  if (apply && (order < 0 || order > 3)) return 0;
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  CCoefficientManager& sets = *m_recordInfo.getSensorCoefficientqv();
  const int current = m_trials.current;
  size_t changed = 0;
  bool complete = true;
  try {
    GradientChange change(sets, slow, apply, order, real, adaptive);
    // The trials in memory all at once, so that a failure among them changes none of them.
    std::vector<bool> done(static_cast<size_t>(m_trials.slots.count()), false);
    for (int t = 0; t < m_trials.slots.count(); ++t) {
      CMDTrialqv* trial = m_trials.slots.at(t);
      if (!trial) continue;
      if (change.prepare(*trial) != GradientChange::Ready) return 0;
      done[static_cast<size_t>(t)] = true;
    }
    changed += change.commit();
    // Then each trial that lives in its file; opening it writes the one changed before back to
    // its file. A trial that cannot be opened or changed ends the pass: the trials changed
    // before it keep the new settings, which their sensors report.
    for (int t = 0; t < m_trials.slots.count() && complete; ++t) {
      if (done[static_cast<size_t>(t)]) continue;
      openTrial(t);  // a trial without channels stays loaded although the open reports 0
      CMDTrialqv* trial = getMDTrial(t);
      if (!trial || change.prepare(*trial) != GradientChange::Ready) {
        complete = false;
        break;
      }
      changed += change.commit();
    }
  } catch (const std::bad_alloc&) {
    complete = false;
  }
  if (current >= 0 && current < m_trials.slots.count() && m_trials.current != current) openTrial(current);
  // Success means every trial now holds the new settings, and there was something to change.
  return complete && changed > 0 ? 1 : 0;
}

int CMEGData0SensorInfo::setGradient2Non() { return changeGradient(false, 0, false, false, false); }

int CMEGData0SensorInfo::setGradient2NonSlow() { return changeGradient(false, 0, false, false, true); }

int CMEGData0SensorInfo::setGradientNoiseReduction(int order, bool real, bool adaptive) {
  return changeGradient(true, order, real, adaptive, false);
}

int CMEGData0SensorInfo::setGradientNoiseReductionSlow(int order, bool real, bool adaptive) {
  return changeGradient(true, order, real, adaptive, true);
}
