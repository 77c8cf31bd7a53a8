// The sensor layer of the dataset chain: sensor look-ups, gradient order and 2D sensor switches.
#pragma once

#include "core/sensors/magnetic/MegBalInfo.h"
#include "dataset/megdata/MEGData.h"

#include <vector>

class CCoefficientDataqv;
class CMDChannelqv;
class CMEGSensorqv;

// Sensors of the trials, synthetic-gradient order and the 2D sensor display switches. The
// look-ups and setters use the trials loaded in their slots and never open one; the
// gradient-order change reaches every trial.
class CMEGData0SensorInfo : public CMEGData {
 public:
  CMEGData0SensorInfo() = default;
  ~CMEGData0SensorInfo() override;

  // ---- Sensor look-up and positions (trial -1 the current one) ----

  // The trial's channel whose sensor carries that name; null for an empty slot or bad index.
  CMDChannelqv* findChannel4SensorName(CString name, int trial);
  // That sensor's gradient order; -1 for an empty slot, a bad index or no such sensor.
  int findSensorGradOrderNo(CString name, int trial);
  // The channel's MEG sensor; null for a bad index or an empty slot.
  CMEGSensorqv* getMEGSensorqv(int channel, int trial);
  // Opens the current trial and gives the six extent values of its MEG coils (x, y, z minimum
  // and maximum pairs); with `measure` they are measured again first, 0 when that fails.
  int getSnsDimension(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax,
                      bool measure);
  // Measures the coil extents again in one loaded trial, or with -1 in every loaded trial;
  // 0 when no trial was measured.
  int updateCoilADimension(int trial);

  // ---- Sensor data in the trials: one trial (-1 the current) or, with allTrials, every loaded
  // trial. The one-trial form returns the trial's result; the every-trial form returns 0. A
  // trial index below -1 or not below the number of trials returns 0. ----

  int setMEGSensorAll(CMEGSensorqv* sensor, int channel, int trial, bool allTrials);
  // The first name goes to the channel's sensor information, the second is the channel's name.
  int setMEGSensorName(CString& sensorName, CString& channelName, int channel, int trial, bool allTrials);
  int setMEGSensorParameter(CMEGSensorqv* sensor, int channel, int trial, bool allTrials);
  // Passed to every loaded trial; the sum of the replacements made (a trial that refuses the
  // channel index adds nothing).
  int replaceDataChannlName(CString oldName, CString newName, int channel, bool restore);
  // Trims leading and trailing white space from the channel names of the current trial, or of
  // every trial; the current index is first clamped into the trials. 0 without slots or when
  // a slot met is empty.
  int removeSpaceInChannelName(bool allTrials);

  // ---- 2D sensor display switches ----

  int getShowMEGSensor() const { return m_display.sensors.showSensors; }
  int getShowMEGSensorActive() const { return m_display.sensors.showActiveSensors; }
  int getShowSensor2DOverlap() const { return m_display.sensors.overlap2D; }
  int setShowSensor2DOverlap(bool overlap);
  int getSensorSize2D() const { return m_display.sensors.size2D; }
  // True for the channel types whose sensors the 2D sensor display shows.
  bool getShow4SensorType01(int type) const;

  // ---- Synthetic-gradient order ----

  // Synthetic gradiometer of every trial, those in memory and those that live in their files
  // (each is opened in turn; the trial current before stays current). The new gradient goes to
  // every channel with a MEG sensor that has a record for the new settings (a measurement
  // channel must have one; references with records of their own, such as the reference
  // gradiometers of CTF systems, get theirs too), and the present one is taken out of every
  // channel whose sensor's settings a record describes, so that no change adds a gradient twice.
  // Both read the references without their own gradients, as the records apply to the recorded
  // values; a reference's weight is its record's coefficient with the signs that the channel's
  // and the reference's samples carry.
  //
  // The trials in memory are worked out into copies first and written only when every channel
  // of them can reach the new settings, so a failure among them changes nothing. The trials
  // in files follow one by one; one that cannot be opened or changed ends the pass with 0, the
  // trials changed before it keeping the new settings that their sensors report. Result 1 only
  // when every trial holds the new settings and some channel was there to change.
  //
  // Takes the gradient that the sensors' settings describe out of the data; the undone sensors
  // then report order 0 without adaptive balancing, so that no later change adds it back twice.
  // 0, nothing changed, when a measurement channel holds a gradient that no record describes or
  // gradients that depend on each other cannot be solved for.
  int setGradient2Non();
  int setGradient2NonSlow();
  // Brings the channels to gradient order 0 to 3 (other orders: 0, nothing changed). 0 with
  // nothing changed when a channel's present gradient cannot be taken out or, for settings
  // that name a gradient, a measurement channel has no record for them.
  int setGradientNoiseReduction(int order, bool real, bool adaptive);
  int setGradientNoiseReductionSlow(int order, bool real, bool adaptive);
  // The references whose values the channel's samples hold through its sensor's present
  // gradient settings, as a forward model must model them: the channel's value (a sample times
  // its unit factor) is its recorded value less the sum over these of value x the reference's
  // value without its own gradient. index is the reference's channel in the trial (-1 the
  // current trial). Their number; 0 (empty) for a channel without a MEG sensor, at order 0 or
  // without a record for its settings.
  int getChnlGradientRefs(CMDTrialqv* trial, int channel, std::vector<MEG_BalInfo>& out);

 protected:
  // The channel's position in a loaded trial (-1 the current); 0 for a bad index or empty slot.
  int getChannelPos(int trial, int channel, double& x, double& y, double& z);
  // Passes (a, b, c, d, e, f, g, h) to the channel's sensor information in every loaded trial.
  int initSensorInfo(int a, int channel, int b, int c, int d, double e, double f, double g, double h);

 private:
  // Undo, then (with `apply`) apply (order, real, adaptive); `slow` works the weights out again
  // for every sample.
  int changeGradient(bool apply, int order, bool real, bool adaptive, bool slow);
};
