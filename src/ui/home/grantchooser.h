#pragma once

#include "hid/hiddevicechooser.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class HidDevice;

// The grant chooser as the screens show it: while a grant request waits, the dialog lists the offered
// interfaces (name, vendor and product id, whether this user may open it) and the user's answer or
// cancellation completes the request. Only the add-device button ever opens it.
class GrantChooser : public QObject, public HidDeviceChooser {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one chooser serves the program")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY openChanged)

public:
    explicit GrantChooser(QObject* parent = nullptr);
    // A request still waiting ends as cancelled.
    ~GrantChooser() override;

    bool isOpen() const { return m_answer != nullptr; }
    // Each: {name, vendorId, productId, accessible}, and for a device that is not accessible, where told,
    // hintKey and mendKey (catalogue keys), hintValues (their placeholders) and command (empty for a step
    // that is not one).
    QVariantList candidates() const;

    QCoro::Task<QList<HidDevice*>> choose(QList<Candidate> candidates) override;

    // The chosen rows of candidates; rows the user may not open are left out. Variants, because that is
    // what a script's array of numbers becomes.
    Q_INVOKABLE void accept(const QVariantList& rows);
    Q_INVOKABLE void cancel();
    // Puts the mending command of that row on the clipboard.
    Q_INVOKABLE void copyCommand(int row) const;

signals:
    void openChanged();

private:
    struct Offer {
        QPointer<HidDevice> device;
        bool accessible = true;
        std::optional<AccessProblem> problem = std::nullopt;
    };

    void answer(const QList<HidDevice*>& chosen);

    QList<Offer> m_offers;
    std::function<void(QList<HidDevice*>)> m_answer;
};
