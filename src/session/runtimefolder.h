#pragma once

#include <QString>

// The folder for the user's short-lived coordination files: the single-instance lock and socket, the
// devices' locks. It must belong to the user alone, since another user's file there could stand in for ours.
namespace RuntimeFolder {

QString path();

} // namespace RuntimeFolder
