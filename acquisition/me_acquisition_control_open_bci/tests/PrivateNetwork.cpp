/*
 * Runs a test body in a forked child that has moved into its own network namespace, and brings the
 * body's answer back as text through a pipe. The fork is needed because unshare() changes the
 * calling process for good, and the test process must keep its network. The child checks its
 * interfaces and prepares lo before it runs the body. A gtest failure raised in the child never
 * reaches the parent, so the body has to report through its returned string.
 */
#include "PrivateNetwork.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace privnet {
namespace {

bool onlyLoopback() {
  struct if_nameindex* names = if_nameindex();
  if (names == nullptr) return false;
  bool only = true;
  // The list ends with an entry of index 0. A list that cannot be read counts as "not only
  // loop-back", so the body is not run on a guess.
  for (struct if_nameindex* n = names; n->if_index != 0; ++n)
    if (std::strcmp(n->if_name, "lo") != 0) only = false;
  if_freenameindex(names);
  return only;
}

// Brings lo up with MULTICAST and routes 224.0.0.0/4 to it; "" or what failed.
std::string prepareLoopback() {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return "socket: " + std::string(std::strerror(errno));
  std::string error;
  ifreq ifr{};
  std::strcpy(ifr.ifr_name, "lo");
  // The flags are read first so that those already set are kept. Later steps run only while error
  // is empty, so the first failure is the one reported.
  if (::ioctl(s, SIOCGIFFLAGS, &ifr) != 0) error = "SIOCGIFFLAGS: " + std::string(std::strerror(errno));
  ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP | IFF_MULTICAST);
  if (error.empty() && ::ioctl(s, SIOCSIFFLAGS, &ifr) != 0) error = "SIOCSIFFLAGS: " + std::string(std::strerror(errno));
  rtentry route{};
  auto* dst = reinterpret_cast<sockaddr_in*>(&route.rt_dst);
  auto* mask = reinterpret_cast<sockaddr_in*>(&route.rt_genmask);
  dst->sin_family = mask->sin_family = AF_INET;
  dst->sin_addr.s_addr = htonl(0xE0000000u);
  mask->sin_addr.s_addr = htonl(0xF0000000u);
  route.rt_flags = RTF_UP;
  char dev[] = "lo";
  route.rt_dev = dev;
  if (error.empty() && ::ioctl(s, SIOCADDRT, &route) != 0) error = "SIOCADDRT: " + std::string(std::strerror(errno));
  ::close(s);
  return error;
}

}  // namespace

std::string inPrivateNetwork(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::close(fds[0]);
    std::string result;
    // Without the right to make a network namespace, a process may still get one together with a
    // new user namespace.
    if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
      result = "skip: no network namespace (" + std::string(std::strerror(errno)) +
               "); this machine's lo has no multicast and a multicast send could leave the host";
    else if (!onlyLoopback())
      result = "refused: the namespace has other interfaces than lo";
    else if (std::string e = prepareLoopback(); !e.empty())
      result = "skip: lo cannot carry multicast in the namespace (" + e + ")";
    else
      result = body();
    (void)!::write(fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buf[256];
  // Reads to the end of the pipe before waiting for the child, since a long answer could fill the
  // pipe and block the child's write. The end is seen only because the parent closed its own write
  // end above.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child ended abnormally";
  return result;
}

void expectInPrivateNetwork(const std::function<std::string()>& body) {
  const std::string result = inPrivateNetwork(body);
  // The skip leaves this function only and the calling test goes on after it, so this should be
  // the test's last step. "refused: ..." is not a skip and fails.
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

}  // namespace privnet
