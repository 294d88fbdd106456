#pragma once

#include "protocol/mouseconfig.h"

class VirtualMouse;

// The configuration the virtual mouse holds on board, read as the program reads it.
MouseConfig heldConfiguration(VirtualMouse& mouse);
