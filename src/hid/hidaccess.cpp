#include "hid/hidaccess.h"

HidAccess::HidAccess(QObject* parent) : QObject(parent) {}
