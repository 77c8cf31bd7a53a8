#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim08Operation.h"

int CFaceBoardShim08Operation::prepare_session() { return 0; }
bool CFaceBoardShim08Operation::is_prepared() { return false; }
int CFaceBoardShim08Operation::start_stream() { return 0; }
int CFaceBoardShim08Operation::stop_stream() { return 0; }
int CFaceBoardShim08Operation::release_session() { return 0; }
CMeBoardqvWifiOBqv* CFaceBoardShim08Operation::sessionBoard() { return nullptr; }
