// Serial-port test fixtures (bodies follow).
#include "comm/testing/FakeLine.h"
#include "comm/testing/PtyPeer.h"

namespace comm::testing {
TempSettings::TempSettings() {}
TempSettings::~TempSettings() {}
PtyPeer::PtyPeer(int n) : m_comNumber(n) {}
PtyPeer::~PtyPeer() {}
std::u16string PtyPeer::comName() const { return {}; }
bool PtyPeer::send(const void*, size_t) { return false; }
std::string PtyPeer::receive(size_t, int) { return {}; }
struct PtyRelay::Impl {};
PtyRelay::PtyRelay(int, int) {}
PtyRelay::~PtyRelay() {}
bool PtyRelay::ok() const { return false; }
std::u16string PtyRelay::comNameA() const { return {}; }
std::u16string PtyRelay::comNameB() const { return {}; }
uint64_t PtyRelay::carried() const { return 0; }
struct FakeLineState::Impl {};
FakeLineState::FakeLineState() {}
FakeLineState::~FakeLineState() {}
void FakeLineState::peerSend(const std::string&) {}
std::string FakeLineState::peerTake() { return {}; }
void FakeLineState::setInputs(int) {}
int FakeLineState::outputs() const { return 0; }
bool FakeLineState::breakOn() const { return false; }
void FakeLineState::injectBreak() {}
void FakeLineState::injectFrameError() {}
void FakeLineState::injectParityError() {}
void FakeLineState::injectOverrun() {}
LineSettings FakeLineState::settings() const { return {}; }
void FakeLineState::refuseBaudAbove(DWORD) {}
void FakeLineState::holdOutput(bool) {}
int FakeLineState::setModemCalls() const { return 0; }
bool FakeLineState::opened() const { return false; }
FakeLineInstall::FakeLineInstall(const std::string&, std::shared_ptr<FakeLineState>) {}
FakeLineInstall::~FakeLineInstall() {}
}  // namespace comm::testing
