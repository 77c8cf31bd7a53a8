// The Setup and Option menu commands the volumetric front ends share, over any scan pipeline
// that has the sub-objects a command opens (a command whose object the pipeline lacks does
// nothing). store() writes the dialog's settings into the pipeline before the commands that
// need them. The frame refuses every menu command while a scan runs.
#pragma once

#include "afx/MessageBox.h"
#include "afxui/Menu.h"

#include <cstdint>
#include <functional>

class CWnd;

namespace vlscan {

enum : UINT {
  kCmdForwardSettings = 1192,
  kCmdInverseSettings = 1194,
  kCmdSourceMatch = 32781,
  kCmdMomentMode = 32779,
  kCmdVoxelAcumMode = 32780,
  kCmdMatrixOperation = 1189,
  kCmdSvdOperation = 1191,
  kCmdCovarianceOperation = 1190,
  kCmdSourceModeling = 1193,
  kCmdAnatomicalScan = 32782,
  kCmdSetAnatomicalData = 32783,
  kCmdFileExit = 1188,
};

// Whether the anatomical-scan switch of the pipeline's forward data is on.
template <class Pipeline>
bool anatomicalScanOn(Pipeline* p) {
  if constexpr (requires { p->fwdData->anatomicalScan; })
    return p != nullptr && p->fwdData != nullptr && p->fwdData->anatomicalScan != 0;
  return false;
}

// The check mark of "Anatomical Based Scan (MRI CT...)".
template <class Pipeline>
void updateSetupMenu(CMenu* menu, Pipeline* p) {
  if (menu != nullptr)
    menu->CheckMenuItem(kCmdAnatomicalScan, MF_BYCOMMAND | (anatomicalScanOn(p) ? MF_CHECKED : MF_UNCHECKED));
}

// Runs a Setup or Option menu command; false for an id that is not one of them.
template <class Pipeline>
bool runSetupCommand(UINT id, Pipeline* p, CWnd* dialog, const std::function<int()>& store) {
  switch (id) {
    case kCmdForwardSettings:
      if constexpr (requires { p->showDlgForwardSettings(); })
        if (p != nullptr) {
          store();
          p->showDlgForwardSettings();
        }
      return true;
    case kCmdInverseSettings:
      if constexpr (requires { p->showDlgInverseSettings(); })
        if (p != nullptr) {
          store();
          p->showDlgInverseSettings();
        }
      return true;
    case kCmdSourceMatch:
      if (p == nullptr) {
        AfxMessageBox(CString("Please setup the basic source scan class first!"), MB_OK);
        return true;
      }
      if constexpr (requires(int64_t n) { p->timInvData; p->getSnsLfd4SA(n, n, n); p->ampMatch.setupPatternMatch(n, n, dialog); }) {
        if (p->timInvData == nullptr) {
          AfxMessageBox(CString("Please initialize the inverse data first!"), MB_OK);
          return true;
        }
        int64_t fwd = 0, inv = 0, lf = 0;
        p->getSnsLfd4SA(fwd, inv, lf);
        inv = p->timInvData->getNumSns();
        p->ampMatch.setupPatternMatch(inv, fwd > 0 ? fwd : inv, dialog);
      }
      return true;
    case kCmdMomentMode:
      if constexpr (requires { p->momDirPrcs.showDlgMomImgSetting(); }) {
        if (p != nullptr) p->momDirPrcs.showDlgMomImgSetting();
      } else if constexpr (requires { p->momentDir.showDlgMomImgSetting(); }) {
        // The amplitude channel-by-channel pipelines name their processor momentDir.
        if (p != nullptr) p->momentDir.showDlgMomImgSetting();
      }
      return true;
    case kCmdVoxelAcumMode:
      if constexpr (requires { p->voxelStore.showDlgSetVoxelMakeStor(); })
        if (p != nullptr) p->voxelStore.showDlgSetVoxelMakeStor();
      return true;
    case kCmdMatrixOperation:
      if constexpr (requires { p->matrixWork.setupMatrix(); })
        if (p != nullptr) p->matrixWork.setupMatrix();
      return true;
    case kCmdSvdOperation:
      if constexpr (requires { p->svdFace.setupSVD(); })
        if (p != nullptr) p->svdFace.setupSVD();
      return true;
    case kCmdCovarianceOperation:
      if constexpr (requires { p->covariance.setupCovarianceCmpt(); })
        if (p != nullptr) p->covariance.setupCovarianceCmpt();
      return true;
    case kCmdSourceModeling:
      if constexpr (requires { p->cbfshowDlgSrcModeling(); })
        if (p != nullptr) {
          store();
          p->cbfshowDlgSrcModeling();
        }
      return true;
    case kCmdAnatomicalScan:
      if constexpr (requires { p->fwdData->anatomicalScan; })
        if (p != nullptr && p->fwdData != nullptr) p->fwdData->anatomicalScan = p->fwdData->anatomicalScan ? 0 : 1;
      return true;
    case kCmdSetAnatomicalData:
      if constexpr (requires { p->setAnaData4SrcLfd(); })
        if (p != nullptr) p->setAnaData4SrcLfd();
      return true;
    case kCmdFileExit:
      return true;  // no action is bound to it
    default:
      return false;
  }
}

}  // namespace vlscan
