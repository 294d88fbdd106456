#pragma once

#include "keys/buttonfunction.h"
#include "protocol/mousekey.h"

#include <QList>
#include <QString>

// The key assignment screen's two layouts differ in which buttons have a factory function to return to.
enum class KeyPanelLayout { Standard, Alternative };

KeyPanelLayout keyPanelLayoutFor(const QString& deviceName);

// Whether the button already does what it did from the factory, so that restoring it would change nothing.
// Only the codes the factory function sets are compared.
bool isButtonAtDefault(KeyPanelLayout layout, int index, const ButtonFunction& function);
bool allButtonsAtDefault(KeyPanelLayout layout, const QList<MouseKey>& keys);
