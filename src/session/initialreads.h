#pragma once

// Which of a connection's initial reads the mouse answered. The screens carry on with defaults either way;
// the command line tells a silent mouse from one that answered.
struct InitialReads {
    bool version = false;
    bool battery = false;
    bool buttons = false;
    bool configuration = false;

    bool any() const { return version || battery || buttons || configuration; }
    friend bool operator==(const InitialReads&, const InitialReads&) = default;
};
