// Dialog and menu templates belong to the library that registers them: with every library of
// the program in one process, a dialog opens its own library's template even where another
// library uses the same id (the handedness questionnaire and the trigger setting dialog are
// both 4000; the multi-wave and multi-frequency viewers both have menu 21003).
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/ResourceModule.h"
#include "core/sensors/electric/DlgTrigMarkSet.h"
#include "display/multi_freq/DlgMultiFreqDataViewer.h"
#include "display/multi_wave/DlgMultiWaveViewer.h"
#include "testsupport/TestSupport.h"
#include "ui/brain_tools/DlgEdinburghHandednessInventory.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// The command ids of a menu, depth first.
void commandsOf(const CMenu* menu, std::vector<UINT>& ids) {
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    if (const CMenu* sub = menu->GetSubMenu(i)) commandsOf(sub, ids);
    else ids.push_back(menu->GetMenuItemID(i));
  }
}

void commandsOf(const std::vector<afxui::MenuItem>& items, std::vector<UINT>& ids) {
  for (const afxui::MenuItem& item : items) {
    if (!item.items.empty()) commandsOf(item.items, ids);
    else ids.push_back(item.id);
  }
}

}  // namespace

TEST(ResourceOwners, DialogsSharingAnIdOpenTheirOwnTemplates) {
  CDlgEdinburghHandednessInventory questionnaire;
  CDlgTrigMarkSet trigger;
  ASSERT_EQ(UINT(CDlgEdinburghHandednessInventory::IDD), UINT(CDlgTrigMarkSet::IDD));
  ASSERT_NE(afxui::moduleOfObject(&questionnaire), afxui::moduleOfObject(&trigger));
  ASSERT_TRUE(questionnaire.Create(CDlgEdinburghHandednessInventory::IDD, nullptr));
  ASSERT_TRUE(trigger.Create(CDlgTrigMarkSet::IDD, nullptr));
  CString title;
  questionnaire.GetWindowText(title);
  EXPECT_EQ(title, CString("Edinburgh Handedness Inventory"));
  trigger.GetWindowText(title);
  EXPECT_EQ(title, CString("Digital Trigger Setting"));
  // Each found its own controls: the questionnaire's calculate button, the trigger's set list.
  EXPECT_NE(questionnaire.GetDlgItem(IDC_EHI_CALCULATE), nullptr);
  EXPECT_EQ(trigger.GetDlgItem(IDC_EHI_CALCULATE), nullptr);
  EXPECT_NE(trigger.GetDlgItem(CDlgTrigMarkSet::IDC_SETS), nullptr);
}

TEST(ResourceOwners, ViewersSharingAMenuIdShowTheirOwnMenus) {
  CDlgMultiWaveViewer waves;
  CDlgMultiFreqDataViewer frequencies;
  ASSERT_TRUE(waves.Create(CDlgMultiWaveViewer::IDD, nullptr));
  ASSERT_TRUE(frequencies.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  for (CDialog* viewer : {static_cast<CDialog*>(&waves), static_cast<CDialog*>(&frequencies)}) {
    const afxui::MenuTemplate* own = afxui::findMenuTemplate(21003, afxui::moduleOfObject(viewer));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(viewer->GetMenu(), nullptr);
    std::vector<UINT> shown, expected;
    commandsOf(viewer->GetMenu(), shown);
    commandsOf(own->items, expected);
    EXPECT_EQ(shown, expected);
  }
  std::vector<UINT> a, b;
  commandsOf(waves.GetMenu(), a);
  commandsOf(frequencies.GetMenu(), b);
  EXPECT_NE(a, b) << "the two viewers' menus are different menus";
}

// Across every library loaded here, an id that several libraries register resolves to each
// library's own template when that library asks.
TEST(ResourceOwners, EveryLibrarysTemplatesResolveForItself) {
  std::map<UINT, std::set<const void*>> modulesOf;
  for (const auto& [module, t] : afxui::registeredDialogTemplates()) {
    EXPECT_EQ(afxui::findDialogTemplate(t->id, module), t) << "dialog " << t->id;
    modulesOf[t->id].insert(module);
  }
  EXPECT_GE(modulesOf[4000].size(), 2u);
}
