// The per-voxel and per-row steps of the spectral-magnitude channel-by-channel scan: the data
// selection of one voxel (its picked sensors, or its picked sensor pairs, from the trial's spectra
// of one analysis window), the moments and computed values of one time row at every frequency,
// and the voxel's image values of that row, summed over the frequencies.
//
// The pipeline is one such object over its own settings; a scan engine adds workers over the
// same pipeline, one a thread, each with its own rows and matchers, so that voxels run at once.
//
// The measured values of a row are taken from the spectra when the row is solved, not held for
// the whole window: a window's nine time x frequency x pair blocks would take gigabytes.
#pragma once

#include "afx/String.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcPairLf.h"

#include <cstdint>
#include <vector>

class CMDTrialqv;
class CMEGSpctmMagCxCSrcPrcsqv;

class CSpctmMagCxCRowSteps {
 public:
  // Steps over the settings, picks and spectra of scan. Messages go to owner (the pipeline's own
  // steps); a worker without one keeps its last message in lastRowMessage.
  explicit CSpctmMagCxCRowSteps(const CMEGSpctmMagCxCSrcPrcsqv& scan, CMEGSpctmMagCxCSrcPrcsqv* owner = nullptr);
  CSpctmMagCxCRowSteps(const CSpctmMagCxCRowSteps&) = delete;
  CSpctmMagCxCRowSteps& operator=(const CSpctmMagCxCRowSteps&) = delete;

  // The voxel's data of window 0 or 1 by scan mode: the picked sensors (amplitude), slot 0's
  // pairs (CxC), or both with every slot whose operator code is 0 to 9 (mixed, all slots checked
  // first); their fits from the voxel's lead field. 0 for a voxel outside the picks ("The source
  // ID is out of range which has been initialized!"), a voxel not in use, a trial without
  // channels or samples ("The forward and inverse data must have the same number of
  // channels!"), another window, no spectra computed for this trial and window, a picked
  // sensor's channel without them ("Select trail spectral data error!"), or a fit that cannot be
  // made (a covariance window longer than the rows).
  int selectTrlData2AmpCxc(CMDTrialqv* trial, int window, int64_t voxel);
  // The moments and computed values of row `row` of the selection at every frequency, for every
  // selected part: the amplitude part, then each slot. The data type chooses the part of the
  // spectra: real, imaginary, magnitude (fitted through both parts) or both parts together; a
  // covariance or correlation slot solves only rows that start a whole window on the window
  // step. 0 for a row outside the selection, another data type or a row not solved.
  int _08bGetMom_LfPickSnsBcm(int window, int64_t voxel, int64_t row);
  // The row's image values added into values, for every frequency: in amplitude mode the beam
  // match's measures (the moment's field at every forward sensor, the sensors of largest field
  // and their spectra at the row, matched by the amplitude matcher's pair type) into the first
  // `count` positions, count kept, answer 1; in CxC mode the CxC matcher's measures of slot 0's
  // pairs (on its key pairs when its key-sensor switch is on), count set to the number reported
  // at the last frequency (at most the incoming count), which is the answer; mixed mode both,
  // summed measure by measure, with the CxC count. 0 when the row was not solved by
  // _08bGetMom_LfPickSnsBcm or a match fails; values are then left as they were.
  int64_t _08cBmeaCmp2SI(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count, double* values);

  // The fits of the voxel's parts for the scan mode, made as a selection makes them; 0 when one
  // cannot be made (a voxel whose lead field determines nothing).
  int prepareVoxelFits(int64_t voxel);
  // No selection and no row solved.
  void clearRows();
  // The real and imaginary moment (C values each) or the covariance (xx, yy, zz, xy, xz, yz) of
  // part (0 amplitude, 1 to 3 slots) at frequency f of the last row solved; null outside it.
  const double* rowMoment(int part, int64_t f, bool imaginary) const;
  const double* rowCovariance(int part, int64_t f) const;

  CString lastRowMessage;

 protected:
  int selectTrlData2Mtx01Amp(CMDTrialqv* trial, int window, int64_t voxel);
  int selectTrlData2Mtx02Cxc(CMDTrialqv* trial, int window, int64_t voxel);
  int selectTrlData2Mtx03MixAmpCxc(CMDTrialqv* trial, int window, int64_t voxel);
  int _08bGetMom_LfPickSnsBcm01Amp(int window, int64_t voxel, int64_t row);
  int _08bGetMom_LfPickSnsBcm02Cxc(int window, int64_t voxel, int64_t row);
  int _08bGetMom_LfPickSnsBcm03Mix(int window, int64_t voxel, int64_t row);
  int64_t _08cBmeaCmp2SI01Amp(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count, double* values);
  int64_t _08cBmeaCmp2SI02Cxc(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count, double* values);
  int64_t _08cBmeaCmp2SI03Mix(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count, double* values);

 private:
  // One part of a voxel's data: the amplitude picks (part 0) or a slot's pairs (parts 1 to 3),
  // their fit and the values of the row being solved (F x n, frequency-major).
  struct Part {
    bool selected = false;
    std::vector<CCxcPair> picks;
    int64_t n = 0;
    bool linear = false, quadratic = false;
    int quadKind = -1;  // the kind of the quadratic pairs (one kind a slot)
    CCxcVoxelFit fit;
    std::vector<double> yr, yi, hr, hi;  // measured and computed, real and imaginary parts
    std::vector<double> mr, mi, cov;     // F x C moments, F x 6 covariances
  };
  void showMessage(const CString& text);
  // The voxel's lead field (S x C, normalised as the scan asks) as sensor records.
  int voxelLeadField(int64_t voxel);
  // The picks of part p for the voxel into m_part[p]; 0 when it has none.
  int takePicks(int p, int64_t voxel);
  int preparePart(int p);
  // Checks and binds of a selection: the picks of the parts in `parts` (bit p: part p) checked
  // first, then trial, window and spectra.
  int selectParts(CMDTrialqv* trial, int window, int64_t voxel, unsigned parts);
  int solvePart(int p, int64_t row);
  int solveRows(int window, int64_t voxel, int64_t row, unsigned parts);
  // The row's values of whatever the incoming count allows.
  bool rowReady(int64_t voxel, int window, int64_t row, int64_t count, const double* values) const;
  // The CxC matcher's measures of part p at frequency f into out (kResults values); reported:
  // in, the room; out, the measures that fit it. false when the match fails.
  bool slotMeasures(int p, int64_t f, double* out, int64_t& reported);
  // The beam match's measures of the amplitude part at frequency f into out (kResults values),
  // with the work count carried from frequency to frequency; false when a step fails.
  bool beamMeasures(int64_t f, int64_t& work, double* out);
  // The measure rows of every frequency: the beam match's into m_ampRows (1, 0 on a failure),
  // slot 0's into m_cxcRows with the numbers reported (the last one; -1 on a failure).
  int beamRows(int64_t count);
  int64_t slotRows(int64_t count);
  // The value of quadratic pair (a, b) at row j and frequency f: the product of the data type's
  // part (the cross-spectral density's real part for magnitudes), or its covariance over the
  // covariance window.
  double quadraticValue(int kind, int32_t a, int32_t b, int64_t j, int64_t f) const;

  const CMEGSpctmMagCxCSrcPrcsqv& m_scan;
  CMEGSpctmMagCxCSrcPrcsqv* m_owner;
  Part m_part[4];
  CFISrcSnsLf m_lf;
  std::vector<double> m_lfFlat;  // S x C
  CSrcSnsAmpMatchqv m_ampMatch, m_cxcMatch;
  CSrcSnsBcmCvCPickMatchqv m_beam;
  std::vector<double> m_beamMeasured, m_beamComputed, m_fieldRe, m_beamMag;
  std::vector<double> m_beamPairX, m_beamPairY;  // the pair values of the beam match
  std::vector<double> m_ampRows, m_cxcRows;  // F x kResults measure rows
  std::vector<int64_t> m_cxcReported;
  int64_t m_voxel = -1, m_row = -1, m_T = 0, m_F = 0, m_C = 0;
  int m_window = -1;
};
