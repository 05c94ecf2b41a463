/*
 * Tests the main form as it is built from its stored description. Each test function gets a fresh
 * form from AppFixture in init and hands it back in cleanup. The tests read stored property values
 * through DescriptionReader, check the order of children and the references between components,
 * and parse the description resource as text to match every declared component against the form's
 * fields. Others drive jumpers, combos and panel enters to check that the drawing and the combo
 * boxes follow each other, and that assignments made in code run no handler. The last test calls
 * the idle hook left on the Application after the form is deleted.
 */
#include "AppFixture.h"
#include "Application.h"
#include "DescriptionReader.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using Jumpers::jsLeft;
using Jumpers::jsOpen;
using Jumpers::jsRight;

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shouldReadEveryStoredValue_data();
    void shouldReadEveryStoredValue();
    void shouldKeepChildOrderAndReferences();
    void shouldReachEveryDeclaredComponentThroughItsReference();
    void shouldBuildMenuWithItsHandlers();
    void shouldFollowHighClickRule_data();
    void shouldFollowHighClickRule();
    void shouldWalkPullCycleWithCombo();
    void shouldMoveDrawingWhenUserPicksItem_data();
    void shouldMoveDrawingWhenUserPicksItem();
    void shouldSelectDrawingsItemOnEnter();
    void shouldRunNoHandlerForAssignmentsInCode();
    void shouldIgnoreIdleAfterFormIsFreed();

private:
    // Set by init and freed by cleanup; shouldIgnoreIdleAfterFormIsFreed deletes it itself and
    // sets it to null before cleanup runs.
    TMainForm *form = nullptr;
    QObject *component(const QString &name) const;
};

// Looks a component up by its name through the form and returns its QObject, or null when no
// component has that name, so callers can QVERIFY the result.
QObject *TestMainForm::component(const QString &name) const
{
    Component *c = form->findComponent(name);
    return c ? c->object() : nullptr;
}

void TestMainForm::init()
{
    // init runs before every test function and every data row, so jumpers closed or combos set by
    // one test never carry into the next.
    AppFixture::createMainForm(form);
}

void TestMainForm::cleanup()
{
    AppFixture::freeMainForm(form);
}

void TestMainForm::shouldReadEveryStoredValue_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // Each row is tagged "component.property", such as "BoardImage1.Left", so a failing value
    // names itself in the report.
    auto row = [](const char *c, const char *p, const QVariant &v) {
        QTest::addRow("%s.%s", c, p) << QString::fromLatin1(c) << QByteArray(p) << v;
    };
    row("MainForm", "Caption", QStringLiteral("Setup"));
    row("MainForm", "Color", QVariant::fromValue(clWhite));
    // Dotted names reach a nested property; readProperty is handed the whole name, such as
    // "Font.Name".
    row("MainForm", "Font.Name", QStringLiteral("MS Sans Serif"));
    row("MainForm", "Font.Height", -11);
    row("MainForm", "WindowState", QVariant::fromValue(Vcl::wsMaximized));
    row("BoardImage1", "Left", 96);
    row("BoardImage1", "Top", 242);
    row("BoardImage1", "Width", 662);
    row("BoardImage1", "Height", 296);
    row("BoardImage1", "AutoSize", false);
    row("BoardImage1", "Stretch", true);
    row("BoardImage1", "Center", false);
    row("BoardImage1", "CenterOnForm", true);
    row("PullHighlight0", "Left", 128);
    row("PullHighlight0", "Width", 33);
    row("PullHighlight0", "Height", 193);
    row("PullHighlight0", "Title", QStringLiteral("&Pull Down/Up"));
    row("PullHighlight3", "Left", 480);
    row("PullHighlight4", "Left", 552);
    row("HighHighlight", "Left", 616);
    row("HighHighlight", "Top", 16);
    row("HighHighlight", "Height", 25);
    row("HighHighlight", "Title", QStringLiteral("&High Level"));
    row("HighHighlight", "CreatePopup", true);
    row("HighPanel", "Left", 536);
    row("HighPanel", "Top", 24);
    row("HighPanel", "Width", 217);
    row("HighPanel", "Height", 113);
    row("HighPanel", "Lines", QStringList{QStringLiteral("These jumpers set the voltage level used for a logic high.")});
    row("HighPanel", "RadioEnabled", false);
    row("HighPanel", "MemoHeight", 58);
    row("HighPanel", "Visible", false);
    row("HighPanel", "TabOrder", 1);
    row("PullPanel", "Left", 176);
    row("PullPanel", "Height", 105);
    row("PullPanel", "TabOrder", 2);
    row("Label1", "Caption", QStringLiteral("1.8V"));
    row("Label5", "Caption", QStringLiteral("5V"));
    row("Label2", "Caption", QStringLiteral("Pull\nDn / Up"));
    row("Label2", "Width", 89);
    row("High18Jumper", "Left", 64);
    row("High18Jumper", "Width", 18);
    row("High18Jumper", "Height", 34);
    row("High18Jumper", "Closed", false);
    row("High50Jumper", "Closed", true);
    row("High50Jumper", "Left", 136);
    row("PullJumper", "Left", 88);
    row("PullJumper", "Top", 44);
    row("PullJumper", "Width", 43);
    row("PullJumper", "AllowOpen", true);
    row("HighCombo", "Items", QStringList{QStringLiteral("High 5V"), QStringLiteral("High 3.3V"),
                                         QStringLiteral("High 2.5V"), QStringLiteral("High 1.8V")});
    row("HighCombo", "ItemIndex", -1);
    row("PullCombo", "Items", QStringList{QStringLiteral("Pull Up"), QStringLiteral("Pull Down"), QStringLiteral("Floating")});
    row("PullCombo", "ItemIndex", -1);
    row("PullCombo", "Width", 137);
    row("SetSup", "CompanyName", QStringLiteral("Velmar"));
    row("SetSup", "CardNameA", QStringLiteral("QRT-216/224/232(X)"));
    row("SetSup", "CardNameB", QStringLiteral("QRT216/224/232(X)"));
    row("SetSup", "CallHow", QStringLiteral("between 8 am and 5 pm Pacific Time at 1-800-555-0142"));
    row("SetSup", "MultiPort", true);
    row("SetSup", "UseCardNameB", false);
    row("SetSup", "bSeries", true);
    // Wrapped as quint8 so the expected variant has that type; the test converts what it reads to
    // it.
    row("SetSup", "Channels", QVariant::fromValue(quint8(8)));
}

void TestMainForm::shouldReadEveryStoredValue()
{
    QFETCH(QString, component);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    // The form is not a component of itself, so its own name is answered with the form rather than
    // looked up.
    QObject *object = component == QLatin1String("MainForm") ? form : this->component(component);
    QVERIFY2(object, qPrintable(component));
    QVariant actual = DescriptionReader::readProperty(object, property);
    QVERIFY2(actual.isValid(), property.constData());
    // When the types differ, as with an int read back where a quint8 is expected, the read value
    // is converted to the expected type; a failed conversion fails the row instead of comparing
    // variants of different types.
    if (actual.metaType() != expected.metaType())
        QVERIFY(actual.convert(expected.metaType()));
    QCOMPARE(actual, expected);
}

// Only named widget children are counted, so unnamed helper objects made by the controls do not
// shift the order.
void TestMainForm::shouldKeepChildOrderAndReferences()
{
    QStringList controls;
    for (QObject *o : form->client()->children())
        if (o->isWidgetType() && !o->objectName().isEmpty())
            controls << o->objectName();
    // Only the first three named children are pinned; anything that follows them is left free.
    QCOMPARE(controls.mid(0, 3), (QStringList{"BoardImage1", "HighPanel", "PullPanel"}));
    QStringList circles;
    for (QObject *o : form->BoardImage1->children())
        if (qobject_cast<TBoardHighlight *>(o))
            circles << o->objectName();
    QCOMPARE(circles, (QStringList{"PullHighlight0", "PullHighlight1", "PullHighlight2", "PullHighlight3",
                                   "PullHighlight4", "HighHighlight"}));
    // The cross-references in the description must resolve to the very objects the form holds, not
    // to copies or to null.
    QCOMPARE(form->BoardImage1->property("First").value<TBoardHighlight *>(), component("PullHighlight0"));
    QCOMPARE(component("PullHighlight2")->property("RadioPanel").value<TRadioPanel *>(), form->PullPanel);
    QCOMPARE(component("HighHighlight")->property("RadioPanel").value<TRadioPanel *>(), form->HighPanel);
    QStringList highChildren;
    for (QObject *o : form->HighPanel->children())
        if (o->isWidgetType() && !o->objectName().isEmpty())
            highChildren << o->objectName();
    QCOMPARE(highChildren, (QStringList{"Label1", "High18Jumper", "High25Jumper", "High33Jumper", "High50Jumper",
                                       "Label3", "Label4", "Label5", "HighCombo"}));
}

// The shipped description, read as text: every "object Name Class" line but the form's own
// names a component that the form holds a reference to, of that very class.
void TestMainForm::shouldReachEveryDeclaredComponentThroughItsReference()
{
    // Maps each name declared in the description to the form field that should point at that
    // component.
    const QHash<QString, QObject *> references = {
        {"BoardImage1", form->BoardImage1},
        {"PullHighlight0", form->PullHighlight0},
        {"PullHighlight1", form->PullHighlight1},
        {"PullHighlight2", form->PullHighlight2},
        {"PullHighlight3", form->PullHighlight3},
        {"PullHighlight4", form->PullHighlight4},
        {"HighHighlight", form->HighHighlight},
        {"HighPanel", form->HighPanel},
        {"Label1", form->Label1},
        {"High18Jumper", form->High18Jumper},
        {"High25Jumper", form->High25Jumper},
        {"High33Jumper", form->High33Jumper},
        {"High50Jumper", form->High50Jumper},
        {"Label3", form->Label3},
        {"Label4", form->Label4},
        {"Label5", form->Label5},
        {"HighCombo", form->HighCombo},
        {"PullPanel", form->PullPanel},
        {"PullJumper", form->PullJumper},
        {"Label2", form->Label2},
        {"PullCombo", form->PullCombo},
        {"MainMenu1", form->MainMenu1},
        {"File1", form->File1},
        {"Exit2", form->Exit2},
        {"Help1", form->Help1},
        {"Howtousethisprogram1", form->Howtousethisprogram1},
        {"TechnicalSupport1", form->TechnicalSupport1},
        {"SetSup", form->SetSup},
    };
    QFile file(QStringLiteral(":/mainform/MainForm.desc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // MultilineOption lets ^ match at every line start, and the leading \s* admits nested objects:
    // a line "  object Foo TBar" yields Foo and TBar.
    static const QRegularExpression objectLine(QStringLiteral("^\\s*object\\s+(\\w+)\\s+(\\w+)"),
                                               QRegularExpression::MultilineOption);
    QStringList declared;
    for (const QRegularExpressionMatch &m : objectLine.globalMatch(text)) {
        const QString name = m.captured(1);
        const QString className = m.captured(2);
        // The form's own object line is skipped because the table holds only its components.
        if (name == form->name())
            continue;
        declared << name;
        QObject *reference = references.value(name);
        QVERIFY2(reference, qPrintable(name + QStringLiteral(" has no reference")));
        // The field must be the same object that findComponent returns under that name, not just
        // any object.
        QCOMPARE(reference, component(name));
        // The exact class name from the meta object is compared, so a component of a subclass
        // fails here too.
        QCOMPARE(QString::fromLatin1(reference->metaObject()->className()), className);
    }
    // The table above holds no name the description lacks, so a component dropped from the
    // description is noticed as well.
    QStringList listed = references.keys();
    // QHash keys come in no set order and the declared names come in file order, so both lists are
    // sorted; a name declared twice makes them differ.
    listed.sort();
    declared.sort();
    QCOMPARE(declared, listed);
}

void TestMainForm::shouldBuildMenuWithItsHandlers()
{
    TMainMenu *menu = form->menu();
    QVERIFY(menu);
    QCOMPARE(menu->count(), 2);
    QCOMPARE(menu->item(0)->caption(), QStringLiteral("&File"));
    QCOMPARE(menu->item(0)->item(0)->caption(), QStringLiteral("&Exit"));
    QCOMPARE(menu->item(0)->item(0)->objectName(), QStringLiteral("Exit2"));
    QCOMPARE(menu->item(1)->caption(), QStringLiteral("&Help"));
    QCOMPARE(menu->item(1)->item(0)->caption(), QStringLiteral("H&ow to use this program"));
    QCOMPARE(menu->item(1)->item(1)->caption(), QStringLiteral("&Technical Support"));
    // Each leaf item must carry a click handler; testing the handler as a bool fails on an empty
    // one.
    for (TMenuItem *item : {menu->item(0)->item(0), menu->item(1)->item(0), menu->item(1)->item(1)})
        QVERIFY(item->onClick());
    // FormCreate hooked the idle event.
    QVERIFY(Application::instance()->onIdle());
}

// The logic-high click rule, from every closed jumper and for every click.
void TestMainForm::shouldFollowHighClickRule_data()
{
    QTest::addColumn<int>("closedBefore"); // 0 = 1.8V ... 3 = 5V
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("closedAfter");
    const char *names[] = {"1.8V", "2.5V", "3.3V", "5V"};
    // Rows are indexed 1.8V = 0 up to 5V = 3. Clicking an open jumper closes it alone: 3.3V
    // closed, click 2.5V gives 1. Clicking the closed one moves the closure one step down (3.3V
    // gives 2.5V), except 1.8V, which moves up to 2.5V.
    const int table[4][4] = {
        // click on 1.8, 2.5, 3.3, 5 with 5V, 3.3V, 2.5V, 1.8V closed (rows from 1.8V up)
        {1, 1, 2, 3}, // 1.8V closed
        {0, 0, 2, 3}, // 2.5V closed
        {0, 1, 1, 3}, // 3.3V closed
        {0, 1, 2, 2}, // 5V closed
    };
    for (int before = 0; before < 4; ++before)
        for (int click = 0; click < 4; ++click)
            QTest::addRow("%s closed, click %s", names[before], names[click]) << before << click << table[before][click];
}

void TestMainForm::shouldFollowHighClickRule()
{
    QFETCH(int, closedBefore);
    QFETCH(int, clicked);
    QFETCH(int, closedAfter);
    // These arrays follow the table's order, 1.8V first, while HighCombo lists 5V first.
    TTwoJumper *jumpers[] = {form->High18Jumper, form->High25Jumper, form->High33Jumper, form->High50Jumper};
    const char *items[] = {"High 1.8V", "High 2.5V", "High 3.3V", "High 5V"};
    for (int i = 0; i < 4; ++i)
        jumpers[i]->setClosed(i == closedBefore);
    jumpers[clicked]->Click();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(jumpers[i]->closed(), i == closedAfter);
    QCOMPARE(form->HighCombo->currentText(), QString::fromLatin1(items[closedAfter]));
}

void TestMainForm::shouldWalkPullCycleWithCombo()
{
    // The jumper starts in jsRight, which the data rows below pair with "Pull Up". Each click then
    // steps it through open, left and back to right, and the combo follows.
    QCOMPARE(form->PullJumper->jumperState(), jsRight);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        form->PullJumper->Click();
        seen << form->PullCombo->currentText();
    }
    QCOMPARE(seen, (QStringList{"Floating", "Pull Down", "Pull Up"}));
}

void TestMainForm::shouldMoveDrawingWhenUserPicksItem_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("pullState");
    QTest::newRow("Pull Up") << 0 << int(jsRight);
    QTest::newRow("Pull Down") << 1 << int(jsLeft);
    QTest::newRow("Floating") << 2 << int(jsOpen);
}

void TestMainForm::shouldMoveDrawingWhenUserPicksItem()
{
    QFETCH(int, index);
    QFETCH(int, pullState);
    // The jumper starts in a state other than the expected one, so the check proves the handler
    // moved it: jsRight is expected for index 0, so that case starts in jsOpen.
    form->PullJumper->setJumperState(index == 0 ? jsOpen : jsRight); // start elsewhere
    form->PullCombo->setCurrentIndex(index);
    // setCurrentIndex alone runs no handler (see shouldRunNoHandlerForAssignmentsInCode), so the
    // user's pick is played by emitting activated.
    emit form->PullCombo->activated(index); // what the user's pick raises
    QCOMPARE(int(form->PullJumper->jumperState()), pullState);

    // Combo index 3 - index maps onto the 5V-first jumper array below: index 0 picks "High 1.8V"
    // at combo index 3, so jumpers[3], High18Jumper, must be the only one closed.
    form->HighCombo->setCurrentIndex(3 - index);
    emit form->HighCombo->activated(3 - index);
    TTwoJumper *jumpers[] = {form->High50Jumper, form->High33Jumper, form->High25Jumper, form->High18Jumper};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(jumpers[i]->closed(), i == 3 - index);
}

void TestMainForm::shouldSelectDrawingsItemOnEnter()
{
    form->PullJumper->setJumperState(jsLeft);
    // The stored description closes High50Jumper, so it is opened here to leave 3.3V as the only
    // closed jumper.
    form->High50Jumper->setClosed(false);
    form->High33Jumper->setClosed(true);
    form->PullPanelEnter(form->PullPanel);
    form->HighPanelEnter(form->HighPanel);
    QCOMPARE(form->PullCombo->currentText(), QStringLiteral("Pull Down"));
    QCOMPARE(form->HighCombo->currentText(), QStringLiteral("High 3.3V"));
    // None closed: the selection stays.
    form->High33Jumper->setClosed(false);
    // With no high jumper closed, the enter handler has no item to pick and the earlier selection
    // stays.
    form->HighPanelEnter(form->HighPanel);
    QCOMPARE(form->HighCombo->currentText(), QStringLiteral("High 3.3V"));
}

void TestMainForm::shouldRunNoHandlerForAssignmentsInCode()
{
    int calls = 0;
    // Every handler below is replaced with this counter, so any handler run by an assignment made
    // in code shows up in calls.
    const NotifyEvent count = [&](QObject *) { ++calls; };
    for (const char *name : {"High18Jumper", "High25Jumper", "High33Jumper", "High50Jumper", "PullJumper"})
        component(QString::fromLatin1(name))->setProperty("OnClick", QVariant::fromValue(count));
    form->HighCombo->setOnChange(count);
    form->PullCombo->setOnChange(count);
    form->PullPanel->setOnEnter(count);
    form->HighPanel->setOnEnter(count);
    // Plain setters on the combos and jumpers must raise none of the handlers installed above.
    form->HighCombo->setCurrentIndex(2);
    form->PullCombo->setCurrentIndex(1);
    form->High18Jumper->setClosed(true);
    form->PullJumper->setJumperState(jsOpen);
    QCOMPARE(calls, 0);
}

// The idle hook stays with the application object after the form that set it is freed.
void TestMainForm::shouldIgnoreIdleAfterFormIsFreed()
{
    QStringList boxes;
    // Any message box the hook raises is recorded and answered Ok instead of being shown.
    Application::instance()->setMessageBoxFunction([&](const QString &text, const QString &, unsigned) {
        boxes << text;
        return MessageBoxResult::Ok;
    });
    // The hook is taken before the form is deleted, so the call below runs it with its form gone.
    const IdleEvent hook = Application::instance()->onIdle();
    QVERIFY(hook);
    // The form is deleted directly and the field set to null, so cleanup has no form left to free.
    delete form;
    form = nullptr;
    // done starts true and must stay so after the hook runs.
    bool done = true;
    hook(Application::instance(), done);
    // The capturing function is reset before the checks: a failing QVERIFY returns at once and
    // would otherwise leave the application holding a reference to the local list.
    Application::instance()->setMessageBoxFunction({});
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
    QVERIFY(done);
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared, with init and cleanup around each one.
QTEST_MAIN(TestMainForm)
#include "tst_TMainForm.moc"
