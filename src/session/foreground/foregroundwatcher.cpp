#include "session/foreground/foregroundwatcher.h"

ForegroundWatcher::ForegroundWatcher(QObject* parent) : QObject(parent) {}

ForegroundWatcher::~ForegroundWatcher() = default;
