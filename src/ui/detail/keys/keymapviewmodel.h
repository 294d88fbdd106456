#pragma once

#include "keys/translate.h"
#include "session/editlanding.h"
#include "session/rules/buttonassignment.h"
#include "session/rules/buttondefaults.h"
#include "ui/detail/keys/buttonlabelmodel.h"
#include "ui/detail/keys/keysettingsviewmodel.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DeviceSession;
class LanguageSelection;
class ToastModel;

// The key assignment tab's mouse picture: a label per button, the selected button, restoring one button or
// all of them to the factory functions, and the one assignment procedure that clicks in the settings panel,
// drops on a label and macros share. Every write waits for the mouse: what it did not take is undone and
// told; without a mouse an assignment is kept in the session and the current profile.
class KeyMapViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the detail screen's view model")
    Q_PROPERTY(ButtonLabelModel* labels READ labels CONSTANT)
    Q_PROPERTY(KeySettingsViewModel* settings READ settings CONSTANT)
    Q_PROPERTY(bool hasKeys READ hasKeys NOTIFY keysChanged)
    Q_PROPERTY(bool allAtDefault READ allAtDefault NOTIFY keysChanged)
    Q_PROPERTY(bool alternativeLayout READ alternativeLayout NOTIFY keysChanged)
    Q_PROPERTY(int selected READ selected NOTIFY selectedChanged)

public:
    // toasts: where the screen's toasts show (none without).
    KeyMapViewModel(DeviceSession& session, ToastModel* toasts, QObject* parent = nullptr);

    // Names follow the language: a later change renames every label that is not a macro's.
    void followLanguage(LanguageSelection& language);

    ButtonLabelModel* labels() const { return m_labels; }
    KeySettingsViewModel* settings() const { return m_settings; }
    bool hasKeys() const;
    bool allAtDefault() const;
    bool alternativeLayout() const { return layout() == KeyPanelLayout::Alternative; }
    // The button whose settings panel is open; -1 while none is.
    int selected() const { return m_selected; }

    // A click on a label; a button without a label cannot be chosen.
    Q_INVOKABLE void select(int index);
    // Closes the settings panel.
    Q_INVOKABLE void deselect() { setSelected(-1); }
    // An entry dropped on a label: its JSON payload. A payload from another program is ignored.
    Q_INVOKABLE void drop(int index, const QString& payload);
    // The restore pop-over of a label whose button does not do its factory function.
    Q_INVOKABLE void restoreDefault(int index);
    // "Reset to default", once confirmed.
    Q_INVOKABLE void resetAll();

    // The procedure behind every assignment: the left button is refused with a toast, anything else is
    // written and confirmed by the assignment's toast. False when refused.
    bool assign(int index, const ButtonAssignment& assignment);

signals:
    void keysChanged();
    void selectedChanged();

private:
    KeyPanelLayout layout() const;
    void setSelected(int index);
    void showLabels();
    QCoro::Task<void> write(QList<MouseKey> keys, QString confirmation);
    QCoro::Task<void> restore(int index);
    QCoro::Task<void> restoreAll();
    // Tells an edit kept nowhere: not reached, or its profile (named) deleted meanwhile.
    void tellNotKept(EditLanding landing, const QString& profileName);
    void inform(const QString& text);

    DeviceSession& m_session;
    ToastModel* m_toasts;
    ButtonLabelModel* m_labels;
    // Before the settings panel, which asks for it while it is made.
    int m_selected = -1;
    KeySettingsViewModel* m_settings;
    Translate m_translate;
};
