// The Setup and Option menu commands the volumetric front ends share, over any scan pipeline
// that has the sub-objects a command opens (a command whose object the pipeline lacks does
// nothing). store() writes the dialog's settings into the pipeline before the commands that
// need them. The frame refuses every menu command while a scan runs.
#pragma once

#include "afx/MessageBox.h"
#include "afxui/Menu.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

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

// What a pipeline offers each command, tested where the command is run. A pipeline whose
// sub-object type is only declared where a dialog runs the menu offers nothing there: each
// dialog states what its commands must reach with static_assert(vlscan::opens<Pipeline>(...)),
// so a missing include cannot turn a command into one that silently does nothing.
template <class P> inline constexpr bool kHasForwardSettings = requires(P* p) { p->showDlgForwardSettings(); };
template <class P> inline constexpr bool kHasInverseSettings = requires(P* p) { p->showDlgInverseSettings(); };
template <class P> inline constexpr bool kHasSourceMatch = requires(P* p, int64_t n, CWnd* w) {
  p->timInvData->getNumSns();
  p->getSnsLfd4SA(n, n, n);
  p->ampMatch.setupPatternMatch(n, n, w);
};
template <class P> inline constexpr bool kHasMomDirPrcs = requires(P* p) { p->momDirPrcs.showDlgMomImgSetting(); };
// The amplitude channel-by-channel pipelines name their moment processor momentDir.
template <class P> inline constexpr bool kHasMomentDir = requires(P* p) { p->momentDir.showDlgMomImgSetting(); };
template <class P> inline constexpr bool kHasVoxelStore = requires(P* p) { p->voxelStore.showDlgSetVoxelMakeStor(); };
template <class P> inline constexpr bool kHasMatrixWork = requires(P* p) { p->matrixWork.setupMatrix(); };
template <class P> inline constexpr bool kHasSvdFace = requires(P* p) { p->svdFace.setupSVD(); };
template <class P> inline constexpr bool kHasCovariance = requires(P* p) { p->covariance.setupCovarianceCmpt(); };
template <class P> inline constexpr bool kHasSourceModeling = requires(P* p) { p->cbfshowDlgSrcModeling(); };
template <class P> inline constexpr bool kHasAnatomicalScan = requires(P* p) { p->fwdData->anatomicalScan; };
template <class P> inline constexpr bool kHasAnatomicalData = requires(P* p) { p->setAnaData4SrcLfd(); };

// Whether every command of ids reaches an object of the pipeline (ids without an object of
// their own, such as "Exit", count as reached).
template <class P>
constexpr bool opens(std::initializer_list<UINT> ids) {
  for (UINT id : ids) {
    const bool reached = id == kCmdForwardSettings     ? kHasForwardSettings<P>
                         : id == kCmdInverseSettings   ? kHasInverseSettings<P>
                         : id == kCmdSourceMatch       ? kHasSourceMatch<P>
                         : id == kCmdMomentMode        ? kHasMomDirPrcs<P> || kHasMomentDir<P>
                         : id == kCmdVoxelAcumMode     ? kHasVoxelStore<P>
                         : id == kCmdMatrixOperation   ? kHasMatrixWork<P>
                         : id == kCmdSvdOperation      ? kHasSvdFace<P>
                         : id == kCmdCovarianceOperation ? kHasCovariance<P>
                         : id == kCmdSourceModeling    ? kHasSourceModeling<P>
                         : id == kCmdAnatomicalScan    ? kHasAnatomicalScan<P>
                         : id == kCmdSetAnatomicalData ? kHasAnatomicalData<P>
                                                       : true;
    if (!reached) return false;
  }
  return true;
}

// Whether the anatomical-scan switch of the pipeline's forward data is on.
template <class Pipeline>
bool anatomicalScanOn(Pipeline* p) {
  if constexpr (kHasAnatomicalScan<Pipeline>)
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
      if constexpr (kHasForwardSettings<Pipeline>)
        if (p != nullptr) {
          store();
          p->showDlgForwardSettings();
        }
      return true;
    case kCmdInverseSettings:
      if constexpr (kHasInverseSettings<Pipeline>)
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
      if constexpr (kHasSourceMatch<Pipeline>) {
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
      if constexpr (kHasMomDirPrcs<Pipeline>) {
        if (p != nullptr) p->momDirPrcs.showDlgMomImgSetting();
      } else if constexpr (kHasMomentDir<Pipeline>) {
        if (p != nullptr) p->momentDir.showDlgMomImgSetting();
      }
      return true;
    case kCmdVoxelAcumMode:
      if constexpr (kHasVoxelStore<Pipeline>)
        if (p != nullptr) p->voxelStore.showDlgSetVoxelMakeStor();
      return true;
    case kCmdMatrixOperation:
      if constexpr (kHasMatrixWork<Pipeline>)
        if (p != nullptr) p->matrixWork.setupMatrix();
      return true;
    case kCmdSvdOperation:
      if constexpr (kHasSvdFace<Pipeline>)
        if (p != nullptr) p->svdFace.setupSVD();
      return true;
    case kCmdCovarianceOperation:
      if constexpr (kHasCovariance<Pipeline>)
        if (p != nullptr) p->covariance.setupCovarianceCmpt();
      return true;
    case kCmdSourceModeling:
      if constexpr (kHasSourceModeling<Pipeline>)
        if (p != nullptr) {
          store();
          p->cbfshowDlgSrcModeling();
        }
      return true;
    case kCmdAnatomicalScan:
      if constexpr (kHasAnatomicalScan<Pipeline>)
        if (p != nullptr && p->fwdData != nullptr) p->fwdData->anatomicalScan = p->fwdData->anatomicalScan ? 0 : 1;
      return true;
    case kCmdSetAnatomicalData:
      if constexpr (kHasAnatomicalData<Pipeline>)
        if (p != nullptr) p->setAnaData4SrcLfd();
      return true;
    case kCmdFileExit:
      return true;  // no action is bound to it
    default:
      return false;
  }
}

}  // namespace vlscan
