// The dialog openers of the complete class: each dialog is made once into its slot, shown again
// on later calls and destroyed with the port.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"

#include <map>

namespace {

struct HookLog {
  std::vector<std::pair<MegSerialPortDialog, int>> shows;
  std::vector<CDialog*> destroyed;
  std::vector<CDialog*> refreshed;
};

}  // namespace

TEST(PortDialogs, OpenersReuseTheirSlotAndTheDestructorDestroysThem) {
  comm::testing::TempSettings settings;
  HookLog log;
  std::map<MegSerialPortDialog, CDialog*> made;
  int next = 1;
  MegSerialPortDialogHooks hooks;
  hooks.show = [&](CMegSerialPortqv&, MegSerialPortDialog which, CDialog* existing, CWnd*, int flag) -> CDialog* {
    log.shows.emplace_back(which, flag);
    if (which == MegSerialPortDialog::setupModal) return flag ? reinterpret_cast<CDialog*>(1) : nullptr;
    if (existing) return existing;
    return made[which] = reinterpret_cast<CDialog*>(static_cast<uintptr_t>(0x1000 * next++));
  };
  hooks.destroy = [&](CDialog* d) { log.destroyed.push_back(d); };
  hooks.refresh = [&](CDialog* d) { log.refreshed.push_back(d); };
  const MegSerialPortDialogHooks old = setMegSerialPortDialogHooks(hooks);
  {
    CMegSerialPortqv port;
    CDialog* dcb = port.showDlgDcb(nullptr, nullptr, 0);
    ASSERT_NE(dcb, nullptr);
    EXPECT_EQ(port.showDlgDcb(nullptr, nullptr, 0), dcb);  // the same window, shown again
    CDialog* status = port.showDlgModemState(nullptr, nullptr, 0);
    EXPECT_NE(status, dcb);
    EXPECT_EQ(port.updateComInfo(), 1);
    EXPECT_EQ(port.showDlgComW(nullptr, nullptr, 1), made[MegSerialPortDialog::setup]);
    EXPECT_EQ(port.showDlgComModal(nullptr, nullptr, 1), 1);
    EXPECT_EQ(port.showDlgComModal(nullptr, nullptr, 0), 0);
    ASSERT_EQ(log.refreshed.size(), 1u);
    EXPECT_EQ(log.refreshed[0], status);
    ASSERT_EQ(log.shows.size(), 6u);
    EXPECT_EQ(log.shows[4], std::make_pair(MegSerialPortDialog::setupModal, 1));
  }
  EXPECT_EQ(log.destroyed.size(), 3u);  // DCB, status and set-up dialogs
  // Without hooks the openers do nothing.
  setMegSerialPortDialogHooks({});
  CMegSerialPortqv port;
  EXPECT_EQ(port.showDlgTimeBuf(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(port.showDlgComModal(nullptr, nullptr, 0), 0);
  setMegSerialPortDialogHooks(old);
}
