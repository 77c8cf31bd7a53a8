// The time-frequency facade: the analysers and their modeless settings dialogs (wavelet, Gabor,
// their cross-channel twins, Fourier and Hilbert), the source-scan preset and the kernels for
// source scans.
#pragma once

#include "afx/Types.h"
#include "analysis/time_frequency/MEGFourierTransform.h"
#include "analysis/time_frequency/MEGHilbertTransform.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"

class CArrayMEDataSetqv;
class CDlgCWTsettings;
class CDlgCwtCxcSettings;
class CDlgFourierTransform;
class CDlgGaborCxcSettings;
class CDlgGaborSettings;
class CDlgHilbertTransform;
class CMEGDataqv;
class CTimFreqCrossChnl;
class CTimFreqTrialFilter;
class CWnd;

class CMEGTimeFreqAnalyzFace {
 public:
  CMEGTimeFreqAnalyzFace();
  // The dialogs go first (a run under way is stopped and completed), then the analysers.
  ~CMEGTimeFreqAnalyzFace();
  // The analysers own their transforms and the dialogs their windows: a facade is not copied.
  CMEGTimeFreqAnalyzFace(const CMEGTimeFreqAnalyzFace&) = delete;
  CMEGTimeFreqAnalyzFace& operator=(const CMEGTimeFreqAnalyzFace&) = delete;

  // The kernels of the wavelet (Gabor) analyser's transform: their number (one a frequency),
  // length and tables, and the transform's border; null when there are none.
  CCwtData01CMorletqv* getCWTKernels(INT64& kernels, INT64& kernelLen, double**& re, double**& im, INT64& border);
  CGaborTransform* getGBTKernels(INT64& kernels, INT64& kernelLen, double**& re, double**& im, INT64& border);

  CMEGTimFreqAnalyzCWTqv cwtAnalyz;
  CDlgCWTsettings* dlgCwt = nullptr;
  int firstShowCwt = 1;
  CMEGTimFreqAnalyzGaborqv gbtAnalyz;
  CDlgGaborSettings* dlgGbt = nullptr;
  int firstShowGbt = 1;
  CMEGTimFreqAnalyzCWTqv cwtAnalyzCCD;
  CDlgCwtCxcSettings* dlgCwtCCD = nullptr;
  int firstShowCwtCCD = 1;
  CMEGTimFreqAnalyzGaborqv gbtAnalyzCCD;
  CDlgGaborCxcSettings* dlgGbtCCD = nullptr;
  int firstShowGbtCCD = 1;
  CMEGFourierTransformqv ftAnalyz;
  CDlgFourierTransform* dlgFt = nullptr;
  int firstShowFt = 1;
  CMEGHilbertTransformqv htAnalyz;
  CDlgHilbertTransform* dlgHt = nullptr;
  int firstShowHt = 1;
};

class CMEGTimeFreqAnalyzFace2MEG : public CMEGTimeFreqAnalyzFace {
 public:
  int cwtSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter, CTimFreqCrossChnl* ccd,
                  CWnd* viewer);
  int gaborSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter, CTimFreqCrossChnl* ccd,
                    CWnd* viewer);
  int cwtSettings4CCD(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter, CTimFreqCrossChnl* ccd,
                      CWnd* viewer);
  int gaborSettings4CCD(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter,
                        CTimFreqCrossChnl* ccd, CWnd* viewer);
  int ftSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter, CWnd* viewer);
  int htSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CTimFreqTrialFilter* filter, CWnd* viewer);
  // Presets the wavelet and Gabor dialogs for a source scan; the number of dialogs changed. A
  // dialog whose run is under way is left alone.
  int setParam4SrcScn(int computeCxC, int channelType);
};

class CMEGTimeFreqAnalyzFace4EEG : public CMEGTimeFreqAnalyzFace2MEG {
 public:
  // The channel type of the wavelet and Gabor dialogs; the number changed, 0 for a wrong type.
  int setTimeFreqChnlType(int channelType);
};

class CMEGTimeFreqAnalyzFaceqv : public CMEGTimeFreqAnalyzFace4EEG {};
