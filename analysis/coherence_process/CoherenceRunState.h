// How the operators of the current computing thread store their values: added to what the
// series hold (a sum over trials), or written over them (a result made afresh for this class,
// which every operator fills completely, so it need not be cleared first).
#pragma once

namespace cohprocess {

void setWriteFresh(bool fresh);
bool writeFresh();

}  // namespace cohprocess
