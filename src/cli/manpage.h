#pragma once

#include <QString>

// The manual pages of krv512qx-ctl and of the configurator, made of the very texts their --help prints,
// so that a page and its help cannot disagree.
class ManPage {
public:
    // version: the project's, which the page's footer names.
    static QString controller(const QString& version);
    static QString configurator(const QString& version);
};
