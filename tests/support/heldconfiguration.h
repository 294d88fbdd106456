#pragma once

#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QList>

class VirtualMouse;

// The configuration the virtual mouse holds on board, read as the program reads it.
MouseConfig heldConfiguration(VirtualMouse& mouse);
// The buttons it holds, likewise.
QList<MouseKey> heldButtons(VirtualMouse& mouse);
// What the buttons do, without their names: what a mouse holds of them.
QList<ButtonFunction> functionsOf(const QList<MouseKey>& keys);
