import QtQuick
import Krv512qx

// Sleep time, scroll direction, wake-up method and polling rate, each on a card; every change is written
// to the mouse at once.
TabPanel {
    id: panel

    readonly property PerformanceTabViewModel tab: viewModel as PerformanceTabViewModel

    // Narrow, the cards' controls wrap and the cards grow; what is left over scrolls.
    implicitWidth: 560
    implicitHeight: columns.implicitHeight + 48

    Row {
        id: columns
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 24

        Column {
            width: (columns.width - columns.spacing) / 2
            spacing: 24

            Entrance {
                trigger: panel.current
                width: parent.width
                height: sleepCard.implicitHeight

                SettingCard {
                    id: sleepCard
                    width: parent.width
                    title: Tr.t("sleepSetting") + "（" + Tr.t("minute") + "）"
                    description: Tr.t("sleepTip")

                    Flow {
                        width: parent.width
                        spacing: 32

                        Column {
                            spacing: 4

                            AccentSlider {
                                objectName: "sleepSlider"
                                width: Math.min(240, sleepCard.width - 48)
                                from: 0
                                to: panel.tab?.maxSleepMinutes ?? 100
                                stepSize: 1
                                value: panel.tab?.sleepMinutes ?? 10
                                label: Tr.t("sleepSetting")
                                keyPressed: key => panel.tab?.pressSleepKey(key) ?? false
                                onMoved: panel.tab?.dragSleep(value)
                                onCommitted: releasedAt => panel.tab?.releaseSleep(releasedAt)
                                onKeysSettled: panel.tab?.settleSleep()
                            }
                            Text {
                                objectName: "sleepValue"
                                text: (panel.tab?.sleepMinutes ?? 10) + " " + Tr.t("minute")
                                color: "white"
                                font.pixelSize: 13
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        AccentCheckBox {
                            objectName: "neverSleep"
                            text: Tr.t("neverSleep")
                            spacing: 8
                            font.pixelSize: 13
                            checked: panel.tab?.neverSleep ?? false
                            onToggled: panel.tab?.toggleNeverSleep()
                        }
                    }
                }
            }

            Entrance {
                trigger: panel.current
                width: parent.width
                height: scrollCard.implicitHeight

                SettingCard {
                    id: scrollCard
                    width: parent.width
                    title: Tr.t("rollerDirection")
                    description: Tr.t("rollerDirectionTip")

                    RadioChoices {
                        namePrefix: "scroll_"
                        title: Tr.t("rollerDirection")
                        choices: [{
                                "value": 0,
                                "text": Tr.t("forwardDirection")
                            }, {
                                "value": 1,
                                "text": Tr.t("reverseDirection")
                            }]
                        current: panel.tab?.scrollDirection ?? 0
                        onChosen: value => panel.tab?.chooseScrollDirection(value)
                    }
                }
            }
        }

        Column {
            width: (columns.width - columns.spacing) / 2
            spacing: 24

            Entrance {
                trigger: panel.current
                width: parent.width
                height: wakeCard.implicitHeight

                SettingCard {
                    id: wakeCard
                    width: parent.width
                    title: Tr.t("wakeUp")
                    description: Tr.t("wakeUpTip")

                    RadioChoices {
                        namePrefix: "wake_"
                        title: Tr.t("wakeUp")
                        choices: [{
                                "value": 0,
                                "text": Tr.t("clickWakeUp")
                            }, {
                                "value": 1,
                                "text": Tr.t("moveWakeUp")
                            }]
                        current: panel.tab?.wakeUp ?? 1
                        onChosen: value => panel.tab?.chooseWakeUp(value)
                    }
                }
            }

            Entrance {
                trigger: panel.current
                width: parent.width
                height: rateCard.implicitHeight

                SettingCard {
                    id: rateCard
                    width: parent.width
                    title: Tr.t("pollingRateSetting") + "（Hz）"
                    description: Tr.t("pollingTip")

                    RadioChoices {
                        namePrefix: "rate_"
                        title: Tr.t("pollingRateSetting")
                        choices: (panel.tab?.offeredRates ?? []).map(code => ({
                                                                                 "value": code,
                                                                                 "text": String(panel.tab.hertz(code))
                                                                             }))
                        current: panel.tab?.reportRate ?? 3
                        onChosen: value => panel.tab?.chooseReportRate(value)
                    }
                }
            }
        }
    }
}
