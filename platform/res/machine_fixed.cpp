// The machine of the libraries a program that is no ELF file itself (the browser's) reads:
// the one its build ran on, which made them (TESSEL_LIBRARY_MACHINE, cmake/TesselWeb.cmake).
#include "platform/res/module.h"

namespace res {

uint16_t NativeMachine() {
  return TESSEL_LIBRARY_MACHINE;
}

}  // namespace res
