#pragma once

// How the mouse is reached. The screens show a mouse whose connection has not been read yet as one behind
// the receiver.
enum class ConnectionKind {
    NotRead,
    Cable,
    Receiver,
};
