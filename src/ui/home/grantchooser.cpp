#include "ui/home/grantchooser.h"

#include "hid/completion.h"
#include "hid/hiddevice.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QVariantMap>

GrantChooser::GrantChooser(QObject* parent) : QObject(parent) {}

GrantChooser::~GrantChooser() {
    answer({});
}

QVariantList GrantChooser::candidates() const {
    QVariantList list;
    for (const Offer& offer : m_offers) {
        QVariantMap item;
        item.insert(QStringLiteral("name"), offer.device ? offer.device->productName() : QString());
        item.insert(QStringLiteral("vendorId"), offer.device ? offer.device->vendorId() : -1);
        item.insert(QStringLiteral("productId"), offer.device ? offer.device->productId() : -1);
        item.insert(QStringLiteral("accessible"), offer.accessible && offer.device);
        if (offer.problem) {
            QVariantMap values;
            for (auto it = offer.problem->values.begin(); it != offer.problem->values.end(); ++it)
                values.insert(it.key(), it.value());
            item.insert(QStringLiteral("hintKey"), offer.problem->textKey());
            item.insert(QStringLiteral("mendKey"), offer.problem->mendKey());
            item.insert(QStringLiteral("hintValues"), values);
            item.insert(QStringLiteral("command"), offer.problem->command);
        }
        list << item;
    }
    return list;
}

QCoro::Task<QList<HidDevice*>> GrantChooser::choose(QList<Candidate> candidates) {
    // A second request while the dialog is up replaces the first, which ends as cancelled.
    answer({});
    for (const Candidate& candidate : std::as_const(candidates))
        m_offers.append({candidate.device, candidate.accessible, candidate.problem});
    const Completion<QList<HidDevice*>> done;
    m_answer = [done](QList<HidDevice*> chosen) { done.complete(std::move(chosen)); };
    emit openChanged();
    QList<HidDevice*> chosen = co_await done;
    co_return chosen;
}

void GrantChooser::accept(const QVariantList& rows) {
    QList<HidDevice*> chosen;
    for (const QVariant& entry : rows) {
        bool isNumber = false;
        const int row = entry.toInt(&isNumber);
        if (isNumber && row >= 0 && row < m_offers.size() && m_offers.at(row).accessible &&
            m_offers.at(row).device)
            chosen << m_offers.at(row).device.data();
    }
    answer(chosen);
}

void GrantChooser::copyCommand(int row) const {
    if (row < 0 || row >= m_offers.size() || !m_offers.at(row).problem)
        return;
    QGuiApplication::clipboard()->setText(m_offers.at(row).problem->command);
}

void GrantChooser::cancel() {
    answer({});
}

void GrantChooser::answer(const QList<HidDevice*>& chosen) {
    if (!m_answer)
        return;
    const auto reply = std::exchange(m_answer, nullptr);
    m_offers.clear();
    emit openChanged();
    reply(chosen);
}
