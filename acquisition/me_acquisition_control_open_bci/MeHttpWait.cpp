// waitSocketUntil: poll() in slices the clock allows, so that a virtual clock's time ends it.
#include "MeHttpWait.h"

#include "afx/Clock.h"

#include <cerrno>
#include <poll.h>

bool waitSocketUntil(SOCKET s, short events, uint64_t deadlineUs) {
  afx::Clock& clock = afx::clock();
  for (;;) {
    pollfd p{s, events, 0};
    const int64_t budgetUs = clock.pollBudgetUs(deadlineUs);
    const int ms = clock.nowUs() >= deadlineUs ? 0 : budgetUs < 0 ? -1 : static_cast<int>((budgetUs + 999) / 1000);
    const int r = ::poll(&p, 1, ms);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
    if (clock.nowUs() >= deadlineUs) return false;
  }
}
