// "Moment Mode" and "Voxel Acum Mode" chosen in a scan window's Setup menu: each opens the
// settings of the pipeline's own moment-direction processor or voxel store, and what is chosen
// there reaches that object.
#pragma once

#include "afxui/UserInput.h"
#include "source/cai_engines/source_scan_basic_process/DlgMomImgSettings.h"
#include "source/cai_engines/source_scan_basic_process/DlgVoxelMakeStore.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace scantest {

// The two commands (the ids of the volumetric Setup menu unless given) chosen on the menu bar of
// a shown scan window whose pipeline is p.
template <class Pipeline>
void expectMomentAndVoxelStoreSettings(CWnd& dialog, Pipeline& p, UINT momentMode = 32779, UINT voxelAcumMode = 32780) {
  ASSERT_EQ(p.momentDir.getDlgMomImg(), nullptr);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dialog, momentMode)) << "Moment Mode";
  CDlgMomImgSettings* moments = p.momentDir.getDlgMomImg();
  ASSERT_NE(moments, nullptr);
  EXPECT_TRUE(moments->IsWindowVisible());
  testsupport::chooseItem(*moments, CDlgMomImgSettings::IDC_MOM_TYPE, CSrcMomentDirPrcs::kRawMoment);
  EXPECT_EQ(p.momentDir.m_nMomImgType, CSrcMomentDirPrcs::kRawMoment);
  testsupport::clickButton(*moments, IDOK);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dialog, momentMode));
  EXPECT_EQ(p.momentDir.getDlgMomImg(), moments) << "made once, shown again";
  EXPECT_TRUE(moments->IsWindowVisible());

  ASSERT_EQ(p.voxelStore.getDlgSet(), nullptr);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dialog, voxelAcumMode)) << "Voxel Acum Mode";
  CDlgVoxelMakeStore* store = p.voxelStore.getDlgSet();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->IsWindowVisible());
  EXPECT_EQ(testsupport::itemsOf(*store, CDlgVoxelMakeStore::IDC_ACUM_TYPE).size(), 2u);
  testsupport::chooseItem(*store, CDlgVoxelMakeStore::IDC_ACUM_TYPE, 1);  // "Acum Abs"
  testsupport::clickButton(*store, IDOK);
  EXPECT_FALSE(store->IsWindowVisible());
  EXPECT_EQ(p.voxelStore.m_nAcumType, 1);
  EXPECT_EQ(p.voxelStore.m_strAcumInfo, CString("Best Crl Gof Gov; Acum absolute Grl Gof Gov 02 \n"));
  EXPECT_EQ(p.voxelStore.m_pfnStorBestAcm, &CVoxelProduceStoreqv::srcImgStorBestAcmAbs);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dialog, voxelAcumMode));
  EXPECT_EQ(p.voxelStore.getDlgSet(), store);
  EXPECT_TRUE(store->IsWindowVisible());
}

}  // namespace scantest
