#include "BoardFixture.h"
#include "Application.h"
#include "Cursor.h"
#include "Messages.h"
#include "TButton.h"
#include "TMemo.h"
#include "TPopupForm.h"
#include "TStatusBar.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using namespace BoardFixture;

namespace {

QRect outerRect(const TForm *form)
{
    return QRect(Left(form), Top(form), Width(form), Height(form));
}

// Where the tests put the pointer; CursorPos() reads it.
QPoint pointer(-1000, -1000);

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// The pointer at local's place on the widget, and the entry Qt gives the widget for it.
void enterAt(QWidget *widget, QPoint local)
{
    pointer = widget->mapToGlobal(local);
    QEnterEvent event{QPointF(local), QPointF(local), QPointF(pointer)};
    QCoreApplication::sendEvent(widget, &event);
}

// The popup a group shows, whichever circle holds it.
TPopupForm *popupOf(const QList<TBoardHighlight *> &group)
{
    for (TBoardHighlight *circle : group)
        if (circle->popup())
            return circle->popup();
    return nullptr;
}

// How a menu opened over the resting pointer ends.
enum MenuEnd { EntryGivenBack, PointerMovedAway, NoEntryGivenBack, OutAndBackAtOnce };

TButton *button(TPopupForm *popup, const char *name)
{
    return popup->findChild<TButton *>(QLatin1String(name));
}

} // namespace

class tst_TPopupForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shouldLayOutAroundItsPanel_data();
    void shouldLayOutAroundItsPanel();
    void shouldBuildItsSettings();
    void shouldGrowWithItsWindow();
    void shouldOpenWithoutAPanel();
    void shouldEnlargeASmallPanelToTheMinimum();
    void shouldOpenWhereItsPanelSat_data();
    void shouldOpenWhereItsPanelSat();
    void shouldOpenOnHoverAndCloseOnLeavingToThePhoto();
    void shouldLeaveTheHoverAloneForAMenuOverTheRestingPointer_data();
    void shouldLeaveTheHoverAloneForAMenuOverTheRestingPointer();
    void shouldIgnoreAnEntryWithThePointerElsewhere();
    void shouldCloseWhenMovedFromUnderThePointer_data();
    void shouldCloseWhenMovedFromUnderThePointer();
    void shouldCloseOnAnEntryElsewhereWhenItHeardNoLeave();
    void shouldEnterTheCircleItUncoversWhenClosedUnderThePointer_data();
    void shouldEnterTheCircleItUncoversWhenClosedUnderThePointer();
    void shouldPinWhileThePointerIsInThePopup();
    void shouldCloseOnceThePointerIsOutWhenLeavingOverTheFrame_data();
    void shouldCloseOnceThePointerIsOutWhenLeavingOverTheFrame();
    void shouldStayOpenWhenThePointerReturnsFromTheFrame();
    void shouldCloseWhenMinimisedAndComeBackRestored();
    void shouldStayOpenWhenMinimisedWithTheMainWindow_data();
    void shouldStayOpenWhenMinimisedWithTheMainWindow();
    void shouldBecomeTheActiveWindowWhenShownAgain();
    void shouldPinOnAClickAndSurviveLeaving();
    void shouldActLikeDoneOnTheCloseBox();
    void shouldKeepPlaceAndSizeWhenShownAgain();
    void shouldHoldThePopupWhenASecondLinkedCircleIsEnteredFirst();
    void shouldNotOpenOverAnotherWindowOfTheSameCaptionAndTag();
    void shouldLightTheGroupBrighterWhenActive();
    void shouldFocusThePanelOnceBuilt();
    void shouldWalkTheTypeMenuOnATour();
    void shouldCloseAndReopenOnASingleItemTour();
    void shouldDoNothingOnPreviousAndNextWithoutAMenu();
    void shouldStayOpenWhenItsTitleIsMissingFromTheMenu();
    void shouldOpenPinAndCloseFromItsMenuItem();
    void shouldPinAPopupOpenedByHoverFromItsMenuItem();
    void shouldPinNothingOnAClickAfterTheMenuClosedThePopup();
    void shouldBindTheProductItemToTheFirstCircle();
    void shouldOpenFromAMenuChosenWithTheKeyboard();
    void shouldBeFreedWithItsCircleAndThePanelInIt();
    void shouldAnnounceItsTourStepsActivationAndClosing();
};

void tst_TPopupForm::initTestCase()
{
    SetCursorPosSource([] { return pointer; });
}

void tst_TPopupForm::init()
{
    pointer = QPoint(-1000, -1000);
}

void tst_TPopupForm::shouldLayOutAroundItsPanel_data()
{
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<int>("memoHeight");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("memo");
    QTest::addColumn<int>("buttonsTop");
    QTest::addColumn<QList<int>>("buttonLefts");
    QTest::addColumn<int>("statusTop");
    QTest::newRow("pull panel") << QSize(217, 105) << 58 << QSize(217, 214) << QRect(6, 106, 205, 58) << 170
                                << QList<int>{6, 79, 153} << 195;
    QTest::newRow("high panel") << QSize(217, 113) << 58 << QSize(217, 222) << QRect(6, 114, 205, 58) << 178
                                << QList<int>{6, 79, 153} << 203;
    QTest::newRow("memo height 0") << QSize(217, 105) << 0 << QSize(217, 156) << QRect(6, 106, 205, 0) << 112
                                   << QList<int>{6, 79, 153} << 137;
    QTest::newRow("odd width centres Next truncated") << QSize(225, 105) << 58 << QSize(225, 214)
                                                      << QRect(6, 106, 213, 58) << 170 << QList<int>{6, 83, 161}
                                                      << 195;
}

void tst_TPopupForm::shouldLayOutAroundItsPanel()
{
    QFETCH(QSize, panel);
    QFETCH(int, memoHeight);
    QFETCH(QSize, client);
    QFETCH(QRect, memo);
    QFETCH(int, buttonsTop);
    QFETCH(QList<int>, buttonLefts);
    QFETCH(int, statusTop);
    ProductBoard board;
    SetBounds(board.pullPanel, 176, 48, panel.width(), panel.height());
    board.pullPanel->setMemoHeight(memoHeight);
    board.paint();
    board.pull.first()->MouseEnter(0);
    TPopupForm *popup = board.pull.first()->popup();
    QVERIFY(popup);
    QCOMPARE(QSize(popup->clientWidth(), popup->clientHeight()), client);
    QCOMPARE(board.pullPanel->parentWidget(), popup->client());
    QCOMPARE(board.pullPanel->geometry(), QRect(QPoint(0, 0), panel));
    QCOMPARE(popup->findChild<TMemo *>(QStringLiteral("StatusMemo"))->geometry(), memo);
    const char *names[] = {"PreviousButton", "NextButton", "DoneButton"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(button(popup, names[i])->geometry(), QRect(buttonLefts.at(i), buttonsTop, 58, 25));
    QCOMPARE(popup->popupStatus()->geometry(), QRect(0, statusTop, client.width(), 19));
    QCOMPARE(popup->popupStatus()->name(), QStringLiteral("PopupStatus"));
    QCOMPARE(popup->minimumSize(), popup->size());
}

void tst_TPopupForm::shouldBuildItsSettings()
{
    ProductBoard board;
    NotifyEvent activate = [](QObject *) {};
    board.pullPanel->setOnActivate(activate);
    board.pullPanel->setFinalAnchors(Vcl::akLeft | Vcl::akTop | Vcl::akRight);
    board.paint();
    board.pull.first()->MouseEnter(0);
    TPopupForm *popup = board.pull.first()->popup();
    QCOMPARE(popup->owner(), static_cast<Component *>(board.pull.first()));
    QCOMPARE(popup->caption(), QStringLiteral("Pull Down/Up"));
    QCOMPARE(popup->tag(), qint64(BoardView::htSettings));
    QVERIFY(popup->windowFlags() & Qt::Tool);
    QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!popup->autoScroll());
    QVERIFY(popup->onActivate());
    QVERIFY(!popup->onDeactivate());
    QVERIFY(board.pullPanel->isVisible());
    QVERIFY(board.pullPanel->inPopup());
    QCOMPARE(Anchors(board.pullPanel), Vcl::akLeft | Vcl::akTop | Vcl::akRight);
    auto *memo = popup->findChild<TMemo *>(QStringLiteral("StatusMemo"));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->scrollBars(), Vcl::ssVertical);
    QCOMPARE(memo->lines(), board.pullPanel->lines());
    // The memo holds a copy: later lines do not reach it.
    board.pullPanel->setLines({QStringLiteral("later")});
    QCOMPARE(memo->lines().first(), QStringLiteral("Pull resistors."));
    QCOMPARE(button(popup, "NextButton")->text(), QStringLiteral("Next"));
}

// Enlarging the popup grows the memo and keeps the buttons and status bar at the bottom.
void tst_TPopupForm::shouldGrowWithItsWindow()
{
    ProductBoard board;
    board.paint();
    board.pull.first()->MouseEnter(0);
    TPopupForm *popup = board.pull.first()->popup();
    popup->setClientSize(317, 314);
    auto *memo = popup->findChild<TMemo *>(QStringLiteral("StatusMemo"));
    QCOMPARE(memo->geometry(), QRect(6, 106, 305, 158));
    QCOMPARE(button(popup, "PreviousButton")->geometry(), QRect(6, 270, 58, 25));
    QCOMPARE(button(popup, "NextButton")->geometry().top(), 270);
    QVERIFY(qAbs(button(popup, "NextButton")->geometry().center().x() - 158) <= 1);
    QCOMPARE(button(popup, "DoneButton")->geometry(), QRect(253, 270, 58, 25));
    QCOMPARE(popup->popupStatus()->geometry(), QRect(0, 295, 317, 19));
    QCOMPARE(board.pullPanel->geometry(), QRect(0, 0, 217, 105));
}

void tst_TPopupForm::shouldOpenWithoutAPanel()
{
    ProductBoard board;
    board.high->setRadioPanel(nullptr);
    board.image->setCenterOnForm(false);
    board.paint();
    SetBounds(board.image, 300, 200, 662, 296);
    board.high->MouseEnter(0);
    TPopupForm *popup = board.high->popup();
    QCOMPARE(outerRect(popup), QRect(300, 534, 194, 141));
    QVERIFY(popup->findChild<TMemo *>(QStringLiteral("StatusMemo"))->lines().join(QString()).isEmpty());
    QCOMPARE(popup->findChild<TMemo *>(QStringLiteral("StatusMemo"))->height(), 58);
    QCOMPARE(popup->focusWidget(), button(popup, "DoneButton"));
}

void tst_TPopupForm::shouldEnlargeASmallPanelToTheMinimum()
{
    ProductBoard board;
    SetBounds(board.highPanel, 536, 24, 100, 40);
    board.highPanel->setMemoHeight(10);
    board.paint();
    board.high->MouseEnter(0);
    TPopupForm *popup = board.high->popup();
    QCOMPARE(QSize(Width(popup), Height(popup)), QSize(194, 122));
    QCOMPARE(popup->minimumSize(), popup->size());
}

// The popup opens where its panel sat on the window, shifted as far as the board image has
// moved since its first paint, and is pulled back onto the screen once.
void tst_TPopupForm::shouldOpenWhereItsPanelSat_data()
{
    const QSize screen = Application::instance()->screenSize();
    QTest::addColumn<QPoint>("imageNow");
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("shifted by the image's move") << QPoint(300, 200) << 217 << QPoint(380, 6);
    QTest::newRow("left of the screen") << QPoint(-100, 200) << 217 << QPoint(0, 6);
    QTest::newRow("above the screen") << QPoint(300, 150) << 217 << QPoint(380, 0);
    // 221 is the popup's outer width with the 2-pixel frame of the offscreen platform.
    QTest::newRow("beyond the right edge") << QPoint(screen.width() - 200, 200) << 217
                                           << QPoint(screen.width() - 221, 6);
    QTest::newRow("beyond the bottom") << QPoint(300, screen.height()) << 217
                                       << QPoint(380, screen.height() - 218);
    QTest::newRow("wider than the screen ends left of it") << QPoint(300, 200) << screen.width() + 10
                                                           << QPoint(-14, 6);
}

void tst_TPopupForm::shouldOpenWhereItsPanelSat()
{
    QFETCH(QPoint, imageNow);
    QFETCH(int, panelWidth);
    QFETCH(QPoint, expected);
    ProductBoard board;
    board.image->setCenterOnForm(false);
    SetBounds(board.pullPanel, 176, 48, panelWidth, 105);
    board.paint();
    QCOMPARE(QPoint(board.image->designLeft(), board.image->designTop()), QPoint(96, 242));
    SetBounds(board.image, imageNow.x(), imageNow.y(), 662, 296);
    board.pull.first()->MouseEnter(0);
    TPopupForm *popup = board.pull.first()->popup();
    QCOMPARE(Width(popup) - popup->clientWidth(), 4);
    QCOMPARE(QPoint(Left(popup), Top(popup)), expected);
}

// ---- the states of a group's popup

void tst_TPopupForm::shouldOpenOnHoverAndCloseOnLeavingToThePhoto()
{
    ProductBoard board;
    board.paint();
    board.pull.at(2)->MouseEnter(0);
    TPopupForm *popup = board.pull.at(2)->popup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popupOf(board.pull), popup); // one popup for the group
    QVERIFY(!board.pull.at(2)->pinned());
    for (TBoardHighlight *circle : board.pull)
        QVERIFY(circle->lit());

    pointer = QPoint(Left(popup) - 5, Top(popup) - 5);
    board.pull.at(2)->MouseLeave(0);
    QVERIFY(popup->isHidden());
    const QImage shown = board.image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (TBoardHighlight *circle : board.pull) {
        QVERIFY(!circle->lit());
        QCOMPARE(shown.copy(circle->geometry()), circle->restImage());
    }
}

// A menu opened from the keyboard takes the resting pointer without moving it: Qt reports a
// leave, then an entry when the menu gives the pointer back. The hovered group's popup stays
// as it was, unless the pointer is elsewhere by the time the menu closes. Qt may also give no
// entry back, and then no leave when the pointer goes: the circle is left once the pointer is
// out of it, and the next entry is the user's, even when the pointer is back before the
// circle looks at it again (a motion out of the circle tells it at once).
void tst_TPopupForm::shouldLeaveTheHoverAloneForAMenuOverTheRestingPointer_data()
{
    QTest::addColumn<int>("end");
    QTest::newRow("pointer still on the circle") << int(EntryGivenBack);
    QTest::newRow("pointer moved away meanwhile") << int(PointerMovedAway);
    QTest::newRow("no entry given back, pointer goes") << int(NoEntryGivenBack);
    QTest::newRow("no entry given back, pointer out and back at once") << int(OutAndBackAtOnce);
}

void tst_TPopupForm::shouldLeaveTheHoverAloneForAMenuOverTheRestingPointer()
{
    QFETCH(int, end);
    ProductBoard board;
    QVERIFY(board.showPainted());
    TBoardHighlight *circle = board.high;
    pointer = circle->mapToGlobal(circle->rect().center());
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    QVERIFY(popup->isVisible());

    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(board.form->mapToGlobal(QPoint(5, 5)));
    QTRY_COMPARE(QApplication::activePopupWidget(), &menu);
    leave(circle);
    QVERIFY(popup->isVisible());
    QVERIFY(circle->lit());

    if (end == PointerMovedAway)
        pointer = QPoint(-500, -500);
    menu.hide();
    if (end == PointerMovedAway) {
        QTRY_VERIFY(popup->isHidden());
        QVERIFY(!circle->lit());
        return;
    }
    if (end == NoEntryGivenBack) {
        QVERIFY(popup->isVisible());
        pointer = QPoint(-500, -500); // away, with no event heard
        QTRY_VERIFY(popup->isHidden());
        QVERIFY(!circle->lit());
        enterAt(circle, QPoint(2, 2));
        QVERIFY(popup->isVisible());
        QVERIFY(circle->lit());
        return;
    }
    if (end == OutAndBackAtOnce) {
        pointer = QPoint(-500, -500);
        QWindow elsewhere;
        QMouseEvent motion(QEvent::MouseMove, QPointF(1, 1), QPointF(pointer), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(&elsewhere, &motion);
        QVERIFY(popup->isHidden());
        QVERIFY(!circle->lit());
        enterAt(circle, QPoint(2, 2));
        QVERIFY(popup->isVisible());
        QVERIFY(circle->lit());
        return;
    }
    enterAt(circle, circle->rect().center());
    QCoreApplication::processEvents();
    QVERIFY(popup->isVisible());
    QVERIFY(circle->lit());
    // The next real leave is heard again.
    pointer = QPoint(-500, -500);
    leave(circle);
    QVERIFY(popup->isHidden());
}

// When a window closes over another part of the main window, Qt can pass an entry on to
// the widget it last had under the pointer: no circle opens for a pointer elsewhere.
void tst_TPopupForm::shouldIgnoreAnEntryWithThePointerElsewhere()
{
    ProductBoard board;
    board.paint();
    TBoardHighlight *circle = board.high;
    pointer = circle->mapToGlobal(QPoint(-20, -20));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(pointer));
    QCoreApplication::sendEvent(circle, &enter);
    QVERIFY(!circle->lit());
    QVERIFY(!circle->popup() || circle->popup()->isHidden());
}

// A window manager that moves the popup from under the resting pointer tells Qt the new
// place only after the leave: the popup looks again, and closes once the pointer is out.
void tst_TPopupForm::shouldCloseWhenMovedFromUnderThePointer_data()
{
    QTest::addColumn<bool>("onCircle");
    QTest::newRow("pointer left on the photo") << false;
    QTest::newRow("pointer left on the circle, entered again") << true;
}

void tst_TPopupForm::shouldCloseWhenMovedFromUnderThePointer()
{
    QFETCH(bool, onCircle);
    ProductBoard board;
    QVERIFY(board.showPainted());
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    const QPoint circleCentre = circle->mapToGlobal(circle->rect().center());
    if (onCircle) // the popup stands over its circle, the pointer on both
        popup->move(circleCentre - QPoint(popup->width() / 2, popup->height() / 2));
    pointer = onCircle ? circleCentre : popup->geometry().center();
    circle->MouseLeave(0);
    QVERIFY(popup->closeOnLeave());

    leave(popup); // heard while the popup still seems to stand under the pointer
    QVERIFY(popup->isVisible());
    if (onCircle) {
        // The circle hears the pointer back before the popup hears it gone.
        enterAt(circle, circle->mapFromGlobal(pointer));
    }
    popup->move(popup->pos() + QPoint(400, 300));
    QTRY_VERIFY(popup->isHidden() || !popup->closeOnLeave());
    if (!onCircle) {
        QVERIFY(popup->isHidden());
        QVERIFY(!circle->lit());
        return;
    }
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(circle->lit());
    QVERIFY(!circle->pinned());
    QVERIFY(!popup->closeOnLeave());
}

// Qt can lose track of the pointer in a popup when another window is shown or activated,
// and give the popup no leave when the pointer goes: an entry heard in another window's
// control shows it has gone.
void tst_TPopupForm::shouldCloseOnAnEntryElsewhereWhenItHeardNoLeave()
{
    ProductBoard board;
    QVERIFY(board.showPainted());
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    pointer = popup->geometry().center();
    circle->MouseLeave(0); // on into the popup
    QVERIFY(popup->closeOnLeave());

    TBoardHighlight *other = board.pull.at(0);
    enterAt(other, other->rect().center());
    QVERIFY(popup->isHidden());
    QVERIFY(!circle->lit());
    QVERIFY(other->lit());
}

// A popup closed from under the resting pointer (one of its buttons clicked) uncovers what lies
// below: a circle there has the pointer, whether or not Qt tells it so. A popup closed with the
// pointer resting elsewhere leaves the circle under the pointer as it was.
void tst_TPopupForm::shouldEnterTheCircleItUncoversWhenClosedUnderThePointer_data()
{
    QTest::addColumn<QString>("closedBy"); // a button of the popup, its menu item, or none: closed from the keyboard
    QTest::addColumn<int>("under"); // the circle under the pointer: a pull circle, the high circle (-1), none (-2)
    QTest::addColumn<bool>("pointerOnPopup");
    QTest::addColumn<bool>("entered"); // whether the circle under the pointer is lit after
    QTest::newRow("Previous over a circle of its own group") << "PreviousButton" << 2 << true << true;
    QTest::newRow("Done over a circle of the other group") << "DoneButton" << -1 << true << true;
    QTest::newRow("Done over the photo") << "DoneButton" << -2 << true << false;
    QTest::newRow("closed with the pointer on a circle beside it") << "" << 2 << false << false;
    // Closed on purpose from its menu item: opening again at once would undo the choice.
    QTest::newRow("closed from its menu item over a circle of its group") << "menu" << 2 << true << false;
}

void tst_TPopupForm::shouldEnterTheCircleItUncoversWhenClosedUnderThePointer()
{
    QFETCH(QString, closedBy);
    QFETCH(int, under);
    QFETCH(bool, pointerOnPopup);
    QFETCH(bool, entered);
    ProductBoard board;
    QVERIFY(board.showPainted());
    SendMessage(board.image, StartTourMessage); // the pull popup, pinned; Previous steps the tour
    TPopupForm *popup = board.pull.first()->popup();
    QVERIFY(popup && popup->isVisible());
    TBoardHighlight *below = under >= 0 ? board.pull.at(under) : under == -1 ? board.high : nullptr;
    const QPoint spot = below ? below->mapToGlobal(below->rect().center())
                              : board.image->mapToGlobal(QPoint(8, board.image->height() - 8));
    popup->move(spot - QPoint(popup->width() / 2, popup->height() / 2) + (pointerOnPopup ? QPoint() : QPoint(400, 300)));
    pointer = spot;
    QCOMPARE(popup->frameGeometry().contains(pointer), pointerOnPopup);

    if (closedBy.isEmpty())
        popup->close();
    else if (closedBy == QLatin1String("menu"))
        board.topItem(QStringLiteral("&Settings"))->item(0)->action()->trigger();
    else
        QTest::mouseClick(button(popup, qPrintable(closedBy)), Qt::LeftButton);
    QVERIFY(popup->isHidden());
    if (!entered) {
        QCoreApplication::processEvents(); // an entry would be queued
        QVERIFY(popup->isHidden());
        for (TBoardHighlight *circle : board.pull)
            QVERIFY2(!circle->lit(), qPrintable(circle->objectName()));
        QVERIFY(!board.high->lit());
        return;
    }
    QTRY_VERIFY(below->lit());
    const TPopupForm *shown = below == board.high ? board.high->popup() : popup;
    QVERIFY(shown && shown->isVisible());
    // Opened as by a hover: its holder not pinned, closing once the pointer leaves circle and popup.
    const TBoardHighlight *holder = below == board.high ? board.high : board.pull.first();
    QVERIFY(!holder->pinned());
}

void tst_TPopupForm::shouldPinWhileThePointerIsInThePopup()
{
    ProductBoard board;
    board.paint();
    TBoardHighlight *circle = board.pull.at(1);
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    TMenuItem *item = board.topItem(QStringLiteral("&Settings"))->item(0);

    pointer = outerRect(popup).topLeft(); // the caption bar's corner is inside
    circle->MouseLeave(0);
    QVERIFY(popup->isVisible());
    QVERIFY(circle->pinned());
    QVERIFY(popup->closeOnLeave());
    QVERIFY(item->checked());

    // From the caption bar onto the Next button and between controls: still inside.
    pointer = outerRect(popup).center();
    leave(popup);
    leave(button(popup, "NextButton"));
    leave(board.pullPanel);
    QVERIFY(popup->isVisible());

    // Out of the outer rectangle, by its right edge: closes, unchecks, unlights.
    pointer = QPoint(Left(popup) + Width(popup), Top(popup) + 10);
    leave(button(popup, "NextButton"));
    QVERIFY(popup->isHidden());
    QVERIFY(!popup->closeOnLeave());
    QVERIFY(!item->checked());
    for (TBoardHighlight *linked : board.pull)
        QVERIFY(!linked->lit());
}

// The caption bar and borders belong to the window manager: the popup hears the pointer
// leave its client area for them, and nothing when it goes on from there.
void tst_TPopupForm::shouldCloseOnceThePointerIsOutWhenLeavingOverTheFrame_data()
{
    QTest::addColumn<Qt::Edge>("edge");
    QTest::newRow("caption bar") << Qt::TopEdge;
    QTest::newRow("left border") << Qt::LeftEdge;
    QTest::newRow("bottom border") << Qt::BottomEdge;
}

void tst_TPopupForm::shouldCloseOnceThePointerIsOutWhenLeavingOverTheFrame()
{
    QFETCH(Qt::Edge, edge);
    ProductBoard board;
    board.paint();
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    const QRect outer = outerRect(popup);
    pointer = outer.center();
    circle->MouseLeave(0);
    QVERIFY(popup->closeOnLeave());

    // On the frame of that edge, then 20 pixels beyond it.
    const QPoint c = outer.center();
    const QPoint onFrame = edge == Qt::TopEdge ? QPoint(c.x(), outer.top())
                         : edge == Qt::LeftEdge ? QPoint(outer.left(), c.y())
                                                : QPoint(c.x(), outer.bottom());
    const QPoint outward = edge == Qt::TopEdge ? QPoint(0, -20) : edge == Qt::LeftEdge ? QPoint(-20, 0) : QPoint(0, 20);
    pointer = onFrame;
    QVERIFY(!popup->geometry().contains(pointer));
    leave(popup);
    QVERIFY(popup->isVisible());

    pointer = onFrame + outward;
    QTRY_VERIFY(popup->isHidden());
    QVERIFY(!circle->lit());
    QVERIFY(!board.topItem(QStringLiteral("&Settings"))->item(1)->checked());
}

// Back from the frame into the client area, the popup stays, and stops looking.
void tst_TPopupForm::shouldStayOpenWhenThePointerReturnsFromTheFrame()
{
    ProductBoard board;
    board.paint();
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    pointer = outerRect(popup).center();
    circle->MouseLeave(0);
    pointer = QPoint(outerRect(popup).center().x(), Top(popup) + 1);
    leave(popup);
    pointer = popup->geometry().center();
    QTest::qWait(150); // several looks at the pointer, all inside
    pointer = QPoint(-500, -500); // out, but with no leave heard after the return
    QTest::qWait(150);
    QVERIFY(popup->isVisible());
}

// Minimised on its own, the popup is off the screen: it closes as by its close box, and the
// next showing brings it back as a normal, active window.
void tst_TPopupForm::shouldCloseWhenMinimisedAndComeBackRestored()
{
    ProductBoard board;
    QVERIFY(board.showPainted());
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    circle->Click();
    TPopupForm *popup = circle->popup();
    QVERIFY(board.topItem(QStringLiteral("&Settings"))->item(1)->checked());

    popup->showMinimized();
    QTRY_VERIFY(popup->isHidden());
    QVERIFY(!circle->lit());
    QVERIFY(!board.topItem(QStringLiteral("&Settings"))->item(1)->checked());

    pointer = QPoint(-500, -500);
    circle->MouseEnter(0);
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->isMinimized());
    QTRY_VERIFY(popup->isActiveWindow());
}

// Minimised with the main window, the popup stays open for when the main window returns.
// A window manager minimises the group one window after another and may restore the main
// window before the program hears the popup's minimising: still the group's.
void tst_TPopupForm::shouldStayOpenWhenMinimisedWithTheMainWindow_data()
{
    QTest::addColumn<bool>("mainRestoredFirst");
    QTest::newRow("main window still minimised") << false;
    QTest::newRow("main window restored first") << true;
}

void tst_TPopupForm::shouldStayOpenWhenMinimisedWithTheMainWindow()
{
    QFETCH(bool, mainRestoredFirst);
    ProductBoard board;
    Application::instance()->setMainForm(board.form);
    QVERIFY(board.showPainted());
    board.high->MouseEnter(0);
    board.high->Click();
    TPopupForm *popup = board.high->popup();
    board.form->showMinimized();
    if (mainRestoredFirst)
        board.form->showNormal();
    popup->showMinimized();
    QCoreApplication::processEvents(); // what the window manager's minimising leads to
    QVERIFY(popup->isVisible());
    QVERIFY(board.high->pinned());
    QVERIFY(board.topItem(QStringLiteral("&Settings"))->item(1)->checked());
    Application::instance()->setMainForm(nullptr);
}

// Shown again after it was closed, the popup is the active window, so the group glows.
void tst_TPopupForm::shouldBecomeTheActiveWindowWhenShownAgain()
{
    ProductBoard board;
    QVERIFY(board.showPainted());
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    TPopupForm *popup = circle->popup();
    QTRY_VERIFY(popup->isActiveWindow());
    pointer = QPoint(-500, -500);
    circle->MouseLeave(0);
    QVERIFY(popup->isHidden());
    board.form->activateWindow();
    QTRY_VERIFY(board.form->isActiveWindow());

    circle->MouseEnter(0);
    QTRY_VERIFY(popup->isActiveWindow());
    QCOMPARE(&circle->shownImage(), &circle->glowImage());
}

void tst_TPopupForm::shouldPinOnAClickAndSurviveLeaving()
{
    ProductBoard board;
    board.paint();
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    circle->Click();
    TPopupForm *popup = circle->popup();
    QVERIFY(circle->pinned());
    QVERIFY(!popup->closeOnLeave());
    QVERIFY(board.topItem(QStringLiteral("&Settings"))->item(1)->checked());

    pointer = QPoint(-50, -50);
    circle->MouseLeave(0);
    QVERIFY(popup->isVisible());
    pointer = outerRect(popup).center();
    leave(button(popup, "DoneButton"));
    pointer = QPoint(-50, -50);
    leave(popup);
    QVERIFY(popup->isVisible());
    QVERIFY(circle->lit());

    // Done hides it, returns the circle to rest and clears the check mark.
    QTest::mouseClick(button(popup, "DoneButton"), Qt::LeftButton);
    QVERIFY(popup->isHidden());
    QVERIFY(!circle->lit());
    QVERIFY(!board.topItem(QStringLiteral("&Settings"))->item(1)->checked());
    const QImage shown = board.image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(circle->geometry()), circle->restImage());
}

void tst_TPopupForm::shouldActLikeDoneOnTheCloseBox()
{
    ProductBoard board;
    board.paint();
    board.pull.first()->MouseEnter(0);
    board.pull.first()->Pin();
    TPopupForm *popup = board.pull.first()->popup();
    popup->close();
    QVERIFY(popup->isHidden());
    QVERIFY(!board.pull.at(4)->lit());
    QVERIFY(!board.topItem(QStringLiteral("&Settings"))->item(0)->checked());
    QVERIFY(board.pull.first()->popup() == popup); // hidden, not freed
}

// A popup shown again keeps the place and size the user gave it, is not placed or focused
// again, and its holder is not pinned any more.
void tst_TPopupForm::shouldKeepPlaceAndSizeWhenShownAgain()
{
    ProductBoard board;
    board.paint();
    TBoardHighlight *circle = board.high;
    circle->MouseEnter(0);
    circle->Click();
    TPopupForm *popup = circle->popup();
    const QSize first = popup->size();
    SetBounds(popup, 40, 50, Width(popup) + 30, Height(popup) + 20);
    popup->resize(first - QSize(50, 50)); // refused below the first size
    QCOMPARE(popup->size(), first);
    popup->resize(first + QSize(30, 20));
    popup->move(40, 50);
    QCOMPARE(outerRect(popup).topLeft(), QPoint(40, 50));
    QTest::mouseClick(button(popup, "DoneButton"), Qt::LeftButton);

    circle->MouseEnter(0);
    QVERIFY(popup->isVisible());
    QVERIFY(!circle->pinned());
    QCOMPARE(outerRect(popup).topLeft(), QPoint(40, 50));
    QCOMPARE(popup->size(), first + QSize(30, 20));
}

// The circle entered first builds and holds the group's popup; its buttons act for it.
void tst_TPopupForm::shouldHoldThePopupWhenASecondLinkedCircleIsEnteredFirst()
{
    ProductBoard board;
    board.paint();
    board.pull.at(3)->MouseEnter(0);
    TPopupForm *popup = board.pull.at(3)->popup();
    QVERIFY(popup);
    for (int i : {0, 1, 2, 4})
        QVERIFY(!board.pull.at(i)->popup());
    QCOMPARE(popup->owner(), static_cast<Component *>(board.pull.at(3)));

    // Leaving any circle of the group closes the popup through its holder.
    pointer = QPoint(-50, -50);
    board.pull.at(0)->MouseLeave(0);
    QVERIFY(popup->isHidden());

    board.pull.at(0)->MouseEnter(0);
    QVERIFY(popup->isVisible());
    QVERIFY(!board.pull.at(0)->popup());
    QTest::mouseClick(button(popup, "NextButton"), Qt::LeftButton);
    QVERIFY(popup->isHidden());
    QVERIFY(board.high->popup() && board.high->popup()->isVisible());
    QVERIFY(board.high->pinned());
}

void tst_TPopupForm::shouldNotOpenOverAnotherWindowOfTheSameCaptionAndTag()
{
    ProductBoard board;
    TForm stranger(board.form);
    stranger.setCaption(QStringLiteral("High Level"));
    stranger.setTag(BoardView::htSettings);
    board.paint();
    board.high->MouseEnter(0);
    QVERIFY(board.high->lit());
    QVERIFY(!board.high->popup());
    board.high->Click(); // nothing to pin
    QVERIFY(!board.high->pinned());

    stranger.setTag(BoardView::htOptions); // another type's window does not count
    board.pull.first()->MouseEnter(0);
    QVERIFY(board.pull.first()->popup());
}

// ---- activation and focus

void tst_TPopupForm::shouldLightTheGroupBrighterWhenActive()
{
    ProductBoard board;
    QList<QPair<QString, QObject *>> events;
    board.pullPanel->setOnActivate([&](QObject *sender) { events.append({QStringLiteral("activate"), sender}); });
    board.pullPanel->setOnDeactivate([&](QObject *sender) { events.append({QStringLiteral("deactivate"), sender}); });
    board.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.form));
    board.form->activateWindow();
    QTRY_VERIFY(board.form->isActiveWindow());

    board.pull.at(1)->MouseEnter(0);
    TPopupForm *popup = board.pull.at(1)->popup();
    QTRY_VERIFY(popup->isActiveWindow());
    for (TBoardHighlight *circle : board.pull) {
        QVERIFY(circle->popupActive());
        QCOMPARE(&circle->shownImage(), &circle->glowImage());
    }
    QVERIFY(!board.high->popupActive());
    QCOMPARE(events.value(0), qMakePair(QStringLiteral("activate"), static_cast<QObject *>(popup)));

    // Another window becomes active: the group shows its lit image, the popup stays.
    board.pull.at(1)->Click();
    board.form->activateWindow();
    QTRY_VERIFY(!board.pull.at(0)->popupActive());
    QCOMPARE(&board.pull.at(0)->shownImage(), &board.pull.at(0)->litImage());
    QVERIFY(popup->isVisible());
    QCOMPARE(events.last(), qMakePair(QStringLiteral("deactivate"), static_cast<QObject *>(popup)));

    // Pinning again gives the popup the focus, and so the activation, back.
    board.pull.at(4)->Click();
    QTRY_VERIFY(popup->isActiveWindow());
    QTRY_VERIFY(board.pull.at(0)->popupActive());

    // Closing leaves the rest image, whatever the activation does.
    popup->close();
    QTRY_VERIFY(!board.pull.at(0)->popupActive());
    QCOMPARE(&board.pull.at(0)->shownImage(), &board.pull.at(0)->restImage());
}

void tst_TPopupForm::shouldFocusThePanelOnceBuilt()
{
    ProductBoard board;
    QList<QObject *> entered;
    board.pullPanel->setOnEnter([&](QObject *sender) { entered << sender; });
    board.paint();
    board.pull.first()->MouseEnter(0);
    TPopupForm *popup = board.pull.first()->popup();
    QCOMPARE(entered, QList<QObject *>{board.pullPanel});
    QCOMPARE(popup->focusWidget(), board.pullPanel);
    // Activation arriving later does not raise it a second time.
    QTRY_VERIFY(popup->isActiveWindow());
    QCOMPARE(entered.size(), 1);
    // Pinning gives the focus back to the control that last had it.
    auto *next = button(popup, "NextButton");
    next->setFocus(Qt::TabFocusReason);
    board.pull.first()->Pin();
    QCOMPARE(popup->focusWidget(), next);
}

// ---- the tour

void tst_TPopupForm::shouldWalkTheTypeMenuOnATour()
{
    ProductBoard board;
    board.paint();
    TPopupForm *pull = nullptr;
    QCOMPARE(SendMessage(board.image, StartTourMessage), qintptr(0));
    pull = board.pull.first()->popup();
    QVERIFY(pull && pull->isVisible());
    QCOMPARE(pull->caption(), QStringLiteral("Pull Down/Up"));
    QVERIFY(board.pull.first()->pinned());
    TMenuItem *settings = board.topItem(QStringLiteral("&Settings"));
    QVERIFY(settings->item(0)->checked());

    QTest::mouseClick(button(pull, "NextButton"), Qt::LeftButton);
    TPopupForm *high = board.high->popup();
    QVERIFY(pull->isHidden());
    QVERIFY(high && high->isVisible());
    QVERIFY(board.high->pinned());
    QVERIFY(!settings->item(0)->checked());
    QVERIFY(settings->item(1)->checked());

    QTest::mouseClick(button(high, "NextButton"), Qt::LeftButton);
    QVERIFY(high->isHidden());
    QVERIFY(pull->isVisible());
    QVERIFY(board.pull.first()->pinned());

    QTest::mouseClick(button(pull, "PreviousButton"), Qt::LeftButton);
    QVERIFY(pull->isHidden());
    QVERIFY(high->isVisible());

    QTest::mouseClick(button(high, "PreviousButton"), Qt::LeftButton);
    QVERIFY(pull->isVisible());
    QVERIFY(high->isHidden());

    // Message 1186 again: the first stop is shown again, pinned.
    QTest::mouseClick(button(pull, "DoneButton"), Qt::LeftButton);
    SendMessage(board.image, StartTourMessage);
    QVERIFY(pull->isVisible());
    QVERIFY(board.pull.first()->pinned());
    SendMessage(board.image, StartTourMessage);
    QVERIFY(pull->isVisible());
}

void tst_TPopupForm::shouldCloseAndReopenOnASingleItemTour()
{
    ProductBoard board;
    delete board.high;
    board.paint();
    SendMessage(board.image, StartTourMessage);
    TPopupForm *popup = board.pull.first()->popup();
    QSignalSpy closed(popup, &TForm::closed);
    QTest::mouseClick(button(popup, "NextButton"), Qt::LeftButton);
    QCOMPARE(closed.size(), 1);
    QVERIFY(popup->isVisible());
    QVERIFY(board.pull.first()->pinned());
    QVERIFY(board.topItem(QStringLiteral("&Settings"))->item(0)->checked());
}

void tst_TPopupForm::shouldDoNothingOnPreviousAndNextWithoutAMenu()
{
    ProductBoard board;
    board.image->setMenu(nullptr);
    board.paint();
    SendMessage(board.image, StartTourMessage);
    TPopupForm *popup = board.pull.first()->popup();
    QTest::mouseClick(button(popup, "NextButton"), Qt::LeftButton);
    QTest::mouseClick(button(popup, "PreviousButton"), Qt::LeftButton);
    QVERIFY(popup->isVisible());
    QVERIFY(!board.high->popup());
}

void tst_TPopupForm::shouldStayOpenWhenItsTitleIsMissingFromTheMenu()
{
    ProductBoard board;
    board.paint();
    board.high->setTitle(QStringLiteral("Renamed")); // the menu keeps the old caption
    board.high->MouseEnter(0);
    board.high->Pin();
    TPopupForm *popup = board.high->popup();
    QTest::mouseClick(button(popup, "NextButton"), Qt::LeftButton);
    QVERIFY(popup->isVisible());
    QVERIFY(!board.pull.first()->popup());
}

// ---- the menu items

void tst_TPopupForm::shouldOpenPinAndCloseFromItsMenuItem()
{
    ProductBoard board;
    board.paint();
    TMenuItem *item = board.topItem(QStringLiteral("&Settings"))->item(1);
    item->action()->trigger();
    TPopupForm *popup = board.high->popup();
    QVERIFY(popup && popup->isVisible());
    QVERIFY(board.high->pinned());
    QVERIFY(item->checked());
    QCOMPARE(popup->focusWidget(), board.highPanel);

    item->action()->trigger();
    QVERIFY(popup->isHidden());
    QVERIFY(!item->checked());
    QVERIFY(!board.high->lit());

    item->action()->trigger(); // comes back, pinned again
    QVERIFY(popup->isVisible());
    QVERIFY(board.high->pinned());
    QVERIFY(item->checked());
}

void tst_TPopupForm::shouldPinAPopupOpenedByHoverFromItsMenuItem()
{
    ProductBoard board;
    board.paint();
    TMenuItem *item = board.topItem(QStringLiteral("&Settings"))->item(0);
    board.pull.at(2)->MouseEnter(0);
    TPopupForm *popup = board.pull.at(2)->popup();
    QVERIFY(!item->checked());
    item->action()->trigger();
    QVERIFY(popup->isVisible());
    QVERIFY(board.pull.at(2)->pinned());
    QVERIFY(item->checked());
    // The item is bound to the first circle; the popup is reached through the group.
    QVERIFY(!board.pull.first()->popup());
    item->action()->trigger();
    QVERIFY(popup->isHidden());
    QVERIFY(!item->checked());
}

// The pointer rests on a circle while its popup is closed from the keyboard's menu choice;
// a click there finds no popup on screen to pin. Checking the item would leave a check mark
// on a hidden popup, and the next choice of the item would only "close" it again.
void tst_TPopupForm::shouldPinNothingOnAClickAfterTheMenuClosedThePopup()
{
    ProductBoard board;
    board.paint();
    TBoardHighlight *circle = board.pull.at(3);
    TMenuItem *item = board.topItem(QStringLiteral("&Settings"))->item(0);
    circle->MouseEnter(0);
    circle->Click();
    TPopupForm *popup = circle->popup();
    QVERIFY(item->checked());
    item->action()->trigger();
    QVERIFY(popup->isHidden());

    circle->Click();
    QVERIFY(!item->checked());
    QVERIFY(popup->isHidden());

    item->action()->trigger(); // the next choice opens it, pinned
    QVERIFY(popup->isVisible());
    QVERIFY(item->checked());
    QVERIFY(circle->pinned());
}

void tst_TPopupForm::shouldBindTheProductItemToTheFirstCircle()
{
    ProductBoard board;
    board.paint();
    board.topItem(QStringLiteral("&Settings"))->item(0)->click();
    QVERIFY(board.pull.first()->popup());
    QCOMPARE(popupOf(board.pull), board.pull.first()->popup());
}

void tst_TPopupForm::shouldOpenFromAMenuChosenWithTheKeyboard()
{
    ProductBoard board;
    board.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.form));
    board.form->activateWindow();
    QTRY_VERIFY(board.form->isActiveWindow());
    QTRY_VERIFY(board.high->firstPaintDone());
    TMenuItem *settings = board.topItem(QStringLiteral("&Settings"));
    board.high->MouseEnter(0);
    TPopupForm *popup = board.high->popup();
    board.form->activateWindow();
    QTRY_VERIFY(board.form->isActiveWindow());

    QMenuBar *bar = board.form->menuBar();
    QTest::keyClick(bar, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(settings->subMenu()->isVisible());
    QTest::keyClick(settings->subMenu(), Qt::Key_H);
    QTRY_VERIFY(settings->item(1)->checked());
    QVERIFY(popup->isVisible());
    QVERIFY(board.high->pinned());

    board.form->activateWindow();
    QTRY_VERIFY(board.form->isActiveWindow());
    QTest::keyClick(bar, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(settings->subMenu()->isVisible());
    QTest::keyClick(settings->subMenu(), Qt::Key_H);
    QTRY_VERIFY(popup->isHidden());
    QVERIFY(!settings->item(1)->checked());
}

// ---- lifetime

void tst_TPopupForm::shouldBeFreedWithItsCircleAndThePanelInIt()
{
    ProductBoard board;
    board.paint();
    board.high->MouseEnter(0);
    QPointer<TPopupForm> popup = board.high->popup();
    QPointer<TRadioPanel> panel = board.highPanel;
    delete board.high;
    QVERIFY(!popup);
    QVERIFY(!panel);
    QVERIFY(!board.form->findComponent(QStringLiteral("HighPanel")));
}

// Built on its own, the popup tells whoever listens what its buttons and the window manager
// did: Previous and Next ask for a step and leave it open, Done closes it, announcing that
// before it hides.
void tst_TPopupForm::shouldAnnounceItsTourStepsActivationAndClosing()
{
    TPopupForm::Design design;
    design.caption = QStringLiteral("Alone");
    design.description = QStringLiteral("no panel");
    design.tag = 7;
    std::unique_ptr<TPopupForm> popup(TPopupForm::Build(nullptr, design));
    QCOMPARE(popup->caption(), QStringLiteral("Alone"));
    QCOMPARE(popup->accessibleDescription(), QStringLiteral("no panel"));
    QCOMPARE(popup->tag(), qint64(7));
    QVERIFY(popup->isHidden());
    QSignalSpy steps(popup.get(), &TPopupForm::tourStepRequested);
    QSignalSpy active(popup.get(), &TPopupForm::activeChanged);
    bool visibleWhenClosing = false;
    int closings = 0;
    QObject::connect(popup.get(), &TPopupForm::closing, [&] {
        ++closings;
        visibleWhenClosing = popup->isVisible();
    });
    popup->Open();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->focusWidget(), button(popup.get(), "DoneButton"));
    QTRY_COMPARE(active.count(), 1);
    QCOMPARE(active.at(0).at(0).toBool(), true);

    QTest::mouseClick(button(popup.get(), "PreviousButton"), Qt::LeftButton);
    QTest::mouseClick(button(popup.get(), "NextButton"), Qt::LeftButton);
    QCOMPARE(steps.count(), 2);
    QCOMPARE(steps.at(0).at(0).toInt(), -1);
    QCOMPARE(steps.at(1).at(0).toInt(), 1);
    QVERIFY(popup->isVisible());
    QCOMPARE(closings, 0);

    QTest::mouseClick(button(popup.get(), "DoneButton"), Qt::LeftButton);
    QCOMPARE(closings, 1);
    QVERIFY(visibleWhenClosing);
    QVERIFY(popup->isHidden());
}

QTEST_MAIN(tst_TPopupForm)
#include "tst_TPopupForm.moc"
