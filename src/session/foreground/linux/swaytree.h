#pragma once

#include "session/foreground/foregroundprogram.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The windows in what sway's IPC tells: the nodes of a GET_TREE reply, the container of a window event.
// Only what the node says is filled in (pid, class, instance, title); the process's names come from /proc.
// A node's members may be missing or of another type: that reads as empty, never as an error.
class SwayTree {
public:
    // The program of a node that is a window; none for an output, a workspace or a split.
    static std::optional<ForegroundProgram> window(const QJsonObject& node);

    explicit SwayTree(const QJsonObject& root);

    // Tiled, floating and scratchpad windows, in the order of the tree.
    const QList<ForegroundProgram>& windows() const { return m_windows; }
    // None while the focus is on an empty workspace.
    const std::optional<ForegroundProgram>& focused() const { return m_focused; }

private:
    void walk(const QJsonObject& node);

    QList<ForegroundProgram> m_windows;
    std::optional<ForegroundProgram> m_focused;
};
