// The trial's sensor layer: name look-ups, positions, array extents and sensor objects.
#include "dataset/trial/MDTrial0SensorInfo.h"

#include <algorithm>
#include <cmath>

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorExtent.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegGrdBsc.h"
#include "dataset/channel/MDChannelqv.h"

// Answers questions about the trial's sensors by channel name or index, and fills the channels'
// sensor objects. The name look-ups share findSensorChannel, which returns at the first full match
// (2) and otherwise falls back on the earliest partial one (1), so array order decides between
// equals. The position readers zero their outputs before resolving the index. Both array extents
// are measured by measureBox into m_sensorLayout, from where the centre-and-extent methods read
// them back. Copying a sensor record into a channel first goes through setGeomType, because the
// class of the channel's sensor object depends on its geometry kind.
int CMDTrial0SensorInfo::findSensorChannel(const CString& name, bool megOnly) const {
  if (!m_channels.exist()) return -1;
  int contained = -1;
  for (int i = 0; i < m_channels.count(); ++i) {
    const CMDChannelqv* channel = m_channels.at(i);
    if (!channel || (megOnly && !channel->getMEGSensorqv())) continue;
    const int match = channel->matchSensorName(name);
    if (match == 2) return i;
    if (match == 1 && contained < 0) contained = i;
  }
  return contained;
}

CMDChannelqv* CMDTrial0SensorInfo::findChannel4SensorName(CString name) const {
  const int i = findSensorChannel(name, false);
  return i >= 0 ? m_channels.at(i) : nullptr;
}

int CMDTrial0SensorInfo::getChannelID4Name(CString name) const { return findSensorChannel(name, false); }

int CMDTrial0SensorInfo::findSensorGradOrderNo(CString name) const {
  const int i = findSensorChannel(name, true);
  // megOnly has already skipped channels without a MEG sensor, so the pointer needs no null test;
  // getReferenceSensorGain relies on the same rule.
  return i >= 0 ? m_channels.at(i)->getMEGSensorqv()->getGradOrderNo() : -1;
}

double CMDTrial0SensorInfo::getReferenceSensorGain(CString name) const {
  const int i = findSensorChannel(name, true);
  return i >= 0 ? m_channels.at(i)->getMEGSensorqv()->sensorGain() : 0.0;
}

int CMDTrial0SensorInfo::isEEGChannel(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel && channel->isEEGChannel() ? 1 : 0;
}

int CMDTrial0SensorInfo::isMEGChannel(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel && channel->isMEGChannel() ? 1 : 0;
}

CMEGSensorqv* CMDTrial0SensorInfo::getMEGTrialSensorqv(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel ? channel->getMEGSensorqv() : nullptr;
}

// A result of 1 says only that the channel exists: without a MEG sensor, as for an electrode
// channel, the position stays 0, 0, 0.
int CMDTrial0SensorInfo::getChannelPos(int index, double& x, double& y, double& z) const {
  x = y = z = 0.0;
  const CMDChannelqv* channel = channelAt(index);
  if (!channel) return 0;
  if (const CMEGSensorqv* sensor = channel->getMEGSensorqv()) sensor->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  return 1;
}

// Unlike getChannelPos, this returns 1 only when a position was really read, from the MEG sensor
// or from the electrode.
int CMDTrial0SensorInfo::getChannelPsnDir(double& x, double& y, double& z, double& dx, double& dy, double& dz,
                                          int index) const {
  x = y = z = dx = dy = dz = 0.0;
  const CMDChannelqv* channel = channelAt(index);
  if (!channel) return 0;
  if (channel->isMEGChannel()) {
    if (const CMEGSensorqv* sensor = channel->getMEGSensorqv()) {
      sensor->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
      sensor->getSnsNmlDir(CMEGSensor::hwNone, 0, dx, dy, dz);
      return 1;
    }
  }
  if (channel->isEEGChannel()) {
    if (const CEEGelectrodeqv* electrode = channel->getEegElectrode(0)) {
      // An electrode yields a position only, so dx, dy and dz keep the zeros set at the start.
      electrode->getElectrodePositionD(x, y, z);
      return 1;
    }
  }
  return 0;
}

template <class Position>
int CMDTrial0SensorInfo::measureBox(CContourMap2DInfoqv& extent, Position position) const {
  // With fewer than two channels of any kind the extent is not written and keeps its earlier
  // values.
  if (!m_channels.exist() || m_channels.count() < 2) return 0;
  SensorBox3D box;
  for (int i = 0; i < m_channels.count(); ++i) {
    const CMDChannelqv* channel = m_channels.at(i);
    double p[3];
    // p is uninitialised until position accepts the channel, so the box may read it only after a
    // true result.
    if (channel && position(*channel, p[0], p[1], p[2])) box.add(p);
  }
  return box.storeInto(extent);
}

int CMDTrial0SensorInfo::getMeasureMegCoilADimension() {
  return measureBox(m_sensorLayout.megExtent, [](const CMDChannelqv& channel, double& x, double& y, double& z) {
    const CMEGSensorqv* sensor = channel.isMEGMeasureChannel() ? channel.getMEGSensorqv() : nullptr;
    if (!sensor) return false;
    sensor->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
    return true;
  });
}

int CMDTrial0SensorInfo::getMeasureEegElctDimension() {
  return measureBox(m_sensorLayout.eegExtent, [](const CMDChannelqv& channel, double& x, double& y, double& z) {
    const CEEGelectrodeqv* electrode = channel.isEEGMeasureChannel() ? channel.getEegElectrode(1) : nullptr;
    if (!electrode) return false;
    electrode->getElectrodePositionD(x, y, z);
    return true;
  });
}

int CMDTrial0SensorInfo::getMeasureMegSnsrCntDmn(double& cx, double& cy, double& cz, double& ex, double& ey,
                                                 double& ez) {
  // The count is dropped: the method returns 1 whatever was measured, and with fewer than two
  // channels the centre and extent come from what megExtent already held.
  getMeasureMegCoilADimension();
  centreAndExtent3D(m_sensorLayout.megExtent, cx, cy, cz, ex, ey, ez);
  return 1;
}

int CMDTrial0SensorInfo::getMeasureEegElctCntDmn(double& cx, double& cy, double& cz, double& ex, double& ey,
                                                 double& ez) {
  getMeasureEegElctDimension();
  centreAndExtent3D(m_sensorLayout.eegExtent, cx, cy, cz, ex, ey, ez);
  // The six outputs are filled before this question, so the caller has them even when 0 is
  // returned.
  if (!eegArraySizeAccepted(ex, ey, ez, true)) return 0;
  return 1;
}

int CMDTrial0SensorInfo::setMEGSensorAll(const CMEGSensorqv* sensor, int index) {
  CMDChannelqv* channel = channelAt(index);
  // The channel must already count as MEG, since its own channelType is not assigned here;
  // setMEGSensorParameter takes the type from the record instead.
  if (!sensor || !channel || !channel->isMEGChannel()) return 0;
  // An object of another kind is replaced by a new MEG sensor, so the copy lands in the right
  // class; the geometry kind follows the object.
  if (!channel->setGeomType(CMDChannel::geomMEGSensor)) return 0;
  CMEGSensorqv* own = channel->getMEGSensorqv();
  if (!own) return 0;
  *own = *sensor;
  return 1;
}

namespace {

// What turns the samples of a channel whose sensor record came with gains (raw counts; MEG
// channels carry the sign of their proper gain already) into its unit: femtotesla for MEG
// channels, microvolts for EEG and the other voltage channels (ADC and DAC), the recording's
// own unit, unnamed, otherwise. The factor stays unset when the gains give none.
void keepSensorGain(CMDChannelqv& channel, const CMEGSensorqv& sensor) {
  const CMegGrdBsc* model = sensor.getBscSns();
  if (!model) return;
  // As unsigned, a negative code becomes a huge number and falls outside every range below, so -1
  // gets the unnamed unit.
  const unsigned code = static_cast<unsigned>(sensor.channelType);
  const bool meg = code >= 10 && code <= 200;
  const bool volts = (code >= 300 && code <= 354) || (code >= 400 && code <= 402);
  // For example, properGain -2 with gainFactor2 0.5 gives a gain of 1 and a factor of 1e15 on a
  // MEG channel, but -1 and -1e6 on an EEG channel.
  const double gain = (meg ? std::fabs(model->properGain) : model->properGain) * model->gainFactor2;
  const double resolution = (meg ? 1e15 : volts ? 1e6 : 1.0) / gain;
  channel.setUnit(resolution, meg ? "femtotesla" : volts ? "microvolt" : "");
}

}  // namespace

int CMDTrial0SensorInfo::setMEGSensorParameter(const CMEGSensorqv* sensor, int index) {
  CMDChannelqv* channel = channelAt(index);
  if (!sensor || !channel) return 0;
  const int code = sensor->channelType;
  // Type and unit are stored before the sensor object is prepared, so a later return of 0 leaves
  // both already changed.
  channel->channelType = code;
  // Every kind keeps its gains, also those whose sensor object has no place for them.
  keepSensorGain(*channel, *sensor);
  const unsigned u = static_cast<unsigned>(code);
  if (u >= 10 && u <= 200) {
    if (!channel->setGeomType(CMDChannel::geomMEGSensor)) return 0;
    CMEGSensorqv* own = channel->getMEGSensorqv();
    *own = *sensor;
    // Must follow the copy, so that it works on the coils just received in the channel's own
    // sensor; the caller's record stays untouched. setMEGSensorAll copies without this step.
    own->setCoilsHead2work();
  } else if (u >= 300 && u <= 354) {
    if (!channel->setGeomType(CMDChannel::geomEEGElectrode)) return 0;
    // The cast holds only because setGeomType has just succeeded for the electrode kind; the
    // miscellaneous branch depends on the same order.
    auto* electrode = static_cast<CEEGelectrodeqv*>(channel->sensorObject);
    std::copy(sensor->snsPosP4, sensor->snsPosP4 + 4, electrode->position);
    std::copy(sensor->snsOriP4, sensor->snsOriP4 + 4, electrode->direction);
  } else if (u >= 600 && u <= 904) {
    // Codes 600 to 904 take nothing from the record beyond the type and gains stored above.
    if (!channel->setGeomType(CMDChannel::geomStimTrig)) return 0;
  } else {
    // All remaining codes land here, negative ones included, and keep only the raw name. Code 401,
    // for instance, was given microvolts above and still becomes a miscellaneous sensor.
    if (!channel->setGeomType(CMDChannel::geomMisceSensor)) return 0;
    static_cast<CMisceSnsrqv*>(channel->sensorObject)->sensorName = sensor->rawName;
  }
  return 1;
}

int CMDTrial0SensorInfo::setMEGSensorName(CString& recordedName, CString& name, int index) {
  CMDChannelqv* channel = channelAt(index);
  if (!channel) return 0;
  channel->setChannelName(recordedName, true);
  channel->setChannelName(name, false);
  return 1;
}

int CMDTrial0SensorInfo::replaceDataChannlName(CString from, CString to, int index, bool restore) {
  CMDChannelqv* channel = channelAtStrict(index);
  // The -1 keeps a refused index apart from 0, which means that nothing was replaced.
  return channel ? channel->replaceDataChannlName(from, to, restore) : -1;
}

int CMDTrial0SensorInfo::setEegElectrodePosStd(int quiet, int cap) {
  if (!m_channels.exist()) return 0;
  int placed = 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    // A missing channel or electrode ends the run with 0, though electrodes placed before it keep
    // their new positions.
    if (!channel) return 0;
    if (!channel->isEEGChannel()) continue;
    CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
    if (!electrode) return 0;
    // The name is taken from the channel only once; later runs look up the electrode's own name,
    // even if the channel has been renamed since.
    if (!electrode->nameFromChannel) {
      electrode->electrodeName = channel->getSensorTypeName();
      electrode->nameFromChannel = 1;
    }
    const int found = cap ? electrode->findPosEasyCap74() : electrode->findPosMe();
    // findAll is tried only after the chosen table has failed, so a hit in that table takes
    // precedence.
    if (found < 0 && electrode->findAll() != 1) {
      if (!quiet) {
        CString text;
        text.Format("Find standard position for %s error", electrode->electrodeName);
        AfxMessageBox(text, MB_OK);
      }
      // An unknown name does not stop the run: the electrode is left out of the count, and its
      // channel type and positionSet stay as they were. With 32 EEG channels and 2 unknown names
      // the result is 30.
      continue;
    }
    // The look-up left the table entry's channel type code in electrodeType.
    channel->channelType = electrode->electrodeType;
    electrode->positionSet = 1;
    ++placed;
  }
  return placed;
}
