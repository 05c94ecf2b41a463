/*
 * Checks what a description gives both TTwoJumper and TThreeJumper alike: mouse handlers bound by
 * name and logged by JumperForm, Constraints that hold for the stored and later sizes, and the
 * errors for properties and handlers the classes do not publish. Every data function goes through
 * addRowsForBothClasses, which puts the class name in the first column. Each test splices that
 * name into the description text it hands to loadJumperForm or refusalOf. This file also compiles
 * the fixture's moc outputs once, at its end.
 */
#include "JumperFixture.h"
#include "JumperWidget.h"

#include <QTest>

// What both jumper drawings publish beside their own properties, taken from a description:
// the mouse events, the constraints and a control's border style.
class TestJumperWidget : public QObject
{
    Q_OBJECT

private slots:
    void shouldRaiseMouseEventsBoundByADescription_data();
    void shouldRaiseMouseEventsBoundByADescription();
    void shouldKeepWithinConstraintsFromADescription_data();
    void shouldKeepWithinConstraintsFromADescription();
    void shouldRefuseWhatItDoesNotPublish_data();
    void shouldRefuseWhatItDoesNotPublish();

};

// A row for each jumper class, whose name leads the row's name and fills its first column.
template<class... Values>
static void addRowsForBothClasses(const char *name, const Values &...values)
{
    // The left fold expands to addRow(...) << QByteArray(className) << v1 << v2 ..., so the values
    // must follow the order and types of the columns declared after className. For example, "left
    // click" gets the rows "TTwoJumper: left click" and "TThreeJumper: left click".
    for (const char *className : {"TTwoJumper", "TThreeJumper"})
        (QTest::addRow("%s: %s", className, name) << QByteArray(className) << ... << values);
}

// The click comes between the release's OnMouseDown and OnMouseUp; a right click clicks nothing.
void TestJumperWidget::shouldRaiseMouseEventsBoundByADescription_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("log");
    addRowsForBothClasses("left click", int(Qt::LeftButton),
                          QStringList{"J down mbLeft [ssLeft] 3,4", "J click", "J up mbLeft [] 3,4"});
    addRowsForBothClasses("right click", int(Qt::RightButton),
                          QStringList{"J down mbRight [ssRight] 3,4", "J up mbRight [] 3,4"});
    addRowsForBothClasses("middle click with shift", int(Qt::MiddleButton),
                          QStringList{"J down mbMiddle [ssShift|ssMiddle] 3,4", "J up mbMiddle [ssShift] 3,4"});
}

// Press and release at the same point 3,4. The held buttons are the pressed one after the press
// and none after the release, so the Shift entries show whether a button is in the logged state.
void TestJumperWidget::shouldRaiseMouseEventsBoundByADescription()
{
    QFETCH(QByteArray, className);
    QFETCH(int, button);
    QFETCH(QStringList, log);
    const auto form = loadJumperForm("  object Panel1 TRadioPanel\n"
                                     "    object J " + className + "\n"
                                     "      OnMouseDown MouseDown\n"
                                     "      OnMouseMove MouseMove\n"
                                     "      OnMouseUp MouseUp\n"
                                     "      OnClick Clicked\n"
                                     "    end\n"
                                     "  end\n");
    auto *jumper = form->control<JumperWidget>("J");
    const auto pressed = Qt::MouseButton(button);
    // Shift is pressed only for the middle-button row, to check that keys and buttons are merged
    // in one state set.
    const Qt::KeyboardModifiers keys = pressed == Qt::MiddleButton ? Qt::ShiftModifier : Qt::NoModifier;
    sendMouse(jumper, QEvent::MouseButtonPress, pressed, pressed, keys, QPoint(3, 4));
    sendMouse(jumper, QEvent::MouseButtonRelease, pressed, Qt::NoButton, keys, QPoint(3, 4));
    QCOMPARE(form->log, log);

    // The pointer moving with no button down is heard too, once OnMouseMove is bound.
    form->log.clear();
    // Binding OnMouseMove must turn on mouse tracking; otherwise Qt delivers no move events
    // without a held button.
    QVERIFY(jumper->hasMouseTracking());
    sendMouse(jumper, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::AltModifier, QPoint(5, 6));
    QCOMPARE(form->log, QStringList{"J move [ssAlt] 5,6"});
}

// The limits hold for the size stored after them and for a size set later.
void TestJumperWidget::shouldKeepWithinConstraintsFromADescription_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("later");
    addRowsForBothClasses("stored width over MaxWidth", QByteArray("Constraints.MaxWidth 30\nWidth 60\nHeight 18\n"),
                          QSize(30, 18), QSize(30, 1));
    addRowsForBothClasses("stored height under MinHeight", QByteArray("Constraints.MinHeight 25\nWidth 40\nHeight 18\n"),
                          QSize(40, 25), QSize(100, 25));
    addRowsForBothClasses("a limit set after the size", QByteArray("Width 40\nHeight 18\nConstraints.MaxHeight 12\n"),
                          QSize(40, 12), QSize(100, 1));
}

void TestJumperWidget::shouldKeepWithinConstraintsFromADescription()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, properties);
    QFETCH(QSize, stored);
    QFETCH(QSize, later);
    // The property lines from the row go between the object line and its end unindented.
    const auto form = loadJumperForm("  object J " + className + "\n" + properties + "  end\n");
    auto *jumper = form->control<JumperWidget>("J");
    QCOMPARE(jumper->size(), stored);
    // The same 100x1 bounds for every row, so each limit shows against one request.
    SetBounds(jumper, 0, 0, 100, 1);
    QCOMPARE(jumper->size(), later);
}

// A jumper's border is a control's (bsNone, bsSingle), never a form's; it has no pop-up menu,
// and its handlers must fit their events.
void TestJumperWidget::shouldRefuseWhatItDoesNotPublish_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("error"); // %1: the class; empty: accepted
    addRowsForBothClasses("border style bsNone", QByteArray("BorderStyle bsNone"), QString());
    addRowsForBothClasses("form border style", QByteArray("BorderStyle bsSizeable"),
                          QStringLiteral("bsSizeable is no value of TControlBorderStyle"));
    addRowsForBothClasses("tool window border style", QByteArray("BorderStyle bsToolWindow"),
                          QStringLiteral("bsToolWindow is no value of TControlBorderStyle"));
    addRowsForBothClasses("pop-up menu", QByteArray("PopupMenu Form1"), QStringLiteral("unknown property PopupMenu of %1"));
    addRowsForBothClasses("mouse handler of another kind", QByteArray("OnMouseDown Clicked"),
                          QStringLiteral("handler Clicked does not fit OnMouseDown, which needs (QObject *Sender, "
                                         "Vcl::TMouseButton Button, Vcl::TShiftState Shift, int X, int Y)"));
    addRowsForBothClasses("unknown constraint", QByteArray("Constraints.Width 5"),
                          QStringLiteral("unknown property Constraints.Width of %1"));
}

// An error with %1 is completed with the row's class name; an empty one means the description must
// be accepted.
void TestJumperWidget::shouldRefuseWhatItDoesNotPublish()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, property);
    QFETCH(QString, error);
    const QString expected = error.contains(QLatin1String("%1")) ? error.arg(QLatin1String(className)) : error;
    QCOMPARE(refusalOf("  object J " + className + "\n    " + property + "\n  end\n"), expected);
}

// The moc outputs for JumperForm and LoggingForm are included here once, as the fixture header
// requires, followed by this file's own.
QTEST_MAIN(TestJumperWidget)
#include "moc_JumperFixture.cpp"
#include "moc_LoggingForm.cpp"
#include "tst_JumperWidget.moc"
