#pragma once

// A mass on a damped spring released at rest at 0 and pulled towards 1: the exact solution of
// m·x'' + c·x' + k·(x − 1) = 0 with x(0) = 0 and x'(0) = 0, in seconds.
struct DampedSpring {
    double stiffness = 100;
    double damping = 10;
    double mass = 1;

    double position(double seconds) const;
};
