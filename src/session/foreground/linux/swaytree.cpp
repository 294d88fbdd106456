#include "session/foreground/linux/swaytree.h"

#include <QJsonArray>

std::optional<ForegroundProgram> SwayTree::window(const QJsonObject& node) {
    // Only views carry a shell; containers that hold them do not.
    const QString shell = node.value(QLatin1String("shell")).toString();
    if (shell.isEmpty())
        return std::nullopt;
    ForegroundProgram program;
    program.pid = qMax(qint64(0), node.value(QLatin1String("pid")).toInteger());
    if (shell == QLatin1String("xwayland")) {
        const QJsonObject properties = node.value(QLatin1String("window_properties")).toObject();
        program.windowClass = properties.value(QLatin1String("class")).toString();
        program.windowInstance = properties.value(QLatin1String("instance")).toString();
    } else {
        // A Wayland window has one name for what X splits in two; a link by either part must find it.
        program.windowClass = node.value(QLatin1String("app_id")).toString();
        program.windowInstance = program.windowClass;
    }
    program.title = node.value(QLatin1String("name")).toString();
    return program;
}

SwayTree::SwayTree(const QJsonObject& root) {
    walk(root);
}

void SwayTree::walk(const QJsonObject& node) {
    if (std::optional<ForegroundProgram> program = window(node)) {
        if (node.value(QLatin1String("focused")).toBool())
            m_focused = program;
        m_windows.append(std::move(*program));
    }
    // The depth is bounded by the JSON reader's own nesting limit.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
            walk(child.toObject());
    }
}
