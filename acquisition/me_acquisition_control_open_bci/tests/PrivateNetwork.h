// For the multicast tests: a network namespace of the test's own, holding nothing but its
// loopback (up, with multicast and the multicast range routed to it), so that no datagram can
// leave this computer. Where no namespace can be made the test skips.
#pragma once

#include <functional>
#include <string>

namespace privnet {

// Runs `body` in a forked child inside such a namespace. "" when the body passed,
// "skip: <reason>" when no namespace could be made, else what the body or the child reported.
// The child refuses to run the body when the namespace shows any interface but lo.
std::string inPrivateNetwork(const std::function<std::string()>& body);

// The same as a test step: skips on "skip: ...", fails on any other non-empty answer.
void expectInPrivateNetwork(const std::function<std::string()>& body);

}  // namespace privnet
