/*
 * Checks how profiles follow the program in front: which of a program's names a link matches,
 * which profile is loaded when programs come and go, and which programs the link dialog offers.
 * ProfileFollow keeps no state of its own; each call takes a State and gives the next one, which
 * the caller must store and pass in again. A settled front may also ask for a load, and the caller
 * carries it out and reports a failure. The tests play that caller, with short event texts that
 * programOf() turns into windows.
 */
#include "session/rules/profilefollow.h"

#include "session/recordidentity.h"
#include "session/rules/programchoices.h"
#include "session/rules/programmatch.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The id is "id-" and the name, so a test can write a profile's id without looking it up.
ProfileRecord profile(const QString& name, QStringList links, bool active = false) {
    ProfileRecord record;
    record.name = name;
    record.id = u"id-"_s + name;
    record.links = std::move(links);
    record.active = active;
    return record;
}

// A window's program as an event names it: "hl2_linux" (a native executable), "wine:Game.exe" (a Windows
// program under Wine: the loader's executable, the program's comm), "class:steam_app_1" (known by its
// window class only), "comm:NAME" (comm alone).
ForegroundProgram programOf(const QString& event) {
    ForegroundProgram program;
    // The same pid for each program, so two programs made from the same event are equal and no
    // result can rest on the pid.
    program.pid = 42;
    if (event.startsWith(u"wine:")) {
        program.executable = u"wine64-preloader"_s;
        // Cut at 15 characters as the kernel cuts comm, while the window instance below keeps its
        // full length.
        program.comm = event.mid(5).left(15);
        // Lower case here and upper case for a native program's class, so links must match without
        // regard to case.
        program.windowInstance = event.mid(5).toLower();
    } else if (event.startsWith(u"class:")) {
        program.windowInstance = event.mid(6);
        program.windowClass = event.mid(6);
    } else if (event.startsWith(u"comm:")) {
        // Taken as written, so an event for a long name must itself give the 15 characters that
        // remain.
        program.comm = event.mid(5);
    } else {
        program.executable = event;
        program.comm = event.left(15);
        program.windowClass = event.toUpper();
    }
    return program;
}

} // namespace

// The first two tests run once for each row of their data; the others are single cases that build
// their own profiles.
class ProfileFollowTest : public QObject {
    Q_OBJECT

private slots:
    void aLinkNamesItsProgram_data();
    void aLinkNamesItsProgram();
    void profilesFollowTheFront_data();
    void profilesFollowTheFront();
    void anUnreadableStateIsIdle();
    void onlyAProfileTheProgramBroughtIsMarked();
    void theLinkDialogOffersEachProgramOnce();
};

void ProfileFollowTest::aLinkNamesItsProgram_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("event");
    // The program's names the link matches, as "executable", "comm", "class" and "instance".
    QTest::addColumn<QString>("names");

    QTest::newRow("the executable, its comm and class")
        << u"hl2_linux"_s << u"hl2_linux"_s << u"executable,comm,class"_s;
    QTest::newRow("in another case") << u"HL2_Linux"_s << u"hl2_linux"_s << u"executable,comm,class"_s;
    QTest::newRow("the window class and instance")
        << u"steam_app_1"_s << u"class:steam_app_1"_s << u"class,instance"_s;
    QTest::newRow("another program") << u"hl2"_s << u"hl2_linux"_s << QString();
    // The class is left empty for a Wine program, so only comm and the lower-case instance can
    // match.
    QTest::newRow("a Windows program's comm and instance under Wine")
        << u"Game.exe"_s << u"wine:Game.exe"_s << u"comm,instance"_s;
    // The loader is the executable of each program under Wine, so a link to it would match them
    // all.
    QTest::newRow("never the Wine loader") << u"wine64-preloader"_s << u"wine:Game.exe"_s << QString();
    // The link has 20 characters and comm only 15, so the link is cut to "VeryLongGameNam" before
    // the two are compared.
    QTest::newRow("a long name by the 15 characters comm keeps")
        << u"VeryLongGameName.exe"_s << u"comm:VeryLongGameNam"_s << u"comm"_s;
    // The difference lies in the 15th character, which comm still keeps, so the names are known to
    // differ.
    QTest::newRow("a long name differing after them")
        << u"VeryLongGameName.exe"_s << u"comm:VeryLongGameNax"_s << QString();
    // The link is the beginning of comm but has only 12 characters. Only a name too long for comm
    // may match by its cut form, so this is no match.
    QTest::newRow("a short name is not a cut comm")
        << u"VeryLongGame"_s << u"comm:VeryLongGameNam"_s << QString();
    QTest::newRow("an empty link") << QString() << u"comm:x"_s << QString();
}

void ProfileFollowTest::aLinkNamesItsProgram() {
    QFETCH(QString, link);
    QFETCH(QString, event);
    QFETCH(QString, names);

    // Turns the matched names into words, so that a failing row shows readable text.
    const QHash<ProgramMatch::Name, QString> written{{ProgramMatch::Name::Executable, u"executable"_s},
                                                     {ProgramMatch::Name::Comm, u"comm"_s},
                                                     {ProgramMatch::Name::WindowClass, u"class"_s},
                                                     {ProgramMatch::Name::WindowInstance, u"instance"_s}};
    QStringList matched;
    for (const ProgramMatch::Name name : ProgramMatch::matchedNames(link, programOf(event)))
        matched.append(written.value(name));
    // The joined text also fixes the order in which matchedNames gives the names.
    QCOMPARE(matched.join(u','), names);
    // matches() must agree with matchedNames(): true exactly when at least one name matched.
    QCOMPARE(ProgramMatch::matches(link, programOf(event)), !names.isEmpty());
}

void ProfileFollowTest::profilesFollowTheFront_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("loads");

    // Each event: "front:PROGRAM" or "front:" (no program); "user:NAME" (the user chose a profile);
    // "fail" (the next load does not reach the mouse); "arrive" (the mouse comes again); "restart" (the state
    // read back from its text);
    // "delete:NAME". The loads asked for, in order; a failed one marked "!".
    QTest::newRow("a linked program comes and goes")
        << QStringList{u"front:hl2_linux"_s, u"front:"_s} << u"Game,Desktop"_s;
    QTest::newRow("an unlinked program changes nothing")
        << QStringList{u"front:gedit"_s, u"front:"_s, u"front:gedit"_s} << QString();
    // The profile to come back to stays Desktop when Racing follows Game; it is set on leaving the
    // user's own profile, not at each switch.
    QTest::newRow("from one game to another, then out")
        << QStringList{u"front:hl2_linux"_s, u"front:class:steam_app_1"_s, u"front:gedit"_s}
        << u"Game,Racing,Desktop"_s;
    // The front settles again on the same game after the choice, and Game is not loaded over Work.
    // Leaving the game still loads Desktop, the profile from before it.
    QTest::newRow("the user's choice stays while the game is in front")
        << QStringList{u"front:hl2_linux"_s, u"user:Work"_s, u"front:hl2_linux"_s, u"front:"_s}
        << u"Game,Desktop"_s;
    QTest::newRow("the user's choice ends when another game comes")
        << QStringList{u"front:hl2_linux"_s, u"user:Work"_s, u"front:class:steam_app_1"_s, u"front:"_s}
        << u"Game,Racing,Desktop"_s;
    // With nothing held, a choice simply becomes the active profile, and so the one noted when the
    // game arrives.
    QTest::newRow("a choice with no game in front is the profile to come back to")
        << QStringList{u"user:Work"_s, u"front:hl2_linux"_s, u"front:"_s} << u"Game,Work"_s;
    // The second settling on the same program asks for nothing. Leaving asks for nothing either,
    // as Desktop never stopped being active. Only when the game comes back is Game asked for
    // again.
    QTest::newRow("a failed load is not tried again while its program stays")
        << QStringList{u"fail"_s, u"front:hl2_linux"_s, u"front:hl2_linux"_s, u"front:"_s,
                       u"front:hl2_linux"_s}
        << u"Game!,Game"_s;
    // The arrival forgets the failure, so the same program settling again brings a new load, this
    // time a successful one.
    QTest::newRow("a failed load is tried again once the mouse comes again")
        << QStringList{u"fail"_s, u"front:hl2_linux"_s, u"arrive"_s, u"front:hl2_linux"_s, u"front:"_s}
        << u"Game!,Game,Desktop"_s;
    QTest::newRow("a restart while the game is in front keeps the profile before")
        << QStringList{u"front:hl2_linux"_s, u"restart"_s, u"front:hl2_linux"_s, u"front:"_s}
        << u"Game,Desktop"_s;
    // With Desktop gone there is nothing to return to, so Game stays loaded and no other profile
    // takes its place.
    QTest::newRow("the profile before deleted meanwhile")
        << QStringList{u"front:hl2_linux"_s, u"delete:Desktop"_s, u"front:"_s} << u"Game"_s;
    // Game was the user's own choice before the program came, so leaving the program must not take
    // it away.
    QTest::newRow("the linked profile in use already")
        << QStringList{u"user:Game"_s, u"front:hl2_linux"_s, u"front:"_s} << QString();
    // Both programs share the loader wine64-preloader, which is the link of Work. Work is not
    // loaded, and the unlinked notepad.exe counts as leaving the game.
    QTest::newRow("a Windows game under Wine, another one beside it")
        << QStringList{u"front:wine:notepad.exe"_s, u"front:wine:Game.exe"_s, u"front:wine:notepad.exe"_s}
        << u"Game,Desktop"_s;
}

// The caller's part played here: the front settles, the loads asked for go into the list (or fail), the
// user chooses.
void ProfileFollowTest::profilesFollowTheFront() {
    QFETCH(QStringList, events);
    QFETCH(QString, loads);
    QList<ProfileRecord> profiles{
        profile(u"Desktop"_s, {}, true), profile(u"Game"_s, {u"hl2_linux"_s, u"Game.exe"_s}),
        profile(u"Racing"_s, {u"steam_app_1"_s}), profile(u"Work"_s, {u"wine64-preloader"_s})};
    // Makes the chosen profile the only active one, as a load that reached the mouse would.
    const auto activate = [&profiles](const RecordRef& chosen) {
        for (ProfileRecord& record : profiles)
            record.active = record.id == chosen.id;
    };
    // A user or delete event must name a profile that is still in the list, since the result of
    // the search is used directly.
    const auto named = [&profiles](const QString& name) {
        const auto found = std::find_if(profiles.begin(), profiles.end(),
                                        [&name](const ProfileRecord& record) { return record.name == name; });
        return RecordIdentity::refOf(*found);
    };
    ProfileFollow::State state;
    // Stays set until a load is really asked for, so a settled front that needs no load does not
    // use up the failure.
    bool failNext = false;
    QStringList asked;
    for (const QString& event : std::as_const(events)) {
        if (event.startsWith(u"front:")) {
            const QString program = event.mid(6);
            const ProfileFollow::Step step = ProfileFollow::frontSettled(
                state, program.isEmpty() ? std::nullopt : std::optional(programOf(program)), profiles);
            // The new state is taken over before the outcome of the load is known; loadFailed
            // below then works on this state and not on the old one.
            state = step.next;
            if (!step.load)
                continue;
            asked << step.load->name + (failNext ? u"!"_s : QString());
            // After a failure the active marks stay as they were, because the mouse still has its
            // earlier profile.
            if (failNext)
                state = ProfileFollow::loadFailed(state);
            else
                activate(*step.load);
            failNext = false;
        } else if (event.startsWith(u"user:")) {
            activate(named(event.mid(5)));
            state = ProfileFollow::userChose(state);
        } else if (event == u"fail") {
            failNext = true;
        } else if (event == u"arrive") {
            state = ProfileFollow::arrived(state);
        } else if (event == u"restart") {
            // Sends the state through its text and back, so whatever the text leaves out is lost
            // here as in a real restart.
            state = ProfileFollow::State::fromText(state.text());
        } else if (event.startsWith(u"delete:")) {
            // The reference is taken before removeIf moves the records about, so the comparison
            // does not depend on a record being removed.
            const RecordRef gone = named(event.mid(7));
            profiles.removeIf([&gone](const ProfileRecord& record) { return record.id == gone.id; });
        }
    }
    QCOMPARE(asked.join(u','), loads);
}

void ProfileFollowTest::anUnreadableStateIsIdle() {
    // The texts are nothing stored, an empty one, a list in place of an object, a number for the
    // profile before, and a profile before without the one that holds it. Each must give the idle
    // state, so following starts anew instead of from half a state.
    for (const std::optional<QString>& text :
         {std::optional<QString>(), std::optional(u""_s), std::optional(u"[1]"_s),
          std::optional(u"{\"before\":7}"_s), std::optional(u"{\"before\":{\"id\":\"a\",\"name\":\"A\"}}"_s)})
        QVERIFY(ProfileFollow::State::fromText(text).isIdle());
    // Both flags are set, so the checks below show which one the text keeps.
    const ProfileFollow::State held{{u"a"_s, u"A"_s}, {u"b"_s, u"B"_s}, true, true};
    const ProfileFollow::State read = ProfileFollow::State::fromText(held.text());
    QCOMPARE(read.before, held.before);
    QCOMPARE(read.heldBy, held.heldBy);
    // The user's choice survives a restart, but a failed load does not, so the profile can be
    // tried again afterwards.
    QVERIFY(read.userChose && !read.loadFailed);
}

void ProfileFollowTest::onlyAProfileTheProgramBroughtIsMarked() {
    const QList<ProfileRecord> profiles{profile(u"Desktop"_s, {}, true),
                                        profile(u"Game"_s, {u"hl2_linux"_s})};
    // Starts from an idle state, so the step is the first arrival of a linked program and Desktop
    // is the profile before.
    const ProfileFollow::Step step = ProfileFollow::frontSettled({}, programOf(u"hl2_linux"_s), profiles);
    QVERIFY(step.load && step.load->name == u"Game"_s);
    QVERIFY(step.next.broughtIn(u"id-Game"_s));
    // The profile before is part of the state too, but it was not brought in by the program.
    QVERIFY(!step.next.broughtIn(u"id-Desktop"_s));
    // Once the user has chosen, the program no longer accounts for the profile in use, so the mark
    // goes.
    QVERIFY(!ProfileFollow::userChose(step.next).broughtIn(u"id-Game"_s));
    QVERIFY(!ProfileFollow::loadFailed(step.next).broughtIn(u"id-Game"_s));
    // An idle state has brought in nothing, and asking with an empty id must not count as a match.
    QVERIFY(!ProfileFollow::State{}.broughtIn(QString()));
}

// The profile's own links first, with their windows, then the other programs with windows: one held by
// another profile by that profile's link, the rest by the name suggested for them, each program once; a
// window whose names make no link is left out.
void ProfileFollowTest::theLinkDialogOffersEachProgramOnce() {
    // Game holds one program in two spellings and one, gone.exe, that has no window. Racing holds
    // a program that some windows below belong to.
    const QList<ProfileRecord> profiles{profile(u"Desktop"_s, {}, true),
                                        profile(u"Game"_s, {u"hl2_linux"_s, u"gone.exe"_s, u"HL2_LINUX"_s}),
                                        profile(u"Racing"_s, {u"steam_app_1"_s})};
    ForegroundProgram nameless;
    nameless.pid = 7;
    // steam_app_1 appears twice to show that it is offered once. The last two windows give no
    // link: one has only a pid, the other a tab in its class.
    const QList<ForegroundProgram> windows{programOf(u"gedit"_s),
                                           programOf(u"class:steam_app_1"_s),
                                           programOf(u"hl2_linux"_s),
                                           programOf(u"wine:Notepad.exe"_s),
                                           programOf(u"class:steam_app_1"_s),
                                           nameless,
                                           programOf(u"class:bad\tclass"_s)};
    const RecordRef game{u"id-Game"_s, u"Game"_s};

    // The first spelling of a doubled link wins, and gone.exe stays listed without a window so
    // that it can be unticked. The others follow in the order of their windows. The Wine program
    // is suggested by its instance, notepad.exe, and not by its loader, and steam_app_1 names
    // Racing as its holder.
    const QList<ProgramChoice> expected{
        {u"hl2_linux"_s, programOf(u"hl2_linux"_s), true, {}},
        {u"gone.exe"_s, std::nullopt, true, {}},
        {u"gedit"_s, programOf(u"gedit"_s), false, {}},
        {u"steam_app_1"_s, programOf(u"class:steam_app_1"_s), false, u"Racing"_s},
        {u"notepad.exe"_s, programOf(u"wine:Notepad.exe"_s), false, {}},
    };
    QCOMPARE(ProgramChoices::offered(profiles, game, windows), expected);
    // A profile gone offers every window, none ticked.
    const QList<ProgramChoice> gone = ProgramChoices::offered(profiles, {u"x"_s, u"X"_s}, windows);
    // Seven windows less the repeated steam_app_1, the nameless one and the one with the tab leave
    // four. gone.exe is missing, as it came only from Game's own links.
    QCOMPARE(gone.size(), 4);
    QVERIFY(
        std::none_of(gone.begin(), gone.end(), [](const ProgramChoice& choice) { return choice.ticked; }));
}

// Starts without a display; the windows are plain records made by the tests.
QTEST_GUILESS_MAIN(ProfileFollowTest)
#include "profilefollowtest.moc"
