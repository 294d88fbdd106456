#pragma once

// The program's exit status, which scripts test: a refused change and a mistyped command both mean "nothing
// was done", while a missing or silent mouse is something the user fixes outside the program.
enum class ExitCode : int {
    Done = 0,
    Refused = 1,
    NoDevice = 2,
    DeviceFailed = 3,
    ReplayMismatch = 4,
};
