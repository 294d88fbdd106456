/*
 * Evaluates the spring's closed-form position, with the formula chosen by the damping ratio zeta.
 */
#include "ui/controls/dampedspring.h"

#include <cmath>

double DampedSpring::position(double t) const {
    const double w0 = std::sqrt(stiffness / mass);
    // Stiffness 400, damping 30 and mass 1 give w0 = 20 and zeta = 30 / 40 = 0.75, a spring that
    // overshoots 1 before settling.
    const double zeta = damping / (2 * std::sqrt(stiffness * mass));
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double b = zeta * w0 / wd;
        return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + b * std::sin(wd * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    // Overdamped: two real decay rates.
    const double root = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + root;
    const double r2 = -zeta * w0 - root;
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}
