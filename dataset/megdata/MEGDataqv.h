// CMEGDataqv: the complete dataset class, with the selection points that all datasets share.
#pragma once

#include "core/geometry/Sphere.h"
#include "dataset/megdata/MEGData9FileRecord.h"

class CDlgEegChannelManager;
class CDlgEegElectrodeSetup;
class CDlgMEGChannelManager;
class CDlgMEGSensorSetup;
class CDlgReSamplingMEGData;
class CDlgSeegProbeManager;
class CDlgSetupROIDewar;
class CDlgTrialManager;
class CPtrArray;
class CWnd;

class CMEGDataqv : public CMEGData9FileRecord {
 public:
  CMEGDataqv() = default;
  // Deletes the dataset's dialogs before the lower layers go.
  ~CMEGDataqv() override;

  // Copies the record information, the trigger and recorded-trigger markers, the head
  // localisation and both EEG fiducial sets of other; when both datasets have their first trial
  // loaded, this first trial also takes the other's trial information. 0 for a null other.
  int copyMegInfo(const CMEGDataqv* other);
  // Gives sensor i of the array (CMEGSensorqv*) to channel i of every trial that can be opened;
  // a null entry is reported and skipped. 1.
  int setRecordGeom2Trials(CPtrArray* sensors);

  // The dataset's modeless dialogs: each is made on first use and kept, then given this dataset
  // and, when one is given, the parent (a null parent keeps the one given before), shown and
  // filled from the dataset; the region-of-interest dialog repaints the parent after its
  // changes. 1, or 0 with "There is no data!" for a dataset without trials (or when the dialog
  // cannot be made). `notify`, when given, is kept by the MEG and the EEG channel manager, which
  // call it with a chosen channel. The last argument of both managers is not used.
  int showMEGChannelManagers(CWnd* parent, int (*notify)(int, int), int);
  int showMEGSensorSetupDlg(CWnd* parent);
  int showEEGChannelManagers(CWnd* parent, int (*notify)(int, int), int);
  int showEEGSensorSetupDlg(CWnd* parent);
  int showDlgSetupROIDewar(CWnd* parent);
  int showDlgResampleData(CWnd* parent);
  int showDlgTrialManager(CWnd* parent);
  // A trial other than -1 is opened and made current first.
  int showDlgSeegProbeManager(CWnd* parent, int trial);
  // The probe manager as above, then the setup of its selected probe.
  int showDlgSeegProbeSetup(CWnd* parent, int trial);

  // The selection points shared by every dataset of the process. All return 1.
  static int getMsiSelect3DPtrs(double*& x, double*& y, double*& z);
  static int getMsiSelect3DPts2Me(double& x, double& y, double& z);
  static int setMsiSelect3DPts2Me(double x, double y, double z);
  static int getSeegProbContact2Me(double& x, double& y, double& z);
  static int setSeegProbContact2Me(double x, double y, double z);

  // The 3D point selected in the source-imaging views.
  static double m_dMsiSelectX;
  static double m_dMsiSelectY;
  static double m_dMsiSelectZ;
  // The selected SEEG probe contact.
  static double m_dSelectSeegProbeContactX;
  static double m_dSelectSeegProbeContactY;
  static double m_dSelectSeegProbeContactZ;
  static int m_nSelectSeegProbeID;
  static int m_nSelectSeegProbeContactID;

  // The last move of the sensors in the head frame (centre: translation or angles, fourth value:
  // 1 once written); written by the co-registration moves when they start from the raw sensors.
  CSphereqv translationRecord;
  CSphereqv rotationRecord;

  // The dataset's dialogs; owned, null until first shown.
  CDlgMEGChannelManager* m_pDlgMEGChannelManager = nullptr;
  CDlgMEGSensorSetup* m_pDlgMEGSensorSetup = nullptr;
  CDlgEegChannelManager* m_pDlgEegChannelManager = nullptr;
  CDlgEegElectrodeSetup* m_pDlgEegElectrodeSetup = nullptr;
  CDlgSetupROIDewar* m_pDlgSetupROIDewar = nullptr;
  CDlgReSamplingMEGData* m_pDlgReSampling = nullptr;
  CDlgTrialManager* m_pDlgTrialManager = nullptr;
  CDlgSeegProbeManager* m_pDlgSeegProbeManager = nullptr;

 private:
  // The dialog in slot, made and created hidden on first use; null when it cannot be made.
  template <class Dialog>
  Dialog* dialogOf(Dialog*& slot);
  // 0 with "There is no data!" without trials.
  bool hasTrialsForDialog();
};
