#include "app/mainwindow.h"

#include <QEvent>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

MainWindow::MainWindow(QQmlApplicationEngine& engine, bool closeHides, QObject* parent)
    : QObject(parent), m_engine(engine), m_closeHides(closeHides) {}

QString MainWindow::load() {
    QStringList errors;
    const auto connection = connect(&m_engine, &QQmlApplicationEngine::warnings, this,
                                    [&errors](const QList<QQmlError>& warnings) {
                                        for (const QQmlError& warning : warnings)
                                            errors << warning.toString();
                                    });
    m_engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Krv512qx/Main.qml")));
    disconnect(connection);

    for (QObject* root : m_engine.rootObjects()) {
        auto* window = qobject_cast<QQuickWindow*>(root);
        if (window && window->objectName() == Label)
            m_window = window;
    }
    if (!m_window)
        return errors.isEmpty() ? QStringLiteral("the window \"main\" could not be created")
                                : errors.join(u'\n');
    m_window->installEventFilter(this);
    return {};
}

void MainWindow::bringToFront(const QString& activationToken) {
    if (!m_window)
        return;
    const bool minimised = m_window->windowStates().testFlag(Qt::WindowMinimized);
    if (!m_window->isVisible()) {
        if (minimised)
            m_window->setVisible(true);
        else
            m_window->show();
    }
    if (minimised || m_window->isActive())
        return;
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    m_window->raise();
    m_window->requestActivate();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close && m_closeHides) {
        event->ignore();
        m_window->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
