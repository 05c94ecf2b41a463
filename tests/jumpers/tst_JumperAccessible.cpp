/*
 * Tests the accessibility interface of the jumper widgets: the role, name and description built
 * from a jumper's state and the label beside it, the Label relation, and the toggle and press
 * actions. Each test gets a new TRadioPanel from init, adds a jumper and TLabels to it as
 * children, and queries the interface Qt returns for the jumper. cleanup destroys the panel, and
 * with it everything a test parented to it. capSide reads the painted picture, so the words for a
 * three-pin cap are checked against what is drawn. The label rows are data of LabelPlace, so one
 * test covers many placements.
 */
#include "JumperAccessible.h"
#include "TLabel.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <memory>

using namespace Jumpers;

namespace {

// One label a test puts on a parent: its geometry in the parent's coordinates, its caption, and
// whether it starts hidden.
struct LabelPlace
{
    QRect rect;
    QString caption;
    // Defaults to shown, so a row that gives only a rectangle and a caption adds a visible label.
    bool hidden = false;
};

// Returns the interface Qt's accessibility framework gives for the widget. Only the first test
// checks it for null; the others use it directly.
QAccessibleInterface *accessible(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

} // namespace

// Registers the list type, so it can serve as a QTest data column in
// shouldTakeTheNearestOverlappingLabelAsTheOneBeside_data.
Q_DECLARE_METATYPE(QList<LabelPlace>)

class TestJumperAccessible : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shouldPresentATwoPinJumperAsACheckBoxNamedByItsLabel_data();
    void shouldPresentATwoPinJumperAsACheckBoxNamedByItsLabel();
    void shouldNameThePinsAThreePinJumpersCapJoins_data();
    void shouldNameThePinsAThreePinJumpersCapJoins();
    void shouldTakeTheNearestOverlappingLabelAsTheOneBeside_data();
    void shouldTakeTheNearestOverlappingLabelAsTheOneBeside();
    void shouldNotTakeALabelOnAnotherParentAsBesideIt();
    void shouldClickLikeTheMouseOnThePressAction();

private:
    // A radio panel as the description builds it: the jumpers and labels are its children.
    std::unique_ptr<TRadioPanel> panel;
    TLabel *addLabel(QWidget *parent, const LabelPlace &place);
    static QString capSide(JumperWidget *jumper);
};

// Auto size is turned off before the geometry and caption are set, so the rectangle from the row
// is the one the test measures against. The parent owns the label, and visibility follows !hidden.
TLabel *TestJumperAccessible::addLabel(QWidget *parent, const LabelPlace &place)
{
    auto *label = new TLabel;
    label->setParent(parent);
    label->setAutoSize(false);
    label->setGeometry(place.rect);
    label->setCaption(place.caption);
    label->setVisible(!place.hidden);
    return label;
}

// Which end of the widget the cap colour lies towards, from the painted picture.
QString TestJumperAccessible::capSide(JumperWidget *jumper)
{
    // Converting to RGB32 lets each pixel be compared as an exact QRgb with the cap colour
    // resolved through the widget's palette. The loops sum the coordinates of every matching
    // pixel.
    const QImage image = jumper->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb cap = toQColor(jumper->jumperColor(), jumper->palette()).rgb();
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == cap) {
                sx += x;
                sy += y;
                ++n;
            }
    // With no pixel of the cap colour, as for an open three-pin jumper, there is no side to
    // report.
    if (n == 0)
        return QStringLiteral("none");
    // Offset of the cap pixels' centroid from the picture's centre. For a 43x18 picture the centre
    // x is 21; cap pixels averaging x 10 give dx -11 and dy near 0, so the side is "left". When
    // |dx| equals |dy|, the side is top or bottom.
    const double dx = sx / n - (image.width() - 1) / 2.0;
    const double dy = sy / n - (image.height() - 1) / 2.0;
    if (std::abs(dx) > std::abs(dy))
        return dx < 0 ? QStringLiteral("left") : QStringLiteral("right");
    return dy < 0 ? QStringLiteral("top") : QStringLiteral("bottom");
}

void TestJumperAccessible::init()
{
    // A fixed 217x113 panel for every test. The jumpers and labels in each test are created with
    // it as parent, so each test starts with no children.
    panel = std::make_unique<TRadioPanel>(); panel->resize(217, 113);
}

void TestJumperAccessible::cleanup()
{
    panel.reset();
}

void TestJumperAccessible::shouldPresentATwoPinJumperAsACheckBoxNamedByItsLabel_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("open") << false << "2.5V: open" << "Two-pin jumper, open. A click closes it.";
    QTest::newRow("closed") << true << "2.5V: closed" << "Two-pin jumper, closed. A click opens it.";
}

// The jumper covers x 88..105, y 16..49. The label covers x 84..107, y 52..67, below it and
// sharing its columns, so the label's caption leads the name.
void TestJumperAccessible::shouldPresentATwoPinJumperAsACheckBoxNamedByItsLabel()
{
    QFETCH(bool, closed);
    QFETCH(QString, name);
    QFETCH(QString, description);
    auto *jumper = new TTwoJumper(panel.get());
    jumper->setGeometry(88, 16, 18, 34);
    jumper->setOrientation(otLeft);
    jumper->setClosed(closed);
    addLabel(panel.get(), {QRect(84, 52, 24, 16), QStringLiteral("2.5V")});

    QAccessibleInterface *iface = accessible(jumper);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QVERIFY(iface->state().checkable);
    // The checked state mirrors closed, which is what the row's name says.
    QCOMPARE(bool(iface->state().checked), closed);
}

// The words name the pins where the cap shows on screen, whichever way the drawing is
// turned: checked against the painted picture, not against a second table.
void TestJumperAccessible::shouldNameThePinsAThreePinJumpersCapJoins_data()
{
    QTest::addColumn<TJumperState>("state");
    QTest::addColumn<TOrientationType>("orientation");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("capSide");
    QTest::newRow("open") << jsOpen << otUp << "open" << "none";
    QTest::newRow("left, up") << jsLeft << otUp << "cap on the left and middle pins" << "left";
    QTest::newRow("right, up") << jsRight << otUp << "cap on the middle and right pins" << "right";
    QTest::newRow("left, down") << jsLeft << otDown << "cap on the middle and right pins" << "right";
    QTest::newRow("right, down") << jsRight << otDown << "cap on the left and middle pins" << "left";
    QTest::newRow("left, turned left") << jsLeft << otLeft << "cap on the middle and bottom pins" << "bottom";
    QTest::newRow("right, turned left") << jsRight << otLeft << "cap on the top and middle pins" << "top";
    QTest::newRow("left, turned right") << jsLeft << otRight << "cap on the top and middle pins" << "top";
    QTest::newRow("right, turned right") << jsRight << otRight << "cap on the middle and bottom pins" << "bottom";
}

// Runs each row's state and orientation through the painted picture first, then through the
// accessible words. Both must agree on which pins the cap joins.
void TestJumperAccessible::shouldNameThePinsAThreePinJumpersCapJoins()
{
    QFETCH(TJumperState, state);
    QFETCH(TOrientationType, orientation);
    QFETCH(QString, words);
    QFETCH(QString, capSide);
    auto *jumper = new TThreeJumper(panel.get());
    // Sized for its orientation before the first paint, as a description does.
    jumper->setGeometry(88, 44, isVertical(orientation) ? 18 : 43, isVertical(orientation) ? 43 : 18);
    jumper->setOrientation(orientation);
    jumper->setJumperState(state);
    // The label covers x 64..152, y 0..40, above the jumper and across its columns. Its two-line
    // caption comes back in the name as "Pull / Dn / Up", with the line break shown as " / ".
    addLabel(panel.get(), {QRect(64, 0, 89, 41), QStringLiteral("Pull\r\nDn / Up")});

    QCOMPARE(TestJumperAccessible::capSide(jumper), capSide);
    QAccessibleInterface *iface = accessible(jumper);
    // A three-pin jumper has more than two states, so it is offered as a Button rather than a
    // CheckBox.
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Pull / Dn / Up: ") + words);
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("Three-pin jumper, %1. A click moves the cap on.").arg(words));
}

// A label is beside the jumper only when it shares at least one pixel column with it. In "ends
// just left", x 40..63 stops at 63 and misses 64; in "one pixel of overlap", x 81..104 shares
// column 81. Among the candidates, the nearest in y wins. "near" ends 3 pixels above the jumper's
// top row, while "far" starts 11 below its bottom row. In the tie row both labels are 3 pixels
// away. A label that overlaps the jumper beats one 3 pixels away.
void TestJumperAccessible::shouldTakeTheNearestOverlappingLabelAsTheOneBeside_data()
{
    QTest::addColumn<QList<LabelPlace>>("labels");
    QTest::addColumn<QString>("name");
    // The jumper stands at x 64..81, y 16..49.
    const QRect below(60, 52, 24, 16);
    QTest::newRow("no label") << QList<LabelPlace>{} << "open";
    QTest::newRow("label below") << QList<LabelPlace>{{below, "1.8V"}} << "1.8V: open";
    QTest::newRow("nearer above wins over farther below")
        << QList<LabelPlace>{{QRect(60, 60, 24, 16), "far"}, {QRect(60, 0, 24, 14), "near"}} << "near: open";
    QTest::newRow("tie goes to the first child")
        << QList<LabelPlace>{{QRect(60, 52, 24, 16), "first"}, {QRect(60, 0, 24, 14), "second"}} << "first: open";
    QTest::newRow("overlapping the jumper counts as nearest")
        << QList<LabelPlace>{{below, "below"}, {QRect(40, 20, 30, 10), "across"}} << "across: open";
    QTest::newRow("ends just left of it")
        << QList<LabelPlace>{{QRect(40, 52, 24, 16), "left"}} << "open";
    QTest::newRow("starts just right of it")
        << QList<LabelPlace>{{QRect(82, 52, 24, 16), "right"}} << "open";
    QTest::newRow("one pixel of overlap is enough")
        << QList<LabelPlace>{{QRect(81, 52, 24, 16), "edge"}} << "edge: open";
    QTest::newRow("hidden label is skipped")
        << QList<LabelPlace>{{below, "hidden", true}, {QRect(60, 80, 24, 16), "shown"}} << "shown: open";
    QTest::newRow("empty caption is skipped")
        << QList<LabelPlace>{{below, " "}, {QRect(60, 80, 24, 16), "text"}} << "text: open";
}

void TestJumperAccessible::shouldTakeTheNearestOverlappingLabelAsTheOneBeside()
{
    QFETCH(QList<LabelPlace>, labels);
    QFETCH(QString, name);
    auto *jumper = new TTwoJumper(panel.get());
    jumper->setGeometry(64, 16, 18, 34);
    for (const LabelPlace &place : labels)
        addLabel(panel.get(), place);
    QCOMPARE(accessible(jumper)->text(QAccessible::Name), name);

    // The Label relation must hold exactly the label besideLabel picks, or be empty when it finds
    // none. That keeps the name and the relation from disagreeing.
    const auto related = accessible(jumper)->relations(QAccessible::Label);
    const TLabel *beside = JumperAccessible::besideLabel(jumper);
    QCOMPARE(related.isEmpty(), beside == nullptr);
    if (beside)
        QCOMPARE(related.constFirst().first->object(), beside);
}

// A label in another panel does not name the jumper, however close it is.
void TestJumperAccessible::shouldNotTakeALabelOnAnotherParentAsBesideIt()
{
    // A plain widget, not a child of the panel. The label on it sits where "label below" puts one,
    // yet the jumper stays unnamed, because only labels on the jumper's own parent are searched.
    QWidget other;
    auto *jumper = new TTwoJumper(panel.get());
    jumper->setGeometry(64, 16, 18, 34);
    addLabel(&other, {QRect(60, 52, 24, 16), QStringLiteral("1.8V")});
    QCOMPARE(accessible(jumper)->text(QAccessible::Name), QStringLiteral("open"));
}

// Three actions fire OnClick, each as a mouse click would. Toggle closes the two-pin jumper, press
// opens it again, and press moves the three-pin cap from its starting state to jsLeft.
void TestJumperAccessible::shouldClickLikeTheMouseOnThePressAction()
{
    auto *two = new TTwoJumper(panel.get());
    auto *three = new TThreeJumper(panel.get());
    int clicks = 0;
    two->setOnClick([&](QObject *) { ++clicks; });
    three->setOnClick([&](QObject *) { ++clicks; });

    QAccessibleActionInterface *twoActions = accessible(two)->actionInterface();
    QVERIFY(twoActions);
    QVERIFY(twoActions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    twoActions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(two->closed());
    twoActions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!two->closed());

    accessible(three)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(three->jumperState(), jsLeft);
    QCOMPARE(clicks, 3);

    // Disabled, it offers no press and ignores one, as it ignores the mouse.
    three->setEnabled(false);
    // The interface is queried again after disabling. The state and the click count staying at
    // jsLeft and 3 show that the press did nothing.
    QAccessibleActionInterface *threeActions = accessible(three)->actionInterface();
    QVERIFY(!threeActions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    threeActions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(three->jumperState(), jsLeft);
    QCOMPARE(clicks, 3);
}

// Builds the application and runs every private slot. The moc output for the class defined in this
// file is included after it.
QTEST_MAIN(TestJumperAccessible)
#include "tst_JumperAccessible.moc"
