#include "app/application.h"
#include "app/demo/democontrols.h"
#include "apprig.h"
#include "dpirecord.h"
#include "heldconfiguration.h"
#include "i18n/languageselection.h"
#include "protocol/configurationblock.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "sim/simulatedhidaccess.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/dpi/dpitabviewmodel.h"
#include "ui/shell/toastmodel.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QList<int> FactoryValues{800, 1200, 1600, 3200, 6400, 12000};

} // namespace

// The DPI tab as the user meets it: the program's window on the demo's bus, driven by clicks, drags and
// keys, checked against what the virtual mouse holds and what the profile keeps.
class DpiTabTest : public QObject {
    Q_OBJECT

private slots:
    void editsReachTheMouseAndTheProfile();

private:
    QQuickItem* item(const QString& name) const { return m_rig->item(name); }
    DetailViewModel* detail() const { return m_rig->detail(); }
    VirtualMouse& cable() const { return m_rig->bus().pluggedDevices().first()->mouse(); }
    MouseConfig held() const { return heldConfiguration(cable()); }
    MouseConfig stored() const {
        return detail()->session()->profile()->currentProfile().value().defaultConfig;
    }
    // Waits until the mouse and the profile both hold the record the session holds.
    bool written() const {
        const MouseConfig& session = *detail()->session()->shown().config();
        return m_rig->settle() && held().dpi_index == session.dpi_index &&
               dpiValuesOf(held()) == dpiValuesOf(session) && stored() == session;
    }

    std::unique_ptr<AppRig> m_rig;
};

void DpiTabTest::editsReachTheMouseAndTheProfile() {
    m_rig = std::make_unique<AppRig>(AppRig::Menu::Demo);
    QVERIFY(m_rig->started());
    QVERIFY(m_rig->openDetailInEnglish(u"KRV512QX"_s));
    QQuickWindow* window = m_rig->window();
    QTRY_VERIFY(item(u"tab_mousedpi"_s) && item(u"tab_mousedpi"_s)->isVisible());
    // The tab bar enters from beyond the window's right edge, where a click would be lost.
    QVERIFY(m_rig->clickAtRest(u"tab_mousedpi"_s));
    QTRY_VERIFY(item(u"dpiLevel_5"_s) && item(u"dpiLevel_5"_s)->isVisible());
    // The entrance has settled once the content stands still.
    QTRY_COMPARE(item(u"panel_mousedpi"_s)->scale(), 1.0);
    QTRY_COMPARE(item(u"panel_mousedpi"_s)->opacity(), 1.0);
    QVERIFY(m_rig->settle());
    QCOMPARE(dpiValuesOf(held()), FactoryValues);

    // A level by click.
    m_rig->click(item(u"dpiLevel_3"_s));
    QTRY_COMPARE(held().dpi_index, 3);
    QVERIFY(written());
    QCOMPARE(item(u"dpiValue_3"_s)->property("text").toString(), u"3200"_s);

    // The slider: its box follows while dragged, the mouse only gets the value let go at.
    QQuickItem* slider = item(u"dpiSlider"_s);
    const QByteArray before = cable().configurationBlock();
    const QPoint start = slider->mapToScene({slider->width() * 0.28, slider->height() / 2}).toPoint();
    const QPoint end = slider->mapToScene({slider->width() * 0.85, slider->height() / 2}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, start + (end - start) * step / 10);
    const int dragged = detail()->tab<DpiTabViewModel>()->editValue();
    QVERIFY2(dragged > 9000 && dragged < 11000, qPrintable(QString::number(dragged)));
    QCOMPARE(item(u"dpiValue_3"_s)->property("text").toString(), QString::number(dragged));
    QVERIFY(m_rig->settle());
    QCOMPARE(cable().configurationBlock(), before);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    QTRY_VERIFY(dpiValuesOf(held()).contains(detail()->tab<DpiTabViewModel>()->editValue()));
    const int released = detail()->tab<DpiTabViewModel>()->editValue();
    QCOMPARE(dpiValuesOf(held()), (QList<int>{800, 1200, 1600, 6400, released, 12000}));
    QCOMPARE(held().dpi_index, 4);
    QVERIFY(written());

    // The arrow keys move the slider by 50 DPI, to the round values; a run of presses is written once,
    // when the keys rest.
    int configWrites = 0;
    const char writeCommand = ConfigurationBlock::encode({}).bytes().at(1);
    connect(m_rig->bus().pluggedDevices().first(), &HidDevice::outputReport, this,
            [&configWrites, writeCommand](quint8, const QByteArray& data) {
                configWrites += data.startsWith(writeCommand) ? 1 : 0;
            });
    slider->forceActiveFocus();
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(window, Qt::Key_Right);
    const int keyed = (released / 50 + 3) * 50;
    QCOMPARE(item(u"dpiValue_4"_s)->property("text").toString(), QString::number(keyed));
    QTRY_COMPARE(held().dpiValue(4), keyed);
    QVERIFY(written());
    QCOMPARE(configWrites, 1);
    // Page Up goes a thousand at a time.
    QTest::keyClick(window, Qt::Key_PageUp);
    QCOMPARE(item(u"dpiValue_4"_s)->property("text").toString(), QString::number((keyed / 1000 + 1) * 1000));
    QTRY_COMPARE(held().dpiValue(4), (keyed / 1000 + 1) * 1000);
    QVERIFY(written());
    QCOMPARE(configWrites, 2);

    // Typing past the range into the selected box: the box shows what the mouse was given.
    QQuickItem* box = item(u"dpiValue_4"_s);
    m_rig->click(box);
    QTRY_VERIFY(box->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const char typed : "99 999"_ba)
        QTest::keyClick(window, typed);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(dpiValuesOf(held()), (QList<int>{800, 1200, 1600, 6400, 12000, 12000}));
    QCOMPARE(held().dpi_index, 4);
    QCOMPARE(box->property("text").toString(), u"12000"_s);
    QVERIFY(written());

    // Back to the model's levels.
    m_rig->click(item(u"dpiRestoreDefaults"_s));
    QTRY_COMPARE(dpiValuesOf(held()), FactoryValues);
    QCOMPARE(held().dpi_index, 1);
    QVERIFY(written());
    QCOMPARE(item(u"dpiValue_1"_s)->property("text").toString(), u"1200"_s);

    // The mouse's own DPI button: the tab follows it and the toast tells of it.
    m_rig->demo().pressDpiButton();
    QTRY_COMPARE(item(u"dpiLevel_2"_s)->property("checked"), QVariant(true));
    QCOMPARE(item(u"dpiLevel_1"_s)->property("checked"), QVariant(false));
    ToastModel* toasts = detail()->toasts();
    QTRY_COMPARE(toasts->rowCount(), 1);
    const QVariantMap values = toasts->index(0).data(ToastModel::ValuesRole).toMap();
    QCOMPARE(values.value(u"valueLevel"_s).toString(), u"3\n"_s);
    QCOMPARE(values.value(u"value"_s).toString(), u"1600\n"_s);
    QCOMPARE(values.value(u"rate"_s).toString(), u"1000"_s);

    // A level by keyboard: Space on its radio button.
    item(u"dpiLevel_5"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_COMPARE(held().dpi_index, 5);
    QVERIFY(written());

    // A screen reader hears each value box by its level; the words for no levels are the same in Chinese.
    m_rig->app().languageSelection()->changeLanguage(u"zh_CN"_s);
    const QAccessibleInterface* box2 = QAccessible::queryAccessibleInterface(item(u"dpiValue_1"_s));
    QVERIFY(box2);
    QCOMPARE(box2->text(QAccessible::Name), u"DPI 2: 1200"_s);
    QCOMPARE(item(u"dpiNoLevels"_s)->property("text").toString(), u"No DPI groups available."_s);
    m_rig.reset();
}

QTEST_MAIN(DpiTabTest)
#include "dpitabtest.moc"
