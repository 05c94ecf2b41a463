/*
 * Qt Test suite for TBoardHighlight circles placed on a TBoardImage, driven mostly through the
 * BoardFixture helpers ProductBoard, addCircle, loadBoardForm and the small helpers below. It
 * checks the three ring images made at a circle's first paint and which of them is shown. It also
 * checks how circles with the same title and type form a group that lights, turns popup-active,
 * shares a radio panel and checks one menu item together. Further tests cover keyboard focus and
 * Tab order, the type menus the circles add to the board's main menu, and loading circles from
 * text descriptions. Images and menus are inspected only after a paint (grab or paint), because
 * the tests treat that first paint as the moment both are made.
 */
#include "BoardFixture.h"
#include "Application.h"
#include "ComponentRegistry.h"
#include "DescriptionReader.h"
#include "RingBlend.h"
#include "TPopupForm.h"

#include <QApplication>
#include <QTest>

using namespace BoardFixture;
using BoardView::THighlightType;

namespace {

// Names the three images a circle can show; data rows carry these values as int.
enum Shown { Rest, Lit, Glow };

// Maps a Shown value to the matching image of the circle; any value other than Rest or Lit yields
// the glow image. The reference points into the circle, so it must not outlive it.
const QImage &imageOf(const TBoardHighlight *circle, int which)
{
    return which == Rest ? circle->restImage() : which == Lit ? circle->litImage() : circle->glowImage();
}

// A board painted in one colour with one circle on it, painted once.
struct OneCircle
{
    // Members are built in declaration order, so the form exists before the image is parented to
    // its client, and the image exists before the circle is made its child.
    TForm form;
    TBoardImage *image = new TBoardImage(form.client());
    TBoardHighlight *circle = new TBoardHighlight(image);

    OneCircle(QColor background, QSize size, THighlightType type = BoardView::htSettings)
    {
        // The board is pinned at the origin with a fixed 300 x 300 size and a stretched 10 x 10
        // solid picture, so every board pixel is the background colour and any circle area copies
        // that colour alone.
        image->setCenterOnForm(false);
        image->setAutoSize(false);
        SetBounds(image, 0, 0, 300, 300);
        image->setStretch(true);
        image->setPicture(bitmapPicture(solidImage(10, 10, background)));
        // The circle sits at (10, 20), well inside the board, so its whole rectangle is covered by
        // the picture.
        SetBounds(circle, 10, 20, size.width(), size.height());
        circle->setHighlightType(type);
        // Painting the board paints its child circle too; that is the circle's first paint, so its
        // images exist once the constructor returns.
        image->grab();
    }
};

// Shows and activates the form, as a person meets it.
void showActive(TForm *form)
{
    // Activation, not just exposure, is needed for the tests that move the keyboard focus.
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

// Presses the Tab key where the keyboard focus is, and names where it went.
QString tab(TForm *form)
{
    QWidget *focus = QApplication::focusWidget();
    // With nothing focused the key goes to the form itself. The name returned is empty when the
    // focus ends on no widget, which callers use as a failure signal.
    QTest::keyClick(focus ? focus : form, Qt::Key_Tab);
    focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows for the slot of the same
// stem.
class tst_TBoardHighlight : public QObject
{
    Q_OBJECT

private slots:
    void shouldStartWithTheDefaults();
    void shouldCaptureWhatTheBoardPaints();
    void shouldRenderOnlyAtTheFirstPaint();
    void shouldLightTheLinkedGroupOnEnteringOne();
    void shouldLinkCirclesOfTheSameTitleAndType_data();
    void shouldLinkCirclesOfTheSameTitleAndType();
    void shouldLinkNothingOutsideABoardImage();
    void shouldTellEveryLinkedCircleOfPopupActivity();
    void shouldShowTheImageOfLitAndPopupActive_data();
    void shouldShowTheImageOfLitAndPopupActive();
    void shouldDeriveThePlainTitleAndNameStem_data();
    void shouldDeriveThePlainTitleAndNameStem();
    void shouldShareTheRadioPanelOnlyWithLinkedCircles();
    void shouldRaiseOnClickWithTheCircleOnAClick();
    void shouldReachMouseEnterWhenThePointerEnters();
    void shouldWalkTheCirclesInMenuOrderWithTab();
    void shouldOpenAndPinOnAKeyOnTheFocusedCircle_data();
    void shouldOpenAndPinOnAKeyOnTheFocusedCircle();
    void shouldDrawTheFocusMarkOnlyWhileFocused();
    void shouldBuildTheProductsMenus();
    void shouldKeepTheTypeMenusInTheirOrder_data();
    void shouldKeepTheTypeMenusInTheirOrder();
    void shouldNameTheMenusByTheFirstFreeNumber_data();
    void shouldNameTheMenusByTheFirstFreeNumber();
    void shouldGiveTwoItemsForTheSameTitleOfTwoTypes();
    void shouldCreateAnEmptyTypeMenuForAnEmptyTitle();
    void shouldNotUseALookAlikeTypeMenu();
    void shouldMakeNoMenusWithoutABoardMenu();
    void shouldMarkTheGroupsItemOnSetMenuChecked();
    void shouldBeBuiltFromADescription();
    void shouldRaiseMouseEventsBesideItsOwnClick_data();
    void shouldRaiseMouseEventsBesideItsOwnClick();
    void shouldRenderWithinConstraintsFromADescription_data();
    void shouldRenderWithinConstraintsFromADescription();
    void shouldTakeWhatItPublishesFromADescription_data();
    void shouldTakeWhatItPublishesFromADescription();
};

void tst_TBoardHighlight::shouldStartWithTheDefaults()
{
    // A circle with no parent, so no board, menu, popup or panel can be attached yet.
    TBoardHighlight circle;
    QCOMPARE(circle.size(), QSize(65, 65));
    QCOMPARE(circle.highlightType(), BoardView::htSettings);
    QCOMPARE(circle.ringColor(), TColor(0x00FFFF));
    QCOMPARE(circle.restIntensity(), 0.5f);
    // Popups are created by default, which is why tests that only look at lighting turn
    // createPopup off first.
    QVERIFY(circle.createPopup());
    QVERIFY(!circle.lit() && !circle.pinned() && !circle.popupActive());
    QVERIFY(!circle.popup() && !circle.boardMenu() && !circle.radioPanel());
    QVERIFY(circle.title().isEmpty());
}

// The circle blends over exactly what the board shows around it: the photo scaled once.
void tst_TBoardHighlight::shouldCaptureWhatTheBoardPaints()
{
    ProductBoard board;
    board.paint();
    // The board's own painted image is the reference every circle's capture is compared against.
    const QImage painted = board.image->PaintedImage();
    // Covers the five pull circles and the high circle alike.
    for (TBoardHighlight *circle : board.pull + QList<TBoardHighlight *>{board.high}) {
        const QRect box = circle->geometry();
        // QRect::bottomRight() is (x + width - 1, y + height - 1), so these two checks compare the
        // first and last pixel of the rest image with the matching board pixels.
        QCOMPARE(circle->restImage().pixel(0, 0), painted.pixel(box.topLeft()));
        QCOMPARE(circle->restImage().pixel(box.width() - 1, box.height() - 1), painted.pixel(box.bottomRight()));
        // The images are the ring blended over exactly that.
        const RingBlend::RingImages blended = RingBlend::Blend(painted.copy(box), RingBlend::StyleOf(circle->highlightType()));
        QCOMPARE(circle->restImage(), blended.rest);
        QCOMPARE(circle->litImage(), blended.lit);
        QCOMPARE(circle->glowImage(), blended.glow);
    }
    // Each kind blends its own ring.
    for (THighlightType type : {BoardView::htOptions, BoardView::htSettings, BoardView::htCalibration}) {
        // Fresh 41 x 25 circles on a white board, one per type, each compared with a blend made
        // directly from a white image of that size.
        OneCircle one(Qt::white, QSize(41, 25), type);
        const RingBlend::RingImages blended = RingBlend::Blend(solidImage(41, 25, Qt::white), RingBlend::StyleOf(type));
        QCOMPARE(one.circle->restImage(), blended.rest);
        QCOMPARE(one.circle->glowImage(), blended.glow);
    }
    // The grab is converted to RGB32 so its pixels can be compared with the stored images.
    const QImage shown = board.image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TBoardHighlight *circle = board.pull.at(1);
    QCOMPARE(shown.copy(circle->geometry()), circle->restImage());
    // The pixel just left of the circle still shows the plain board, so the circle draws only
    // inside its own geometry.
    QCOMPARE(shown.pixel(circle->x() - 1, circle->y()), painted.pixel(circle->x() - 1, circle->y()));
}

// Later paints copy the images of the first one; changing the photo or the type later
// shows nothing new.
void tst_TBoardHighlight::shouldRenderOnlyAtTheFirstPaint()
{
    OneCircle board(Qt::black, QSize(65, 65));
    // This rest image was made at the constructor's first paint over a black board.
    const QImage rest = board.circle->restImage();
    // After the first paint the board turns white and the type changes; neither may re-render the
    // circle.
    board.image->setPicture(bitmapPicture(solidImage(10, 10, Qt::white)));
    board.circle->setHighlightType(BoardView::htOptions);
    const QImage shown = board.image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(board.circle->restImage(), rest);
    // The circle still shows its original rest image while the board around it has repainted white
    // at (0, 0).
    QCOMPARE(shown.copy(board.circle->geometry()), rest);
    QCOMPARE(shown.pixel(0, 0), qRgb(255, 255, 255));
}

void tst_TBoardHighlight::shouldLightTheLinkedGroupOnEnteringOne()
{
    ProductBoard board;
    // Without popups, entering a circle only lights; nothing opens or closes.
    for (TBoardHighlight *circle : board.pull + QList<TBoardHighlight *>{board.high})
        circle->setCreatePopup(false);
    board.paint();
    // Entering the middle pull circle lights all five pull circles, but not the high circle of the
    // other title.
    board.pull.at(2)->MouseEnter(0);
    for (TBoardHighlight *circle : board.pull)
        QVERIFY(circle->lit());
    QVERIFY(!board.high->lit());

    const QImage shown = board.image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (TBoardHighlight *circle : board.pull)
        QCOMPARE(shown.copy(circle->geometry()), circle->litImage());
    QCOMPARE(shown.copy(board.high->geometry()), board.high->restImage());

    // Leaving never unlights; without a popup nothing closes the group.
    board.pull.at(2)->MouseLeave(0);
    board.pull.at(0)->MouseEnter(0);
    board.pull.at(0)->MouseLeave(0);
    for (TBoardHighlight *circle : board.pull)
        QVERIFY(circle->lit());
}

void tst_TBoardHighlight::shouldLinkCirclesOfTheSameTitleAndType_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<THighlightType>("type");
    QTest::addColumn<int>("count");
    // Six is the five pull circles plus the extra one; in every other row the extra circle is
    // linked only to itself, so title and type must match exactly, ampersand and case included.
    QTest::newRow("same title and type") << QStringLiteral("&Pull Down/Up") << BoardView::htSettings << 6;
    QTest::newRow("other type") << QStringLiteral("&Pull Down/Up") << BoardView::htOptions << 1;
    QTest::newRow("title differs in case") << QStringLiteral("&pull Down/Up") << BoardView::htSettings << 1;
    QTest::newRow("title differs in the ampersand") << QStringLiteral("Pull Down/Up") << BoardView::htSettings << 1;
}

void tst_TBoardHighlight::shouldLinkCirclesOfTheSameTitleAndType()
{
    QFETCH(QString, title);
    QFETCH(THighlightType, type);
    QFETCH(int, count);
    ProductBoard board;
    // The extra circle is added last, with no radio panel.
    TBoardHighlight *extra = board.addCircle(QStringLiteral("Extra"), QRect(0, 0, 20, 20), title, nullptr, type);
    const QList<TBoardHighlight *> linked = extra->LinkedCircles();
    QCOMPARE(linked.size(), count);
    QVERIFY(linked.contains(extra));
    // The group list starts with the first pull circle, not with the newly added one.
    if (count > 1)
        QCOMPARE(linked.first(), board.pull.first());
}

// Only a parent of class exactly TBoardImage links circles.
void tst_TBoardHighlight::shouldLinkNothingOutsideABoardImage()
{
    // A plain QWidget parent, not a TBoardImage.
    QWidget parent;
    auto *a = new TBoardHighlight(&parent);
    auto *b = new TBoardHighlight(&parent);
    a->setTitle(QStringLiteral("Same"));
    b->setTitle(QStringLiteral("Same"));
    a->setCreatePopup(false);
    b->setCreatePopup(false);
    // Even the circle itself is missing from the list here, whereas under a board the list always
    // contains the asking circle.
    QVERIFY(a->LinkedCircles().isEmpty());
    a->MouseEnter(0);
    // Entering still lights the circle alone; the same-titled sibling stays dark.
    QVERIFY(a->lit());
    QVERIFY(!b->lit());
}

// Bringing circles to the front reorders the parent's children while the group is walked;
// every linked circle must still be reached once.
void tst_TBoardHighlight::shouldTellEveryLinkedCircleOfPopupActivity()
{
    ProductBoard board;
    TBoardHighlight *middle = board.pull.at(2);
    // Both arguments true: the whole group turns popup-active, and the high circle is left alone.
    middle->SetPopupActive(true, true);
    for (TBoardHighlight *circle : board.pull)
        QVERIFY(circle->popupActive());
    QVERIFY(!board.high->popupActive());
    // The group now paints above the other circles, the active one first raised.
    const QList<TBoardHighlight *> order = board.image->findChildren<TBoardHighlight *>(Qt::FindDirectChildrenOnly);
    // The high circle is now lowest, with the middle circle just above it, since it was raised
    // first and the other members after it.
    QCOMPARE(order.first(), board.high);
    QCOMPARE(order.at(1), middle);
    // With both arguments false only the middle circle clears its flag; the first pull circle
    // stays popup-active.
    middle->SetPopupActive(false, false);
    QVERIFY(!middle->popupActive());
    QVERIFY(board.pull.at(0)->popupActive());
}

void tst_TBoardHighlight::shouldShowTheImageOfLitAndPopupActive_data()
{
    QTest::addColumn<bool>("lit");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("expected");
    // Either lit or popup-active alone shows the lit image; only both together show the glow
    // image.
    QTest::newRow("neither") << false << false << int(Rest);
    QTest::newRow("lit") << true << false << int(Lit);
    QTest::newRow("popup active only") << false << true << int(Lit);
    QTest::newRow("both") << true << true << int(Glow);
}

void tst_TBoardHighlight::shouldShowTheImageOfLitAndPopupActive()
{
    QFETCH(bool, lit);
    QFETCH(bool, active);
    QFETCH(int, expected);
    OneCircle board(Qt::black, QSize(65, 65));
    // Popups are off so entering lights the circle without opening anything.
    board.circle->setCreatePopup(false);
    if (lit)
        board.circle->MouseEnter(0);
    // Sets the popup state directly, whether or not the circle was entered.
    board.circle->SetPopupActive(active, true);
    const QImage shown = board.image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(board.circle->geometry()), imageOf(board.circle, expected));
    // Unlight clears the lit state set by entering.
    board.circle->Unlight();
    QVERIFY(!board.circle->lit());
}

void tst_TBoardHighlight::shouldDeriveThePlainTitleAndNameStem_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("stem");
    // The plain title drops every ampersand; the stem keeps only ASCII letters, digits and
    // underscores and drops leading digits.
    QTest::newRow("product pull") << QStringLiteral("&Pull Down/Up") << QStringLiteral("Pull Down/Up")
                                  << QStringLiteral("PullDownUp");
    QTest::newRow("product high") << QStringLiteral("&High Level") << QStringLiteral("High Level")
                                  << QStringLiteral("HighLevel");
    // Two ampersands are both removed, not read as one escaped ampersand.
    QTest::newRow("two ampersands between letters") << QStringLiteral("A&&B") << QStringLiteral("AB")
                                                    << QStringLiteral("AB");
    // "2nd Port" loses its leading digit and the space, leaving "ndPort".
    QTest::newRow("leading digit") << QStringLiteral("2nd Port") << QStringLiteral("2nd Port")
                                   << QStringLiteral("ndPort");
    QTest::newRow("only ampersands") << QStringLiteral("&&&") << QString() << QString();
    QTest::newRow("identifier unchanged") << QStringLiteral("_Port2") << QStringLiteral("_Port2")
                                          << QStringLiteral("_Port2");
    QTest::newRow("empty") << QString() << QString() << QString();
    // Ü and ß are not ASCII letters, so the stem of "Über Maß" is "berMa".
    QTest::newRow("non-ASCII letters dropped") << QStringLiteral("Über Maß") << QStringLiteral("Über Maß")
                                               << QStringLiteral("berMa");
}

void tst_TBoardHighlight::shouldDeriveThePlainTitleAndNameStem()
{
    QFETCH(QString, title);
    QFETCH(QString, plain);
    QFETCH(QString, stem);
    TBoardHighlight circle;
    // Setting a title first means the empty row checks that an empty title clears what the
    // previous title derived, not just the defaults.
    circle.setTitle(QStringLiteral("x"));
    circle.setTitle(title);
    QCOMPARE(circle.plainTitle(), plain);
    QCOMPARE(circle.nameStem(), stem);
}

void tst_TBoardHighlight::shouldShareTheRadioPanelOnlyWithLinkedCircles()
{
    // Any message box raised during the test is logged as a warning and answered Ok instead of
    // waiting for a person.
    Application::instance()->setMessageBoxFunction([](const QString &text, const QString &, unsigned) {
        qWarning("unexpected message box: %s", qPrintable(text));
        return int(MessageBoxResult::Ok);
    });
    ProductBoard board;
    // Circles of the pull group carry the pull panel.
    QCOMPARE(board.pull.at(4)->radioPanel(), board.pullPanel);
    board.high->setRadioPanel(board.pullPanel);
    // The high circle refuses the pull group's panel and keeps its own.
    QCOMPARE(board.high->radioPanel(), board.highPanel);
    // A new circle of the group may take the panel; one of another type may not.
    TBoardHighlight *same = board.addCircle(QStringLiteral("Same"), QRect(0, 0, 9, 9),
                                            QStringLiteral("&Pull Down/Up"), board.pullPanel);
    // A newly added circle of the pull group's title and type is allowed to take the pull panel.
    QCOMPARE(same->radioPanel(), board.pullPanel);
    TBoardHighlight *other = board.addCircle(QStringLiteral("Other"), QRect(0, 0, 9, 9),
                                             QStringLiteral("&Pull Down/Up"), board.pullPanel, BoardView::htOptions);
    // The same title with another type makes another group, so the panel is refused and the circle
    // has none.
    QCOMPARE(other->radioPanel(), nullptr);
    board.high->setRadioPanel(nullptr);
    // Setting no panel is always accepted.
    QCOMPARE(board.high->radioPanel(), nullptr);
    // Clears the replacement message box function set at the start.
    Application::instance()->setMessageBoxFunction({});
}

void tst_TBoardHighlight::shouldRaiseOnClickWithTheCircleOnAClick()
{
    OneCircle board(Qt::black, QSize(65, 65));
    QList<QObject *> senders;
    // Records each sender passed to the OnClick handler.
    board.circle->setOnClick([&](QObject *sender) { senders << sender; });
    board.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.form));
    QTest::mouseClick(board.circle, Qt::LeftButton, {}, QPoint(30, 30));
    // A left click inside the circle calls the handler once, with the circle as sender.
    QCOMPARE(senders, QList<QObject *>{board.circle});
    QTest::mouseClick(board.circle, Qt::RightButton, {}, QPoint(30, 30));
    // A right click adds no further call.
    QCOMPARE(senders.size(), 1);
}

void tst_TBoardHighlight::shouldReachMouseEnterWhenThePointerEnters()
{
    OneCircle board(Qt::black, QSize(65, 65));
    board.circle->setCreatePopup(false);
    board.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.form));
    // Moving over the board far from the circle does not light it.
    QTest::mouseMove(board.image, QPoint(200, 200));
    QVERIFY(!board.circle->lit());
    // A point near the corner still lies inside the widget rectangle, so it counts as entering.
    QTest::mouseMove(board.circle, QPoint(2, 2)); // a corner: the whole rectangle counts
    // The enter event arrives asynchronously, hence the waiting check.
    QTRY_VERIFY(board.circle->lit());
}

// ---- the keyboard

// Tab walks the circles in the order of their type menus, not in the order they were made:
// the "&Relays" circle of the Options menu comes before the High Level circle in the
// chain, yet after every circle of the Settings menu. Neither the window's activation nor
// a click focuses a circle.
void tst_TBoardHighlight::shouldWalkTheCirclesInMenuOrderWithTab()
{
    ProductBoard board;
    // The Options circle is made after the high circle and chained before it, yet Tab must still
    // reach it after every Settings circle.
    TBoardHighlight *relays = board.addCircle(QStringLiteral("RelaysHighlight"), QRect(20, 200, 41, 25),
                                              QStringLiteral("&Relays"), nullptr, BoardView::htOptions);
    relays->setCreatePopup(false);
    QWidget::setTabOrder(relays, board.high);
    showActive(board.form);
    // The walk is checked only after both circles have painted once.
    QTRY_VERIFY(board.high->firstPaintDone() && relays->firstPaintDone());
    // Activating the window does not give a circle the focus.
    QVERIFY(!qobject_cast<TBoardHighlight *>(QApplication::focusWidget()));
    QTest::mouseClick(board.high, Qt::LeftButton, {}, QPoint(5, 5));
    // A click on a circle does not focus it either.
    QVERIFY(!qobject_cast<TBoardHighlight *>(QApplication::focusWidget()));

    QStringList walked;
    // Eight presses: seven circles, then wrapping to the first pull circle, so no other widget
    // takes part in the walk.
    for (int i = 0; i < 8; ++i)
        walked << tab(board.form);
    QCOMPARE(walked, (QStringList{"PullHighlight0", "PullHighlight1", "PullHighlight2", "PullHighlight3",
                                  "PullHighlight4", "HighHighlight", "RelaysHighlight", "PullHighlight0"}));
    // Backtab from the first circle wraps back to the last one in menu order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RelaysHighlight"));
}

// Enter or Space on the focused circle opens its group's popup and pins it, as the
// pointer's entry and a click do.
void tst_TBoardHighlight::shouldOpenAndPinOnAKeyOnTheFocusedCircle_data()
{
    QTest::addColumn<int>("key");
    // Keys are stored as int and cast back to Qt::Key when sent.
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void tst_TBoardHighlight::shouldOpenAndPinOnAKeyOnTheFocusedCircle()
{
    QFETCH(int, key);
    ProductBoard board;
    QList<QObject *> clicked;
    board.high->setOnClick([&](QObject *sender) { clicked << sender; });
    showActive(board.form);
    QTRY_VERIFY(board.high->firstPaintDone());
    // Tabs until the high circle has the focus; an empty name means Tab left the circles and fails
    // the test.
    while (QApplication::focusWidget() != board.high)
        QVERIFY(!tab(board.form).isEmpty());
    QTest::keyClick(board.high, Qt::Key(key));
    TPopupForm *popup = board.high->popup();
    // The key opens the group's popup, lights the circle and pins it, like entering and clicking.
    QVERIFY(popup && popup->isVisible());
    QVERIFY(board.high->lit() && board.high->pinned());
    // The High Level item is the second item of the Settings menu, and it gets checked.
    QVERIFY(board.topItem(QStringLiteral("&Settings"))->item(1)->checked());
    // The key also raises OnClick exactly once, with the circle as sender.
    QCOMPARE(clicked, QList<QObject *>{board.high});
    // The popup becomes the active window, waited for since activation is asynchronous.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(popup));
}

// The focus mark is drawn over the copied image while the circle has the keyboard focus,
// on its edge pixels only; the images themselves never carry it.
void tst_TBoardHighlight::shouldDrawTheFocusMarkOnlyWhileFocused()
{
    // A mid-grey board, so both the white and the black mark pixels differ from the image below
    // them.
    OneCircle board(QColor(90, 90, 90), QSize(41, 25));
    board.circle->setCreatePopup(false);
    showActive(&board.form);
    // Grabs the circle widget alone, as it paints itself.
    const auto onScreen = [&] { return board.circle->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QCOMPARE(onScreen(), board.circle->shownImage());
    // A deep copy, so a later change to the shown image would be caught.
    const QImage before = board.circle->shownImage().copy();

    board.circle->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(board.circle->hasFocus());
    const QImage marked = onScreen();
    const QImage &plain = board.circle->shownImage();
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == plain.width() - 1 || y == plain.height() - 1;
            // Edge pixels form a dotted frame by the parity of x + y: (0, 0) is black and (1, 0)
            // is white; inner pixels keep the image.
            const QRgb expected = !edge ? plain.pixel(x, y) : ((x + y) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            QVERIFY2(marked.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    // Drawing the mark leaves the stored image unchanged.
    QCOMPARE(plain, before);

    board.circle->clearFocus();
    // Once the focus is gone the circle shows its plain image again.
    QCOMPARE(onScreen(), board.circle->shownImage());
}

// ---- the highlight menus

void tst_TBoardHighlight::shouldBuildTheProductsMenus()
{
    ProductBoard board;
    board.paint();
    // The Settings type menu is inserted before "&Help", not appended after it.
    QCOMPARE(board.barCaptions(), (QStringList{"&File", "&Settings", "&Help"}));
    TMenuItem *settings = board.topItem(QStringLiteral("&Settings"));
    // Type menus and items are named from their stem plus the first free number, and are owned by
    // the form.
    QCOMPARE(settings->name(), QStringLiteral("Settings1"));
    QCOMPARE(settings->owner(), static_cast<Component *>(board.form));
    // One item per group, in the order the groups are met: the pull group, then the high circle.
    QCOMPARE(settings->count(), 2);
    QCOMPARE(settings->item(0)->caption(), QStringLiteral("&Pull Down/Up"));
    QCOMPARE(settings->item(0)->name(), QStringLiteral("PullDownUp1"));
    QCOMPARE(settings->item(1)->caption(), QStringLiteral("&High Level"));
    QCOMPARE(settings->item(1)->name(), QStringLiteral("HighLevel1"));
    QCOMPARE(board.form->findComponent(QStringLiteral("HighLevel1")), static_cast<Component *>(settings->item(1)));
    // The type menu itself carries no click handler.
    QVERIFY(!settings->onClick());
    for (TBoardHighlight *circle : board.pull)
        QCOMPARE(circle->boardMenu(), board.menu);
    // A second paint adds nothing.
    board.paint();
    // A second paint neither adds items nor adds another type menu.
    QCOMPARE(settings->count(), 2);
    QCOMPARE(board.menu->count(), 3);
}

// Whatever paints first, the type menus stand in their fixed order before "&Help", or at
// the end without it.
void tst_TBoardHighlight::shouldKeepTheTypeMenusInTheirOrder_data()
{
    QTest::addColumn<bool>("withHelp");
    // Each number indexes the circles list built below.
    QTest::addColumn<QList<int>>("paintOrder"); // 0 settings, 1 calibration, 2 options
    QTest::newRow("options, calibration, settings") << true << QList<int>{2, 1, 0};
    QTest::newRow("calibration, options, settings") << true << QList<int>{1, 2, 0};
    QTest::newRow("settings, options, calibration") << true << QList<int>{0, 2, 1};
    QTest::newRow("no help: options first") << false << QList<int>{2, 1, 0};
    QTest::newRow("no help: settings first") << false << QList<int>{0, 2, 1};
}

void tst_TBoardHighlight::shouldKeepTheTypeMenusInTheirOrder()
{
    QFETCH(bool, withHelp);
    QFETCH(QList<int>, paintOrder);
    ProductBoard board;
    // Without "&Help" the type menus go at the end of the bar.
    if (!withHelp)
        delete board.topItem(QStringLiteral("&Help"));
    const QList<TBoardHighlight *> circles{
        board.pull.first(),
        board.addCircle(QStringLiteral("Cal"), QRect(0, 200, 30, 30), QStringLiteral("&Zero"), nullptr,
                        BoardView::htCalibration),
        board.addCircle(QStringLiteral("Opt"), QRect(40, 200, 30, 30), QStringLiteral("&Relays"), nullptr,
                        BoardView::htOptions)};
    // Each circle is painted alone, so its first paint and its menu come in the row's order.
    for (int index : paintOrder)
        circles.at(index)->grab();
    // Whatever the paint order, the type menus stand as Settings, Calibration, Options.
    QStringList expected{"&File", "&Settings", "&Calibration", "&Options"};
    if (withHelp)
        expected << "&Help";
    QCOMPARE(board.barCaptions(), expected);
    QCOMPARE(board.topItem(QStringLiteral("&Calibration"))->name(), QStringLiteral("Calibration1"));
    QCOMPARE(board.topItem(QStringLiteral("&Options"))->item(0)->name(), QStringLiteral("Relays1"));
}

void tst_TBoardHighlight::shouldNameTheMenusByTheFirstFreeNumber_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typeMenuName");
    QTest::addColumn<QString>("itemName");
    QTest::newRow("first free number") << QStringLiteral("Settings1") << QStringLiteral("&Pull Down/Up")
                                       << QStringLiteral("Settings2") << QStringLiteral("PullDownUp1");
    QTest::newRow("taken in other case") << QStringLiteral("pulldownup1") << QStringLiteral("&Pull Down/Up")
                                         << QStringLiteral("Settings1") << QStringLiteral("PullDownUp2");
    QTest::newRow("title without identifier characters") << QString() << QStringLiteral("&&&")
                                                         << QStringLiteral("Settings1") << QStringLiteral("MenuItem1");
    QTest::newRow("title starting with a digit") << QString() << QStringLiteral("1 Port")
                                                 << QStringLiteral("Settings1") << QStringLiteral("Port1");
}

void tst_TBoardHighlight::shouldNameTheMenusByTheFirstFreeNumber()
{
    QFETCH(QString, taken);
    QFETCH(QString, title);
    QFETCH(QString, typeMenuName);
    QFETCH(QString, itemName);
    ProductBoard board;
    if (!taken.isEmpty())
        (new TMenuItem(board.form))->setName(taken);
    // Every pull circle is retitled, so they all stay one group with one item.
    for (TBoardHighlight *circle : board.pull)
        circle->setTitle(title);
    board.pull.first()->grab();
    TMenuItem *settings = board.topItem(QStringLiteral("&Settings"));
    QVERIFY(settings);
    QCOMPARE(settings->name(), typeMenuName);
    QCOMPARE(settings->item(0)->name(), itemName);
    // The caption keeps the title as given, ampersands included.
    QCOMPARE(settings->item(0)->caption(), title);
}

void tst_TBoardHighlight::shouldGiveTwoItemsForTheSameTitleOfTwoTypes()
{
    ProductBoard board;
    // Same title as the high circle, but of the Options type.
    board.addCircle(QStringLiteral("Opt"), QRect(0, 200, 30, 30), QStringLiteral("&High Level"), nullptr,
                    BoardView::htOptions);
    board.paint();
    QCOMPARE(board.topItem(QStringLiteral("&Settings"))->item(1)->caption(), QStringLiteral("&High Level"));
    QCOMPARE(board.topItem(QStringLiteral("&Options"))->item(0)->caption(), QStringLiteral("&High Level"));
    // The name HighLevel1 is already used by the Settings item, so this one becomes HighLevel2.
    QCOMPARE(board.topItem(QStringLiteral("&Options"))->item(0)->name(), QStringLiteral("HighLevel2"));
}

void tst_TBoardHighlight::shouldCreateAnEmptyTypeMenuForAnEmptyTitle()
{
    ProductBoard board;
    TBoardHighlight *nameless = board.addCircle(QStringLiteral("Nameless"), QRect(0, 200, 30, 30), QString(),
                                                nullptr, BoardView::htCalibration);
    // Only this circle paints, so only its Calibration menu is made and no Settings menu appears.
    nameless->grab();
    QCOMPARE(board.barCaptions(), (QStringList{"&File", "&Calibration", "&Help"}));
    // An empty title adds no item, but the type menu is still created.
    QCOMPARE(board.topItem(QStringLiteral("&Calibration"))->count(), 0);
}

// Captions are compared exactly: a look-alike top-level item is not the type menu.
void tst_TBoardHighlight::shouldNotUseALookAlikeTypeMenu()
{
    ProductBoard board;
    // A top-level item whose caption differs from "&Settings" only in case.
    TMenuItem *lookAlike = board.addMenu(QStringLiteral("Lookalike"), QStringLiteral("&settings"));
    board.paint();
    QCOMPARE(lookAlike->count(), 0);
    // The real Settings menu is created before "&Help" and the look-alike, added at the end, stays
    // empty.
    QCOMPARE(board.barCaptions(), (QStringList{"&File", "&Settings", "&Help", "&settings"}));
}

void tst_TBoardHighlight::shouldMakeNoMenusWithoutABoardMenu()
{
    ProductBoard board;
    // With no menu on the board, painting adds no type menus.
    board.image->setMenu(nullptr);
    board.paint();
    QCOMPARE(board.barCaptions(), (QStringList{"&File", "&Help"}));
    QVERIFY(!board.pull.first()->boardMenu());
    board.pull.first()->SetMenuChecked(true); // nothing to check, nothing breaks

    QWidget parent;
    // A circle outside any board paints once and gets no menu.
    auto *loose = new TBoardHighlight(&parent);
    loose->grab();
    QVERIFY(loose->firstPaintDone());
    QVERIFY(!loose->boardMenu());
}

void tst_TBoardHighlight::shouldMarkTheGroupsItemOnSetMenuChecked()
{
    ProductBoard board;
    board.paint();
    // Any member of the group checks the group's one item, the first item of the Settings menu,
    // and not the high circle's item.
    board.pull.at(3)->SetMenuChecked(true);
    TMenuItem *settings = board.topItem(QStringLiteral("&Settings"));
    QVERIFY(settings->item(0)->checked());
    QVERIFY(!settings->item(1)->checked());
    // A different member of the group can uncheck that item again.
    board.pull.at(0)->SetMenuChecked(false);
    QVERIFY(!settings->item(0)->checked());
}

// The properties a description sets by name: the type by its value name, the references
// to the panel, the first circle and the menu resolved after the whole tree is read.
void tst_TBoardHighlight::shouldBeBuiltFromADescription()
{
    // Registering classes lets the reader create objects by the class names used in the text.
    RegisterPlatformClasses();
    RegisterComponentClass<TBoardImage>();
    RegisterComponentClass<TBoardHighlight>();
    RegisterComponentClass<TRadioPanel>();
    // The text uses Spot1, Panel1 and MainMenu1 before they are declared, so these references can
    // only resolve once the whole tree has been read.
    const QByteArray text = "object Form1 TForm\n"
                            "  Menu MainMenu1\n"
                            "  object Board TBoardImage\n"
                            "    Left 10\n"
                            "    Width 200\n"
                            "    Height 100\n"
                            "    First Spot1\n"
                            "    Menu MainMenu1\n"
                            "    AutoSize false\n"
                            "    object Spot1 TBoardHighlight\n"
                            "      Width 41\n"
                            "      Height 25\n"
                            "      HighlightType htOptions\n"
                            "      RadioPanel Panel1\n"
                            "      Title \"&Relays\"\n"
                            "    end\n"
                            "    object Spot2 TBoardHighlight\n"
                            "      CreatePopup false\n"
                            "      RadioPanel Panel1\n"
                            "      Title \"&Other\"\n"
                            "    end\n"
                            "  end\n"
                            "  object Panel1 TRadioPanel\n"
                            "  end\n"
                            "  object MainMenu1 TMainMenu\n"
                            "    object Help1 TMenuItem\n"
                            "      Caption \"&Help\"\n"
                            "    end\n"
                            "  end\n"
                            "end\n";
    TForm form;
    DescriptionReader::load(&form, text, {});
    // Objects are looked up by their object names from the description.
    auto *board = form.findChild<TBoardImage *>(QStringLiteral("Board"));
    auto *spot1 = form.findChild<TBoardHighlight *>(QStringLiteral("Spot1"));
    auto *spot2 = form.findChild<TBoardHighlight *>(QStringLiteral("Spot2"));
    auto *panel = form.findChild<TRadioPanel *>(QStringLiteral("Panel1"));
    QVERIFY(board && spot1 && spot2 && panel);
    QCOMPARE(spot1->parentWidget(), board);
    QCOMPARE(board->first(), spot1);
    QCOMPARE(spot1->highlightType(), BoardView::htOptions);
    // The ring colour follows from the Options type and differs from the default checked in the
    // first test.
    QCOMPARE(spot1->ringColor(), TColor(0xFF0000));
    QCOMPARE(spot1->size(), QSize(41, 25));
    QCOMPARE(spot1->radioPanel(), panel);
    // Spot2 has another title, so it is not in Spot1's group, and the panel Spot1 already took is
    // refused.
    QCOMPARE(spot2->radioPanel(), nullptr); // another group's panel is refused
    QVERIFY(!spot2->createPopup());
    // Reading the enumerated property back gives its numeric value.
    QCOMPARE(DescriptionReader::readProperty(spot1, "HighlightType").toInt(), int(BoardView::htOptions));
    // Painting the board builds the type menus: Settings for Spot2's default type, Options for
    // Spot1, both before the description's "&Help".
    board->grab();
    QCOMPARE(spot1->boardMenu(), board->menu());
    QCOMPARE(board->menu()->count(), 3);
    QCOMPARE(board->menu()->item(0)->caption(), QStringLiteral("&Settings"));
    QCOMPARE(board->menu()->item(1)->caption(), QStringLiteral("&Options"));
    QCOMPARE(board->menu()->item(1)->item(0)->name(), QStringLiteral("Relays1"));
}

// ---- what the circle publishes beside its own properties

// A user's handlers come beside what the pointer does to the circle, never instead: a left
// click still raises OnClick and pins the open popup, and the release's OnMouseUp comes after
// both. Every press and release of the left button over the circle is a click, the second
// press of a double click too; a release elsewhere is none.
void tst_TBoardHighlight::shouldRaiseMouseEventsBesideItsOwnClick_data()
{
    // Each row names a gesture for performGesture, the button and modifiers used, the exact log
    // the handlers must write, and whether the circle ends pinned.
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("pinned");
    QTest::newRow("left click") << "click" << Qt::LeftButton << Qt::KeyboardModifiers()
                                << QStringList{"Spot down mbLeft [ssLeft] 5,6", "Spot click", "Spot up mbLeft [] 5,6, pinned"}
                                << true;
    QTest::newRow("right click with shift: no click")
        << "click" << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << QStringList{"Spot down mbRight [ssShift|ssRight] 5,6", "Spot up mbRight [ssShift] 5,6, not pinned"} << false;
    QTest::newRow("double click: two clicks")
        << "double click" << Qt::LeftButton << Qt::KeyboardModifiers()
        << QStringList{"Spot down mbLeft [ssLeft] 5,6", "Spot click", "Spot up mbLeft [] 5,6, pinned",
                       "Spot down mbLeft [ssLeft|ssDouble] 5,6", "Spot click", "Spot up mbLeft [] 5,6, pinned"}
        << true;
    QTest::newRow("move with control and the left button held")
        << "move" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringList{"Spot move [ssCtrl|ssLeft] 5,6"} << false;
    QTest::newRow("dragged off and released outside: no click")
        << "drag off" << Qt::LeftButton << Qt::KeyboardModifiers()
        << QStringList{"Spot down mbLeft [ssLeft] 5,6", "Spot move [ssLeft] -95,6", "Spot up mbLeft [] -95,6, not pinned"}
        << false;
}

void tst_TBoardHighlight::shouldRaiseMouseEventsBesideItsOwnClick()
{
    QFETCH(QString, gesture);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QStringList, log);
    QFETCH(bool, pinned);
    // The board and the spot both have handlers; the spot's up handler writes whether the circle
    // is pinned.
    const auto form = loadBoardForm(boardBlock("OnMouseDown MouseDown\nOnMouseUp MouseUp\nOnClick Clicked\n",
                                               spotBlock("Title \"&Relays\"\nOnMouseDown MouseDown\nOnMouseMove MouseMove\n"
                                                         "OnMouseUp MouseUpPinned\nOnClick Clicked\n")));
    showActive(form.get());
    auto *circle = form->control<TBoardHighlight>("Spot");
    // Mouse tracking is on, so moves reach the circle even with no button held.
    QVERIFY(circle->hasMouseTracking());
    // Entering opens the popup unpinned, so any pinning in a row comes from the gesture.
    circle->MouseEnter(0); // the pointer came in: the popup opens, not yet pinned
    QVERIFY(circle->popup() && circle->popup()->isVisible());
    QVERIFY(!circle->pinned());
    performGesture(circle, gesture, button, keys, QPoint(5, 6));
    // Only the spot's entries appear in the log; none come from the board image's handlers.
    QCOMPARE(form->log, log); // nothing of it the board image's
    QCOMPARE(circle->pinned(), pinned);
    // Every gesture leaves the circle lit with its popup still open.
    QVERIFY(circle->lit());
    QVERIFY(circle->popup()->isVisible());
}

// The limits hold for the size stored after them and for a size set later; the ring is made
// at the size the circle has at its first paint.
void tst_TBoardHighlight::shouldRenderWithinConstraintsFromADescription_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QSize>("stored");
    // Each row sets the bounds to 80 x 1 after loading and gives the size the constraints allow.
    QTest::addColumn<QSize>("later"); // after SetBounds to 80 x 1
    QTest::newRow("stored width over MaxWidth") << QByteArray("Constraints.MaxWidth 30\nWidth 41\nHeight 25\n")
                                                << QSize(30, 25) << QSize(30, 1);
    QTest::newRow("stored height under MinHeight") << QByteArray("Constraints.MinHeight 40\nWidth 41\nHeight 25\n")
                                                   << QSize(41, 40) << QSize(80, 40);
    QTest::newRow("a limit set after the size") << QByteArray("Width 41\nHeight 25\nConstraints.MinWidth 50\n")
                                                << QSize(50, 25) << QSize(80, 1);
}

void tst_TBoardHighlight::shouldRenderWithinConstraintsFromADescription()
{
    QFETCH(QByteArray, properties);
    QFETCH(QSize, stored);
    QFETCH(QSize, later);
    const auto form = loadBoardForm(boardBlock({}, spotBlock(properties)));
    auto *circle = form->control<TBoardHighlight>("Spot");
    QCOMPARE(circle->size(), stored);
    // The first paint comes after loading, so the images take the clamped size.
    form->control<TBoardImage>("Board")->grab();
    QCOMPARE(circle->restImage().size(), stored);
    QCOMPARE(circle->glowImage().size(), stored);
    SetBounds(circle, 0, 0, 80, 1);
    QCOMPARE(circle->size(), later);
}

// Besides its own properties the circle takes the platform's Align, Anchors, Constraints,
// Enabled, ParentShowHint, ShowHint, Visible, OnClick and the mouse events; it has no pop-up
// menu and no double click of its own, and takes only handlers that fit.
void tst_TBoardHighlight::shouldTakeWhatItPublishesFromADescription_data()
{
    QTest::addColumn<QByteArray>("property");
    // Every accepted row expects no error; each refused row expects the reader's exact message.
    QTest::addColumn<QString>("error"); // empty: accepted
    for (const char *accepted : {"Align alLeft", "Anchors [akTop, akRight]", "Constraints.MinHeight 5",
                                 "Constraints.MaxWidth 80", "Enabled false", "ParentShowHint false", "ShowHint true",
                                 "Visible false", "OnClick Clicked", "OnMouseDown MouseDown", "OnMouseMove MouseMove",
                                 "OnMouseUp MouseUp"})
        QTest::newRow(accepted) << QByteArray(accepted) << QString();
    // The circle publishes no pop-up menu or double click, so both names are unknown to it.
    QTest::newRow("pop-up menu") << QByteArray("PopupMenu PopupMenu1") << "unknown property PopupMenu of TBoardHighlight";
    QTest::newRow("double click") << QByteArray("OnDblClick DoubleClicked") << "unknown property OnDblClick of TBoardHighlight";
    QTest::newRow("unknown constraint") << QByteArray("Constraints.Height 5") << "unknown property Constraints.Height of TBoardHighlight";
    // Clicked has the signature of OnClick, not the mouse-up signature quoted in the message, so
    // the reader refuses it.
    QTest::newRow("mouse handler of another kind")
        << QByteArray("OnMouseUp Clicked")
        << "handler Clicked does not fit OnMouseUp, which needs (QObject *Sender, Vcl::TMouseButton Button, "
           "Vcl::TShiftState Shift, int X, int Y)";
}

void tst_TBoardHighlight::shouldTakeWhatItPublishesFromADescription()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, error);
    // A PopupMenu1 object is appended so the pop-up menu row fails on the unpublished property
    // itself, not on a missing reference.
    QCOMPARE(boardRefusalOf(boardBlock({}, spotBlock(property + "\n")) + "  object PopupMenu1 TPopupMenu\n  end\n"), error);
}

// Creates the application object and runs every test slot.
QTEST_MAIN(tst_TBoardHighlight)
#include "moc_BoardFixture.cpp"
#include "moc_LoggingForm.cpp"
#include "tst_TBoardHighlight.moc"
