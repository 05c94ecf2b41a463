/*
 * Tests TRadioPanel: its defaults and published properties, how FinalAnchors take effect only in a
 * popup, the radio rule among its TTwoJumper children, focus passed on to a child, its own mouse
 * events, size limits and resize handlers, its popup menu, and the border, reading-order and
 * repaint properties read from a description. The radio-rule tests build a Fixture panel directly,
 * with jumpers of several kinds, and log its events. The other tests load descriptions through
 * loadJumperForm and compare JumperForm's log. MouseStep rows let one data row describe a whole
 * sequence of mouse events, each aimed at a named control.
 */
#include "Control.h"
#include "JumperFixture.h"
#include "TMenuItem.h"
#include "TPopupMenu.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QMetaProperty>
#include <QTest>

using namespace Jumpers;

namespace {

// A subclass with nothing added but its own meta-object. It lets the rule tests tell the exact
// class TTwoJumper from a class derived from it.
class DerivedJumper : public TTwoJumper
{
    Q_OBJECT
public:
    using TTwoJumper::TTwoJumper;
};

// A subclass with its own meta-object only. shouldNotRunTheRuleOnADerivedPanel shows that the rule
// runs for TRadioPanel itself and not for this class.
class DerivedPanel : public TRadioPanel
{
    Q_OBJECT
};

// A panel with three two-pin jumpers A, B, C, a label, a three-pin jumper and a jumper of a
// class derived from TTwoJumper in between, and a log of the events in their order.
template<class Panel>
struct Fixture
{
    // Members initialize in declaration order, so the panel exists before the children made with
    // it as parent. The child order is A, label, B, three, derived, C. Destroying the panel
    // deletes all of them.
    Panel panel;
    TTwoJumper *a = new TTwoJumper(&panel);
    QLabel *label = new QLabel(&panel);
    TTwoJumper *b = new TTwoJumper(&panel);
    TThreeJumper *three = new TThreeJumper(&panel);
    DerivedJumper *derived = new DerivedJumper(&panel);
    TTwoJumper *c = new TTwoJumper(&panel);
    // Radio-change and click events, appended in the order they fire, as "radio X" or "click X".
    QStringList log;

    Fixture()
    {
        a->setObjectName("A");
        b->setObjectName("B");
        c->setObjectName("C");
        // Non-default starting states, so the tests can show that the rule leaves the three-pin
        // and derived jumpers alone.
        three->setJumperState(jsRight);
        derived->setClosed(true);
        panel.setOnRadioChange([this](QObject *s) { log << "radio " + s->objectName(); });
        for (TTwoJumper *j : {a, b, c})
            j->setOnClick([this](QObject *s) { log << "click " + s->objectName(); });
    }
    // Any name other than "A" or "B" yields C.
    TTwoJumper *byName(const QString &n) { return n == "A" ? a : n == "B" ? b : c; }
    // The names of the closed jumpers among A, B and C, in that order; for example "AB" when A and
    // B are closed, or "" when none is.
    QString closedOnes() const
    {
        QString s;
        for (TTwoJumper *j : {a, b, c})
            if (j->closed())
                s += j->objectName();
        return s;
    }
};

// One mouse event the platform sends, to the panel or to one of its controls.
struct MouseStep
{
    // Rows give four fields at least. The keys default to none and the target to the panel, so
    // only rows about a child name one.
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held; // after the event
    QPoint at;
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    const char *target = "Panel1";
};

// A shown panel with its mouse, click and resize events bound, and a label on it.
const QByteArray boundPanel = "  object Panel1 TRadioPanel\n"
                              "    Width 200\n"
                              "    Height 100\n"
                              "    Visible true\n"
                              "    OnMouseDown MouseDown\n"
                              "    OnMouseMove MouseMove\n"
                              "    OnMouseUp MouseUp\n"
                              "    OnClick Clicked\n"
                              "    OnDblClick DoubleClicked\n"
                              "    object Label1 TLabel\n"
                              "      Left 100\n"
                              "      Top 50\n"
                              "      Caption \"Pull\"\n"
                              "    end\n"
                              "  end\n";

} // namespace

// Registers the step list as a QTest data column type for
// shouldRaiseTheMouseEventsOfThePanelItself_data.
Q_DECLARE_METATYPE(QList<MouseStep>)

class TestTRadioPanel : public QObject
{
    Q_OBJECT

private slots:
    void shouldStartWithTheDefaults();
    void shouldCopyLines();
    void shouldApplyFinalAnchorsOnlyInPopup();
    void shouldApplyTheRadioRule_data();
    void shouldApplyTheRadioRule();
    void shouldRunTheRuleForARealMouseClick();
    void shouldNotRunTheRuleOnADerivedPanel();
    void shouldFocusTheFirstControlInTabOrder_data();
    void shouldFocusTheFirstControlInTabOrder();
    void shouldRaiseTheMouseEventsOfThePanelItself_data();
    void shouldRaiseTheMouseEventsOfThePanelItself();
    void shouldKeepItsSizeWithinItsConstraintsAndHandlers_data();
    void shouldKeepItsSizeWithinItsConstraintsAndHandlers();
    void shouldShowItsPopupMenuOnARightClick();
    void shouldTakeBorderReadingOrderAndRepaintFromADescription_data();
    void shouldTakeBorderReadingOrderAndRepaintFromADescription();
    void shouldRefuseWhatItDoesNotPublish_data();
    void shouldRefuseWhatItDoesNotPublish();
};

// A panel built in code, with no description, checked against its starting values.
void TestTRadioPanel::shouldStartWithTheDefaults()
{
    TRadioPanel panel;
    QCOMPARE(panel.size(), QSize(194, 100));
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.radioEnabled(), false);
    QCOMPARE(panel.memoHeight(), 58);
    QVERIFY(panel.lines().isEmpty());
    QCOMPARE(panel.finalAnchors(), Vcl::akLeft | Vcl::akTop);
    QCOMPARE(panel.inPopup(), false);
    QCOMPARE(panel.bevelOuter(), Vcl::bvNone);
    QCOMPARE(panel.bevelInner(), Vcl::bvNone);
    QCOMPARE(panel.color(), TColor(clBtnFace));
    QCOMPARE(Anchors(&panel), Vcl::akLeft | Vcl::akTop);

    // Set by name as a description does; InPopup is for reading only.
    const QMetaObject *mo = panel.metaObject();
    // FinalAnchors must be a flag property whose enumerator knows the ak names, so a description's
    // set can be resolved key by key.
    const QMetaProperty anchors = mo->property(mo->indexOfProperty("FinalAnchors"));
    QVERIFY(anchors.isFlagType());
    QCOMPARE(anchors.enumerator().keyToValue("akRight"), int(Vcl::akRight));
    QVERIFY(!mo->property(mo->indexOfProperty("InPopup")).isWritable());
    QVERIFY(mo->indexOfProperty("Caption") < 0);
    QVERIFY(mo->indexOfProperty("Anchors") < 0);
}

// The panel keeps its own copy: changing and growing the given list afterwards leaves the panel's
// two lines as they were.
void TestTRadioPanel::shouldCopyLines()
{
    TRadioPanel panel;
    QStringList given{"first", "second"};
    panel.setLines(given);
    given[0] = "changed";
    given << "third";
    QCOMPARE(panel.lines(), (QStringList{"first", "second"}));
}

// The popup applies FinalAnchors and sets InPopup; before that the setter only stores.
void TestTRadioPanel::shouldApplyFinalAnchorsOnlyInPopup()
{
    // Outside a popup, setting all anchors only stores them: the panel keeps left|top, and growing
    // the window from 400x300 to 500x400 leaves it 194x100. In the popup, which grows from 194x209
    // to 250x260 (+56, +51), the anchored panel grows from 194x100 to 250x151. Once InPopup is
    // set, the setter applies at once, so a later resize leaves the size unchanged.
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    auto *panel = new TRadioPanel(&mainWindow);
    SetBounds(panel, 10, 10, 194, 100);
    const Vcl::TAnchors all = Vcl::akLeft | Vcl::akTop | Vcl::akRight | Vcl::akBottom;
    panel->setFinalAnchors(all);
    QCOMPARE(panel->finalAnchors(), all);
    QCOMPARE(Anchors(panel), Vcl::akLeft | Vcl::akTop);
    mainWindow.show(); // the anchor rules follow resizes of shown windows
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    mainWindow.resize(500, 400);
    QCOMPARE(panel->size(), QSize(194, 100));

    QWidget popup;
    popup.resize(194, 209);
    panel->setParent(&popup);
    SetBounds(panel, 0, 0, 194, 100);
    SetAnchors(panel, panel->finalAnchors());
    panel->setInPopup();
    panel->show();
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    popup.resize(250, 260);
    QCOMPARE(panel->size(), QSize(250, 151)); // grows with the popup

    panel->setFinalAnchors(Vcl::akLeft | Vcl::akTop);
    QCOMPARE(Anchors(panel), Vcl::akLeft | Vcl::akTop);
    popup.resize(300, 300);
    QCOMPARE(panel->size(), QSize(250, 151));
}

// Rows trace the rule. With it off, clicking B only toggles B. With it on, clicking open B while A
// is closed opens A, closes B, and reports "radio B" before "click B". With all open, B just
// closes, with no radio report. Clicking closed A keeps it closed but still reports a change.
void TestTRadioPanel::shouldApplyTheRadioRule_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("closedBefore");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("closedAfter");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("rule off: only the clicked one toggles")
        << false << "A" << "B" << "AB" << QStringList{"click B"};
    QTest::newRow("open one clicked while another is closed")
        << true << "A" << "B" << "B" << QStringList{"radio B", "click B"};
    QTest::newRow("open one clicked while all are open")
        << true << "" << "B" << "B" << QStringList{"click B"};
    QTest::newRow("closed one clicked stays closed, yet reports a change")
        << true << "A" << "A" << "A" << QStringList{"radio A", "click A"};
}

void TestTRadioPanel::shouldApplyTheRadioRule()
{
    QFETCH(bool, enabled);
    QFETCH(QString, closedBefore);
    QFETCH(QString, clicked);
    QFETCH(QString, closedAfter);
    QFETCH(QStringList, log);
    Fixture<TRadioPanel> f;
    f.panel.setRadioEnabled(enabled);
    // Closes the row's jumpers directly before the click, so only the click's effects are
    // compared.
    for (const QChar n : closedBefore)
        f.byName(n)->setClosed(true);
    // Click() is called directly; shouldRunTheRuleForARealMouseClick checks that a mouse click
    // gives the same result.
    f.byName(clicked)->Click();
    QCOMPARE(f.closedOnes(), closedAfter);
    QCOMPARE(f.log, log);
    // Only the exact class TTwoJumper takes part.
    QCOMPARE(f.three->jumperState(), jsRight);
    QCOMPARE(f.derived->closed(), true);
}

// The panel must be shown and exposed for QTest's press and release to reach C. The result matches
// the Click() row: A opens, C closes, and the radio report comes before the click.
void TestTRadioPanel::shouldRunTheRuleForARealMouseClick()
{
    Fixture<TRadioPanel> f;
    f.panel.setRadioEnabled(true);
    f.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
    f.a->setClosed(true);
    QTest::mouseClick(f.c, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.closedOnes(), QString("C"));
    QCOMPARE(f.log, (QStringList{"radio C", "click C"}));
}

// The same case as the "open one clicked while another is closed" row, but on the derived panel: A
// stays closed too, and only the click is logged.
void TestTRadioPanel::shouldNotRunTheRuleOnADerivedPanel()
{
    Fixture<DerivedPanel> f;
    f.panel.setRadioEnabled(true);
    f.a->setClosed(true);
    f.b->Click();
    QCOMPARE(f.closedOnes(), QString("AB"));
    QCOMPARE(f.log, QStringList{"click B"});
}

// The focus given to the panel goes on to its first control in tab order that the Tab key
// reaches (jumper drawings and labels take no focus; a hidden or disabled box is passed
// over), or stays with the panel when it holds none.
void TestTRadioPanel::shouldFocusTheFirstControlInTabOrder_data()
{
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("focused");
    QTest::newRow("first in tab order, not in child order") << "" << "" << "Second";
    QTest::newRow("hidden one passed over") << "Second" << "" << "Third";
    QTest::newRow("disabled one passed over") << "" << "Second" << "Third";
    QTest::newRow("none: the panel") << "First,Second,Third" << "" << "Panel";
}

// The panel holds a two-pin jumper and a label, then three combo boxes. Each box is hidden or
// disabled when its name is in the row's comma-separated list, where an empty list names none. In
// the last row every box is hidden, so focus stays on the panel, whose object name is "Panel".
void TestTRadioPanel::shouldFocusTheFirstControlInTabOrder()
{
    QFETCH(QString, hidden);
    QFETCH(QString, disabled);
    QFETCH(QString, focused);
    QWidget window;
    auto *panel = new TRadioPanel(&window);
    panel->setObjectName("Panel");
    new TTwoJumper(panel);
    new QLabel(QStringLiteral("Pull"), panel);
    QList<QComboBox *> boxes;
    for (const char *name : {"First", "Second", "Third"}) {
        boxes << new QComboBox(panel);
        boxes.last()->setObjectName(name);
        boxes.last()->setVisible(!hidden.split(',').contains(QLatin1String(name)));
        boxes.last()->setEnabled(!disabled.split(',').contains(QLatin1String(name)));
    }
    // Tab order Second, Third, First. A control after the panel keeps the window's cycle
    // from already running Third, First.
    new QComboBox(&window);
    // Moving First after Third in the chain gives the tab order Second, Third, First, which
    // differs from the child order.
    QWidget::setTabOrder(boxes[2], boxes[0]);
    panel->show();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    panel->setFocus();
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

// With the button, the keys and buttons held, and the position in the panel; OnClick before
// the release's OnMouseUp, OnDblClick before the second press's OnMouseDown. What the panel's
// controls leave over is theirs, not the panel's.
void TestTRadioPanel::shouldRaiseTheMouseEventsOfThePanelItself_data()
{
    using Steps = QList<MouseStep>;
    // Worked rows: a double click arrives as a second press of type MouseButtonDblClick. It logs
    // "dblclick" first, then a down carrying ssDouble. A release at 250,30, past the panel's right
    // edge, still logs the up with those coordinates, but no click. Events sent to Label1 log
    // nothing for the panel.
    const QPoint at(20, 30);
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("left click")
        << Steps{{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at},
                 {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at}}
        << QStringList{"Panel1 down mbLeft [ssLeft] 20,30", "Panel1 click", "Panel1 up mbLeft [] 20,30"};
    QTest::newRow("right click with shift and control")
        << Steps{{QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at, Qt::ShiftModifier | Qt::ControlModifier},
                 {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at, Qt::ShiftModifier | Qt::ControlModifier}}
        << QStringList{"Panel1 down mbRight [ssShift|ssCtrl|ssRight] 20,30", "Panel1 up mbRight [ssShift|ssCtrl] 20,30"};
    QTest::newRow("double click")
        << Steps{{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at},
                 {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at},
                 {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at},
                 {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at}}
        << QStringList{"Panel1 down mbLeft [ssLeft] 20,30", "Panel1 click", "Panel1 up mbLeft [] 20,30",
                       "Panel1 dblclick", "Panel1 down mbLeft [ssLeft|ssDouble] 20,30", "Panel1 up mbLeft [] 20,30"};
    QTest::newRow("move with the middle button held and alt")
        << Steps{{QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(7, 8), Qt::AltModifier}}
        << QStringList{"Panel1 move [ssAlt|ssMiddle] 7,8"};
    QTest::newRow("released outside: no click")
        << Steps{{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at},
                 {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(250, 30)}}
        << QStringList{"Panel1 down mbLeft [ssLeft] 20,30", "Panel1 up mbLeft [] 250,30"};
    QTest::newRow("on the label: not the panel's")
        << Steps{{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(2, 2), {}, "Label1"},
                 {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(3, 2), {}, "Label1"},
                 {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(3, 2), {}, "Label1"}}
        << QStringList{};
}

void TestTRadioPanel::shouldRaiseTheMouseEventsOfThePanelItself()
{
    QFETCH(QList<MouseStep>, steps);
    QFETCH(QStringList, log);
    // Each step goes to the control named in its target, so a row can aim at a child instead of
    // the panel.
    const auto form = loadJumperForm(boundPanel);
    for (const MouseStep &step : steps)
        sendMouse(form->control<QWidget>(step.target), step.type, step.button, step.held, step.keys, step.at);
    QCOMPARE(form->log, log);
}

// Constraints set field by field limit every later size, the stored one too; OnCanResize may
// refuse a size, OnConstrainedResize change the limits; OnResize follows a real change.
void TestTRadioPanel::shouldKeepItsSizeWithinItsConstraintsAndHandlers_data()
{
    // The description sets MaxWidth 250 and MinHeight 40. ConstrainedResize adds a minimum width
    // of 100, and CanResize refuses width 222. So 260 becomes 250, a height of 10 becomes 40, and
    // a width of 50 becomes 100. The refused 222x80 leaves the stored 250x100.
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("taken");
    QTest::newRow("within the limits") << QSize(220, 80) << QSize(220, 80);
    QTest::newRow("wider than MaxWidth") << QSize(260, 80) << QSize(250, 80);
    QTest::newRow("lower than MinHeight") << QSize(220, 10) << QSize(220, 40);
    QTest::newRow("narrower than the handler's minimum") << QSize(50, 80) << QSize(100, 80);
    QTest::newRow("refused by OnCanResize") << QSize(222, 80) << QSize(250, 100);
}

void TestTRadioPanel::shouldKeepItsSizeWithinItsConstraintsAndHandlers()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, taken);
    const auto form = loadJumperForm("  object Panel1 TRadioPanel\n"
                                     "    Visible true\n"
                                     "    Constraints.MaxWidth 250\n"
                                     "    Constraints.MinHeight 40\n"
                                     "    Width 300\n"
                                     "    Height 100\n"
                                     "    OnCanResize CanResize\n"
                                     "    OnConstrainedResize ConstrainedResize\n"
                                     "    OnResize Resized\n"
                                     "  end\n");
    auto *panel = form->control<TRadioPanel>("Panel1");
    // The stored Width 300 is read after MaxWidth, yet it is cut to 250.
    QCOMPARE(panel->size(), QSize(250, 100));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Cleared after showing, so only the resize from SetBounds below is compared.
    form->log.clear();
    // Position and size go together. When OnCanResize refuses, the panel also stays at 0,0 and
    // OnResize logs nothing. Any taken size other than 250x100 logs exactly one resize.
    SetBounds(panel, 4, 5, asked.width(), asked.height());
    QCOMPARE(panel->size(), taken);
    const bool changed = taken != QSize(250, 100);
    QCOMPARE(form->log, changed ? QStringList{QStringLiteral("Panel1 resize %1x%2").arg(taken.width()).arg(taken.height())}
                                : QStringList{});
    QCOMPARE(panel->pos(), changed ? QPoint(4, 5) : QPoint(0, 0));
}

void TestTRadioPanel::shouldShowItsPopupMenuOnARightClick()
{
    // Panel2 has no menu. The appended block adds PopupMenu1, whose single item is checked below
    // as Reset1.
    const auto form = loadJumperForm("  object Panel1 TRadioPanel\n"
                                     "    Visible true\n"
                                     "    PopupMenu PopupMenu1\n"
                                     "  end\n"
                                     "  object Panel2 TRadioPanel\n"
                                     "    Visible true\n"
                                     "  end\n"
                                     + popupMenuBlock());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *panel = form->control<TRadioPanel>("Panel1");
    QMenu *menu = form->control<TPopupMenu>("PopupMenu1")->items()->subMenu();
    QVERIFY(menu && !menu->isVisible());

    // Without a menu the request goes on to the parent.
    QContextMenuEvent unhandled(QContextMenuEvent::Mouse, QPoint(5, 5), form->control<QWidget>("Panel2")->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form->control<QWidget>("Panel2"), &unhandled);
    QVERIFY(!unhandled.isAccepted());
    QVERIFY(!menu->isVisible());

    const QPoint at = panel->mapToGlobal(QPoint(30, 20));
    // The request carries the global point where it happened. The menu must open there, and
    // QTRY_VERIFY polls until it is shown. It is closed afterwards so it does not stay open beyond
    // the test.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(30, 20), at);
    QApplication::sendEvent(panel, &request);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->geometry().contains(at));
    QCOMPARE(menu->actions(), QList<QAction *>{form->control<TMenuItem>("Reset1")->action()});
    menu->close();
}

void TestTRadioPanel::shouldTakeBorderReadingOrderAndRepaintFromADescription_data()
{
    // Rows pair each description with its effects. bsSingle draws black border pixels.
    // bdRightToLeft turns the layout right to left and clears ParentBiDiMode. ParentBiDiMode true,
    // read after it, brings the left-to-right direction back. FullRepaint false turns on
    // WA_StaticContents.
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<bool>("blackEdge");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("parentBiDiMode");
    QTest::addColumn<bool>("fullRepaint");
    QTest::newRow("defaults") << QByteArray() << false << Qt::LeftToRight << true << true;
    QTest::newRow("single border") << QByteArray("BorderStyle bsSingle\n") << true << Qt::LeftToRight << true << true;
    QTest::newRow("right to left") << QByteArray("BiDiMode bdRightToLeft\n") << false << Qt::RightToLeft << false << true;
    QTest::newRow("right to left, then the parent's again")
        << QByteArray("BiDiMode bdRightToLeft\nParentBiDiMode true\n") << false << Qt::LeftToRight << true << true;
    QTest::newRow("only what it gains repainted") << QByteArray("FullRepaint false\n") << false << Qt::LeftToRight << true << false;
}

void TestTRadioPanel::shouldTakeBorderReadingOrderAndRepaintFromADescription()
{
    QFETCH(QByteArray, properties);
    QFETCH(bool, blackEdge);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, parentBiDiMode);
    QFETCH(bool, fullRepaint);
    const auto form = loadJumperForm("  object Panel1 TRadioPanel\n    Visible true\n" + properties + "  end\n");
    auto *panel = form->control<TRadioPanel>("Panel1");
    const QImage picture = panel->grab().toImage();
    const QRgb black = qRgb(0, 0, 0);
    // The points lie on the top-left corner, the right edge and the bottom edge of the default
    // 194x100 panel. 1,1 lies just inside the border, so it is never black.
    for (const QPoint edge : {QPoint(0, 0), QPoint(193, 50), QPoint(100, 99)})
        QCOMPARE(picture.pixel(edge) == black, blackEdge);
    QVERIFY(picture.pixel(1, 1) != black);
    QCOMPARE(panel->layoutDirection(), direction);
    QCOMPARE(panel->parentBiDiMode(), parentBiDiMode);
    QCOMPARE(panel->fullRepaint(), fullRepaint);
    QCOMPARE(panel->testAttribute(Qt::WA_StaticContents), !fullRepaint);
}

// Anchors are not the panel's to take from a description (FinalAnchors are), nor a form's
// border style; a handler must fit its event.
void TestTRadioPanel::shouldRefuseWhatItDoesNotPublish_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("error");
    // Each row is one property line; the error names the panel's class, or the value set that
    // refused the value.
    QTest::newRow("Anchors") << QByteArray("Anchors [akLeft, akTop]") << "unknown property Anchors of TRadioPanel";
    QTest::newRow("form border style") << QByteArray("BorderStyle bsSizeable") << "bsSizeable is no value of TControlBorderStyle";
    QTest::newRow("caption") << QByteArray("Caption \"Pull\"") << "unknown property Caption of TRadioPanel";
    QTest::newRow("mouse handler of another kind")
        << QByteArray("OnMouseMove MouseDown")
        << "handler MouseDown does not fit OnMouseMove, which needs (QObject *Sender, Vcl::TShiftState Shift, int X, int Y)";
    QTest::newRow("resize handler of another kind")
        << QByteArray("OnCanResize Clicked")
        << "handler Clicked does not fit OnCanResize, which needs (QObject *Sender, int &NewWidth, int &NewHeight, bool &Resize)";
    QTest::newRow("constraints as a whole") << QByteArray("Constraints 5") << "property Constraints cannot be set from a description";
    QTest::newRow("unknown constraint") << QByteArray("Constraints.MinWdth 5") << "unknown property Constraints.MinWdth of TRadioPanel";
    QTest::newRow("constraint not a number") << QByteArray("Constraints.MinWidth \"5\"") << "Constraints.MinWidth takes a number, not a string";
    QTest::newRow("popup menu not a menu") << QByteArray("PopupMenu Form1") << "PopupMenu must name a TPopupMenu; Form1 is a JumperForm";
    QTest::newRow("reading order unknown") << QByteArray("BiDiMode bdUpsideDown") << "bdUpsideDown is no value of TBiDiMode";
}

void TestTRadioPanel::shouldRefuseWhatItDoesNotPublish()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, error);
    // A one-property description of the panel; the refusal message must match the row exactly.
    QCOMPARE(refusalOf("  object Panel1 TRadioPanel\n    " + property + "\n  end\n"), error);
}

// Compiles the moc outputs for JumperForm and LoggingForm once for this test, as the fixture
// header requires, then this file's own.
QTEST_MAIN(TestTRadioPanel)
#include "moc_JumperFixture.cpp"
#include "moc_LoggingForm.cpp"
#include "tst_TRadioPanel.moc"
