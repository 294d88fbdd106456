#include "hid/linux/hidrawenumerator.h"

HidrawEnumerator::HidrawEnumerator(QObject* parent) : QObject(parent) {}
