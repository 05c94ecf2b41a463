// What a screen reader hears of the real main window, through QAccessible: every circle, jumper
// drawing and popup has a name and a description, and the names follow the user's choices.
#include "AppFixture.h"
#include "Application.h"
#include "TBoardHighlight.h"
#include "TComboBox.h"
#include "TMainForm.h"
#include "TPopupForm.h"
#include "TSetupSupporter.h"
#include "TTwoJumper.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shouldSpeakACirclesTitleAndKind_data();
    void shouldSpeakACirclesTitleAndKind();
    void shouldOpenAndPinACirclesPopupOnPress();
    void shouldFocusThePopupsNamedComboBox_data();
    void shouldFocusThePopupsNamedComboBox();
    void shouldNameFramesAndDialogsByTheirCaptions();
    void shouldGiveEveryKindOfCircleItsWords_data();
    void shouldGiveEveryKindOfCircleItsWords();
    void shouldSpeakAJumpersLabelAndState_data();
    void shouldSpeakAJumpersLabelAndState();
    void shouldRunTheOptionRulesOnPressingAJumper();
    void shouldSpeakThePopupsCaptionAndText();

private:
    TMainForm *form = nullptr;
    QAccessibleInterface *accessible(const char *name) const;
    TBoardHighlight *circle(const char *name) const;
    void showBoard();
};

QAccessibleInterface *TestAccessibility::accessible(const char *name) const
{
    Component *c = form->findComponent(QLatin1String(name));
    return c ? QAccessible::queryAccessibleInterface(c->object()) : nullptr;
}

TBoardHighlight *TestAccessibility::circle(const char *name) const
{
    return qobject_cast<TBoardHighlight *>(form->findComponent(QLatin1String(name))->object());
}

// Shows the main window as the program does and waits for the circles' first paint.
void TestAccessibility::showBoard()
{
    form->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY(circle("HighHighlight")->firstPaintDone());
}

void TestAccessibility::init()
{
    AppFixture::createMainForm(form);
}

void TestAccessibility::cleanup()
{
    AppFixture::freeMainForm(form);
}

void TestAccessibility::shouldSpeakACirclesTitleAndKind_data()
{
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("name");
    for (const char *pull : {"PullHighlight0", "PullHighlight2", "PullHighlight4"})
        QTest::newRow(pull) << pull << "Pull Down/Up";
    QTest::newRow("HighHighlight") << "HighHighlight" << "High Level";
}

void TestAccessibility::shouldSpeakACirclesTitleAndKind()
{
    QFETCH(QString, circle);
    QFETCH(QString, name);
    QAccessibleInterface *iface = accessible(qPrintable(circle));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("settings highlight"));
    QCOMPARE(iface->role(), QAccessible::Button);
    QVERIFY(iface->state().focusable);
    QCOMPARE(iface->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
}

// The press action opens and pins the group's popup, as Enter or Space on the circle do.
void TestAccessibility::shouldOpenAndPinACirclesPopupOnPress()
{
    showBoard();
    accessible("PullHighlight3")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    TBoardHighlight *pull = circle("PullHighlight3");
    QVERIFY(pull->popup() && pull->popup()->isVisible());
    QVERIFY(pull->pinned());
    for (const char *name : {"PullHighlight0", "PullHighlight4"})
        QVERIFY(circle(name)->lit());
}

// When a popup opens, the focus goes to its panel's first control, the combo box, which a
// screen reader names by the label that stands for the choice (the popup's caption where a
// row of jumper labels stands above it) and whose value is the choice.
void TestAccessibility::shouldFocusThePopupsNamedComboBox_data()
{
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("pull") << "PullHighlight0" << "PullCombo" << "Pull / Dn / Up" << "Pull Up";
    QTest::newRow("high") << "HighHighlight" << "HighCombo" << "High Level" << "High 5V";
}

void TestAccessibility::shouldFocusThePopupsNamedComboBox()
{
    QFETCH(QString, circle);
    QFETCH(QString, combo);
    QFETCH(QString, name);
    QFETCH(QString, value);
    showBoard();
    this->circle(qPrintable(circle))->MouseEnter(0);
    TPopupForm *popup = this->circle(qPrintable(circle))->popup();
    QVERIFY(popup);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(popup));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->objectName(), combo);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focus);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Value), value);
    QVERIFY(iface->state().focused);
    QCOMPARE(iface->childCount(), 1); // the list of items
}

// Every window is a frame (the main window) or a dialog (those built in code), named by
// its caption.
void TestAccessibility::shouldNameFramesAndDialogsByTheirCaptions()
{
    // As the program runs: the supporter builds its windows at the first idle moment.
    Application::instance()->setMainForm(form);
    auto noMainForm = qScopeGuard([] { Application::instance()->setMainForm(nullptr); });
    showBoard();
    circle("HighHighlight")->MouseEnter(0);
    QTRY_VERIFY(form->SetSup->PCIForm() && form->SetSup->TechForm());
    QMap<QString, QAccessible::Role> seen;
    for (TForm *window : Application::instance()->forms()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(iface->text(QAccessible::Name), window->caption());
        seen.insert(window->caption(), iface->role());
    }
    QCOMPARE(seen.value(QStringLiteral("Setup")), QAccessible::Window);
    for (const char *dialog : {"High Level", "Instructions for Settings utility", "Technical Support",
                               "QRT-216/224/232(X) Cards installed"})
        QVERIFY2(seen.value(QLatin1String(dialog), QAccessible::NoRole) == QAccessible::Dialog, dialog);
}

// The kinds the product does not use, on a circle of the component set alone.
void TestAccessibility::shouldGiveEveryKindOfCircleItsWords_data()
{
    QTest::addColumn<BoardView::THighlightType>("type");
    QTest::addColumn<QString>("description");
    QTest::newRow("htOptions") << BoardView::htOptions << "information highlight";
    QTest::newRow("htSettings") << BoardView::htSettings << "settings highlight";
    QTest::newRow("htCalibration") << BoardView::htCalibration << "calibration highlight";
}

void TestAccessibility::shouldGiveEveryKindOfCircleItsWords()
{
    QFETCH(BoardView::THighlightType, type);
    QFETCH(QString, description);
    TBoardHighlight circle;
    circle.setHighlightType(type);
    circle.setTitle(QStringLiteral("&Reference Voltage"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&circle);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Reference Voltage"));
}

void TestAccessibility::shouldSpeakAJumpersLabelAndState_data()
{
    QTest::addColumn<QString>("jumper");
    QTest::addColumn<QString>("name");
    QTest::newRow("1.8V") << "High18Jumper" << "1.8V: open";
    QTest::newRow("2.5V") << "High25Jumper" << "2.5V: open";
    QTest::newRow("3.3V") << "High33Jumper" << "3.3V: open";
    QTest::newRow("5V") << "High50Jumper" << "5V: closed";
    QTest::newRow("pull") << "PullJumper" << "Pull / Dn / Up: cap on the middle and right pins";
}

void TestAccessibility::shouldSpeakAJumpersLabelAndState()
{
    QFETCH(QString, jumper);
    QFETCH(QString, name);
    QAccessibleInterface *iface = accessible(qPrintable(jumper));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(!iface->text(QAccessible::Description).isEmpty());
}

// Pressing a jumper through its accessible action runs the option rules as a click does,
// and every drawing then speaks the state it shows.
void TestAccessibility::shouldRunTheOptionRulesOnPressingAJumper()
{
    accessible("High25Jumper")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(accessible("High25Jumper")->text(QAccessible::Name), QStringLiteral("2.5V: closed"));
    QCOMPARE(accessible("High50Jumper")->text(QAccessible::Name), QStringLiteral("5V: open"));
    QCOMPARE(form->HighCombo->currentText(), QStringLiteral("High 2.5V"));
}

// A popup is named by its caption and described by its panel's text; its jumpers keep
// their labels, which moved into it with the panel.
void TestAccessibility::shouldSpeakThePopupsCaptionAndText()
{
    form->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *circle = qobject_cast<TBoardHighlight *>(form->findComponent(QStringLiteral("HighHighlight"))->object());
    QTRY_VERIFY(circle->firstPaintDone());
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    QVERIFY(popup);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(popup);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("High Level"));
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("These jumpers set the voltage level used for a logic high."));
    QCOMPARE(accessible("High18Jumper")->text(QAccessible::Name), QStringLiteral("1.8V: open"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
