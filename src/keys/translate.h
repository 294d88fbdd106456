#pragma once

#include <QString>

#include <functional>

// Looks a text key up in the current language. Taken as a function so that the key tables stay below the
// language layer: the caller binds it to its LanguageSelection.
using Translate = std::function<QString(const QString& key)>;
