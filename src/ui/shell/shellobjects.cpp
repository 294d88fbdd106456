#include "ui/shell/shellobjects.h"

ShellObjects::ShellObjects(const Objects& objects, QQmlEngine& engine)
    : QObject(&engine), m_objects(objects) {}

void ShellObjects::attach(QQmlEngine& engine, const Objects& objects) {
    delete engine.findChild<ShellObjects*>(QString(), Qt::FindDirectChildrenOnly);
    new ShellObjects(objects, engine);
}

ShellObjects::Objects ShellObjects::of(const QQmlEngine* engine) {
    const auto* attached =
        engine ? engine->findChild<ShellObjects*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return attached ? attached->m_objects : Objects{};
}
