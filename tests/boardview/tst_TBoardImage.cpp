/*
 * Qt Test checks for TBoardImage, a picture control on a form. The checks cover its defaults,
 * where DestRect puts the picture under Stretch and Center, what it paints, when it counts as
 * opaque, and how AutoSize follows the picture. They also cover how the first paint records the
 * design position and centres the control on the form's outer size, how a drawing that throws is
 * reported, and how descriptions load its picture, handlers, limits and menu. The remaining checks
 * cover the start-tour message, which goes to the First circle, and which properties a description
 * may set. Each `_data` slot fills rows that the test slot of the same name reads with QFETCH.
 */
#include "BoardFixture.h"
#include "Application.h"
#include "ComponentRegistry.h"
#include "Control.h"
#include "DescriptionReader.h"
#include "Geometry.h"
#include "Messages.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPopupMenu.h"

#include <QBuffer>
#include <QMenu>
#include <QTest>

using namespace BoardFixture;

namespace {

// A graphic whose drawing fails, to see that the board recovers from it.
class FailingGraphic : public TGraphic
{
public:
    // A fixed 10 x 10 size, so the control has a non-empty graphic to autosize to and paint.
    const char *ClassName() const override { return "TFailing"; }
    int Width() const override { return 10; }
    int Height() const override { return 10; }
    // The exception's text is what the shouldReportAFailedDrawingAndEndDrawing test expects to
    // find in the message box.
    void Draw(QPainter &, const QRect &) const override { throw std::runtime_error("cannot draw"); }
    // Loading always fails, so this graphic can only be installed directly, never through a
    // description.
    bool LoadFromBytes(const QByteArray &, QString *) override { return false; }
    // A copy of the picture fails to draw just as the original does.
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<FailingGraphic>(); }
};

// Encodes an image as PNG bytes in memory; these are the bytes the description loader hands back
// for "board.png".
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before QImage::save can fill the byte array behind it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// QtTest runs the private slots in declaration order, and each test gets one run per row of its
// `_data` slot.
class tst_TBoardImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldStartWithTheDefaults();
    void shouldPlaceThePictureInItsDestRect_data();
    void shouldPlaceThePictureInItsDestRect();
    void shouldPaintThePictureIntoTheDestRect_data();
    void shouldPaintThePictureIntoTheDestRect();
    void shouldBeOpaqueOnlyWhereThePictureCovers_data();
    void shouldBeOpaqueOnlyWhereThePictureCovers();
    void shouldAutoSizeToThePicture();
    void shouldAutoSizeOnlyTheHeightWhenAlignedTop();
    void shouldRunPictureChangedOnlyOnAChange_data();
    void shouldRunPictureChangedOnlyOnAChange();
    void shouldCentreOnTheFormsOuterSizeAndRecordTheDesignPosition();
    void shouldCountTheMenuBarAndFrameWhenCentring();
    void shouldStayWhereItWasWithoutCenterOnForm();
    void shouldReportAFailedDrawingAndEndDrawing();
    void shouldCopyThePictureFromADescription();
    void shouldIgnoreTheStartTourMessageWithoutFirst();
    void shouldPassTheStartTourMessageToFirstEveryTime();
    void shouldRefuseABrokenPictureInADescription();
    void shouldRaiseItsOwnMouseEventsFromADescription_data();
    void shouldRaiseItsOwnMouseEventsFromADescription();
    void shouldKeepWithinConstraintsFromADescription_data();
    void shouldKeepWithinConstraintsFromADescription();
    void shouldShowItsPopupMenuOnARightClick_data();
    void shouldShowItsPopupMenuOnARightClick();
    void shouldTakeWhatItPublishesFromADescription_data();
    void shouldTakeWhatItPublishesFromADescription();
};

// Runs once before every test. The registration is what lets DescriptionReader build an object
// from an "object Board TBoardImage" line.
void tst_TBoardImage::initTestCase()
{
    InstallPictureConverter();
    RegisterComponentClass<TBoardImage>();
}

// A freshly built image is 105 x 105 with AutoSize, Scale and CenterOnForm on. With no graphic it
// has nothing covering it, so it is not opaque.
void tst_TBoardImage::shouldStartWithTheDefaults()
{
    TBoardImage image;
    QCOMPARE(image.size(), QSize(105, 105));
    QVERIFY(image.autoSize());
    QVERIFY(image.scale());
    QVERIFY(image.centerOnForm());
    QVERIFY(!image.stretch());
    QVERIFY(!image.center());
    QVERIFY(!image.transparent());
    QVERIFY(!image.menu());
    QCOMPARE(image.picture()->Graphic(), nullptr);
    QVERIFY(!image.opaque());
}

void tst_TBoardImage::shouldPlaceThePictureInItsDestRect_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QSize>("control");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("stretched over the whole client area")
        << true << false << QSize(662, 296) << QSize(600, 268) << QRect(0, 0, 662, 296);
    // Stretch takes precedence: the 105 x 50 picture is squeezed into the whole 100 x 100 area
    // instead of being centred.
    QTest::newRow("stretch wins over center")
        << true << true << QSize(100, 100) << QSize(105, 50) << QRect(0, 0, 100, 100);
    // Centring gives (100 - 105) / 2 = -2.5, truncated to -2, and (100 - 50) / 2 = 25; a picture
    // wider than the control starts left of it.
    QTest::newRow("centred, halves truncated toward zero")
        << false << true << QSize(100, 100) << QSize(105, 50) << QRect(-2, 25, 105, 50);
    QTest::newRow("top-left corner at own size")
        << false << false << QSize(100, 100) << QSize(40, 30) << QRect(0, 0, 40, 30);
}

void tst_TBoardImage::shouldPlaceThePictureInItsDestRect()
{
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QSize, control);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    TBoardImage image;
    // With AutoSize off, the picture cannot resize the control, so the control's size is checked
    // unchanged afterwards.
    image.setAutoSize(false);
    image.resize(control);
    image.setStretch(stretch);
    image.setCenter(center);
    image.setPicture(bitmapPicture(quadrantImage(picture.width(), picture.height())));
    QCOMPARE(image.DestRect(), expected);
    QCOMPARE(image.size(), control);
}

// What the board paints is the picture in DestRect over the panel's colour, and the same
// image reaches the screen.
void tst_TBoardImage::shouldPaintThePictureIntoTheDestRect_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::newRow("stretched") << true << false;
    QTest::newRow("centred") << false << true;
    QTest::newRow("top-left") << false << false;
}

void tst_TBoardImage::shouldPaintThePictureIntoTheDestRect()
{
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    TForm form;
    auto *image = new TBoardImage(form.client());
    image->setCenterOnForm(false);
    image->setAutoSize(false);
    SetBounds(image, 0, 0, 100, 80);
    image->setStretch(stretch);
    image->setCenter(center);
    image->setColor(0x00FF00FF); // magenta shows where the picture leaves the control bare
    // A 60 x 40 picture is smaller than the 100 x 80 control, so top-left and centred placements
    // leave bare colour at the far corner.
    const QImage source = quadrantImage(60, 40);
    image->setPicture(bitmapPicture(source));

    const QImage painted = image->PaintedImage();
    QCOMPARE(painted.size(), QSize(100, 80));
    const QRect dest = image->DestRect();
    const QRgb bare = qRgb(255, 0, 255);
    // When centred, DestRect is (20, 20, 60, 40) and its bottom-right is (79, 59); when top-left
    // it ends at (59, 39). Either way (99, 79) stays bare.
    if (!stretch) {
        // Sampling one pixel inside each corner keeps the check off the picture's edge rows.
        QCOMPARE(painted.pixel(dest.left() + 1, dest.top() + 1), source.pixel(1, 1));
        // `right()` is `left + 59` for a 60-wide rect, so `right() - 1` maps to source column 58;
        // the same holds for the rows.
        QCOMPARE(painted.pixel(dest.right() - 1, dest.bottom() - 1), source.pixel(58, 38));
        QCOMPARE(painted.pixel(99, 79), bare);
    } else {
        // Stretched over the whole control, its corners map to the source's corners.
        QCOMPARE(painted.pixel(0, 0), source.pixel(0, 0));
        QCOMPARE(painted.pixel(99, 79), source.pixel(59, 39));
    }
    // grab() goes through the real paint path. Converting to RGB32 puts it in the format of
    // PaintedImage, so the two images compare pixel for pixel.
    QCOMPARE(image->grab().toImage().convertToFormat(QImage::Format_RGB32), painted);
}

void tst_TBoardImage::shouldBeOpaqueOnlyWhereThePictureCovers_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("stretched small picture covers") << true << QSize(10, 10) << false << true;
    // 99 pixels across a 100-wide control leave one column bare, which is enough to make it not
    // opaque.
    QTest::newRow("small picture at own size leaves gaps") << false << QSize(99, 100) << false << false;
    QTest::newRow("picture as large as the control") << false << QSize(100, 100) << false << true;
    // A transparent graphic is never opaque, even when stretched over the whole control.
    QTest::newRow("transparent graphic never opaque") << true << QSize(100, 100) << true << false;
}

void tst_TBoardImage::shouldBeOpaqueOnlyWhereThePictureCovers()
{
    QFETCH(bool, stretch);
    QFETCH(QSize, picture);
    QFETCH(bool, transparent);
    QFETCH(bool, opaque);
    TBoardImage image;
    image.setAutoSize(false);
    image.resize(100, 100);
    image.setStretch(stretch);
    image.setTransparent(transparent);
    image.setPicture(bitmapPicture(solidImage(picture.width(), picture.height(), Qt::red)));
    QCOMPARE(image.opaque(), opaque);
    // setTransparent is passed down to the graphic inside the picture.
    QCOMPARE(image.picture()->Graphic()->Transparent(), transparent);
    // Removing the picture ends the opaqueness whatever the other settings are.
    image.setPicture(nullptr);
    QVERIFY(!image.opaque());
}

void tst_TBoardImage::shouldAutoSizeToThePicture()
{
    TBoardImage image;
    // AutoSize is on by default, so the control takes the picture's 40 x 30 at once.
    image.setPicture(bitmapPicture(solidImage(40, 30, Qt::red)));
    QCOMPARE(image.size(), QSize(40, 30));

    // A graphic with no pixels does not shrink the control to zero; the previous size stays.
    image.setPicture(bitmapPicture(QImage())); // a graphic without pixels
    QCOMPARE(image.size(), QSize(40, 30));

    image.setAutoSize(false);
    image.setPicture(bitmapPicture(solidImage(60, 20, Qt::red)));
    QCOMPARE(image.size(), QSize(40, 30));
    // Switching AutoSize back on applies the current picture's 60 x 20 at once, without a new
    // picture being set.
    image.setAutoSize(true);
    QCOMPARE(image.size(), QSize(60, 20));
}

void tst_TBoardImage::shouldAutoSizeOnlyTheHeightWhenAlignedTop()
{
    QWidget parent;
    parent.resize(300, 200);
    auto *image = new TBoardImage(&parent);
    // An alTop control spans the parent's width, so AutoSize can only change its height: 300 x 30
    // rather than 40 x 30.
    SetAlign(image, Vcl::alTop);
    QCOMPARE(image->width(), 300);
    image->setPicture(bitmapPicture(solidImage(40, 30, Qt::red)));
    QCOMPARE(image->size(), QSize(300, 30));
}

// Each drawing setter re-runs PictureChanged on a change only; with AutoSize on that shows
// as the control taking the picture's size again.
void tst_TBoardImage::shouldRunPictureChangedOnlyOnAChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("Stretch") << QByteArray("Stretch");
    QTest::newRow("Center") << QByteArray("Center");
    QTest::newRow("Scale") << QByteArray("Scale");
    QTest::newRow("Transparent") << QByteArray("Transparent");
}

void tst_TBoardImage::shouldRunPictureChangedOnlyOnAChange()
{
    QFETCH(QByteArray, property);
    TBoardImage image;
    image.setPicture(bitmapPicture(solidImage(40, 30, Qt::red)));
    // Resizing away from the autosized 40 x 30 makes a rerun of PictureChanged visible as a return
    // to 40 x 30.
    image.resize(50, 50);
    const bool current = image.property(property).toBool();
    // Writing the value the property already holds must not rerun PictureChanged, so the size
    // stays 50 x 50.
    image.setProperty(property, current);
    QCOMPARE(image.size(), QSize(50, 50));
    image.setProperty(property, !current);
    QCOMPARE(image.size(), QSize(40, 30));
}

void tst_TBoardImage::shouldCentreOnTheFormsOuterSizeAndRecordTheDesignPosition()
{
    TForm form;
    form.setOuterSize(812, 600);
    auto *image = new TBoardImage(form.client());
    image->setAutoSize(false);
    // Before the first paint nothing is recorded, so the design position still reads 0, 0.
    SetBounds(image, 96, 242, 662, 296);
    QCOMPARE(image->designLeft(), 0);
    QCOMPARE(image->designTop(), 0);

    // The first paint records the current place as the design position and then centres the
    // control on the form.
    image->grab();
    QCOMPARE(image->designLeft(), 96);
    QCOMPARE(image->designTop(), 242);
    // Centring on the outer size gives (812 - 662) / 2 = 75 and (600 - 296) / 2 = 152.
    QCOMPARE(Left(image), 75);
    QCOMPARE(Top(image), 152);

    // Later paints centre again but never record again.
    form.setOuterSize(655, 289);
    image->grab();
    // (655 - 662) / 2 and (289 - 296) / 2 are both -3.5, truncated to -3; the form is now smaller
    // than the control.
    QCOMPARE(Left(image), -3);
    QCOMPARE(Top(image), -3);
    QCOMPARE(image->designLeft(), 96);
    QCOMPARE(image->designTop(), 242);
}

void tst_TBoardImage::shouldCountTheMenuBarAndFrameWhenCentring()
{
    TForm form;
    // A menu with one item makes the form show a menu bar, which together with the frame takes
    // height from the client area.
    auto *menu = new TMainMenu(&form);
    auto *file = new TMenuItem(&form);
    file->setCaption(QStringLiteral("&File"));
    menu->items()->add(file);
    form.setMenu(menu);
    form.setOuterSize(800, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *image = new TBoardImage(form.client());
    image->setAutoSize(false);
    SetBounds(image, 0, 0, 600, 300);
    image->show();
    // QTRY_COMPARE waits, because centring happens on a paint that follows show().
    QTRY_COMPARE(Left(image), Div(Width(&form) - 600, 2));
    QCOMPARE(Top(image), Div(Height(&form) - 300, 2));
    // The frame and the menu bar count: the client area is smaller than the outer box.
    QCOMPARE(Height(&form), form.frameGeometry().height());
    QVERIFY(form.clientHeight() < Height(&form));
    // Centring on the client height would give another Top, so this proves the outer height was
    // used.
    QVERIFY(Top(image) != Div(form.clientHeight() - 300, 2));
}

void tst_TBoardImage::shouldStayWhereItWasWithoutCenterOnForm()
{
    TForm form;
    form.setOuterSize(812, 600);
    auto *image = new TBoardImage(form.client());
    image->setAutoSize(false);
    // With CenterOnForm off, the first paint still records the design position but leaves the
    // control where it was set.
    image->setCenterOnForm(false);
    SetBounds(image, 96, 242, 662, 296);
    image->grab();
    QCOMPARE(Left(image), 96);
    QCOMPARE(Top(image), 242);
    QCOMPARE(image->designLeft(), 96);
    QCOMPARE(image->designTop(), 242);
}

void tst_TBoardImage::shouldReportAFailedDrawingAndEndDrawing()
{
    QStringList shown;
    // Instead of a real dialog, the message box function collects each text and answers Ok.
    Application::instance()->setMessageBoxFunction([&](const QString &text, const QString &, unsigned) {
        shown << text;
        return int(MessageBoxResult::Ok);
    });
    TBoardImage image;
    image.picture()->SetGraphic(std::make_unique<FailingGraphic>());
    image.grab();
    // The default message box is restored before the checks, since a failing QVERIFY returns at
    // once and later tests would still see the capture.
    Application::instance()->setMessageBoxFunction({});
    // The drawing flag is cleared even though Draw threw out of the paint.
    QVERIFY(!image.drawing());
    // One paint, one report: the failure is not shown twice.
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().contains(QLatin1String("cannot draw")));
}

void tst_TBoardImage::shouldCopyThePictureFromADescription()
{
    const QImage source = quadrantImage(30, 20);
    const QByteArray png = pngBytes(source);
    const QByteArray text = "object Form1 TForm\n"
                            "  object Board TBoardImage\n"
                            "    AutoSize false\n"
                            "    Picture picture TBitmap \"board.png\"\n"
                            "    Stretch true\n"
                            "  end\n"
                            "end\n";
    TForm form;
    // The loader marks only "board.png" as found and returns the PNG bytes for it.
    DescriptionReader::load(&form, text, [&](const QString &name, bool *ok) {
        *ok = name == QLatin1String("board.png");
        return png;
    });
    auto *image = form.findChild<TBoardImage *>(QStringLiteral("Board"));
    QVERIFY(image);
    QCOMPARE(image->picture()->Width(), 30);
    // The description turns AutoSize off, so the 30 x 20 picture leaves the default 105 x 105 in
    // place.
    QCOMPARE(image->size(), QSize(105, 105));
    // Stretch true from the description puts the source's top-left pixel at the control's
    // top-left.
    QCOMPARE(image->PaintedImage().pixel(0, 0), source.pixel(0, 0));

    // The property hands out the own picture; setting a value copies it.
    auto other = std::make_shared<TPicture>();
    other->SetGraphic(std::make_unique<TBitmap>(solidImage(5, 5, Qt::red)));
    image->setPicture(other);
    // Clearing the other picture's graphic afterwards leaves the image's picture at width 5,
    // showing that setPicture copied it.
    other->SetGraphic(nullptr);
    QCOMPARE(image->picture()->Width(), 5);
    // pictureValue wraps the same object that picture() returns.
    QVERIFY(image->pictureValue().get() == image->picture());
}

void tst_TBoardImage::shouldIgnoreTheStartTourMessageWithoutFirst()
{
    TBoardImage image;
    auto *circle = new TBoardHighlight(&image);
    // Turning off CreatePopup keeps the circle from building a popup when it is lit.
    circle->setCreatePopup(false);
    // With no First set, the message is answered with 0 and no circle is lit.
    QCOMPARE(SendMessage(&image, StartTourMessage), qintptr(0));
    QVERIFY(!circle->lit());
}

// Each message hands First an entry, a click and a leave, in that order.
void tst_TBoardImage::shouldPassTheStartTourMessageToFirstEveryTime()
{
    TBoardImage image;
    auto *other = new TBoardHighlight(&image);
    // First is made after the other circle, so it becomes First only through setFirst, not by
    // child order.
    auto *first = new TBoardHighlight(&image);
    other->setTitle(QStringLiteral("Other"));
    first->setCreatePopup(false);
    other->setCreatePopup(false);
    image.setFirst(first);
    QList<bool> litAtClick;
    // Recording lit at click time shows that the entry came before the click.
    first->setOnClick([&](QObject *sender) {
        QCOMPARE(sender, first);
        litAtClick << first->lit();
    });
    QCOMPARE(SendMessage(&image, StartTourMessage), qintptr(0));
    QCOMPARE(SendMessage(&image, StartTourMessage), qintptr(0));
    // Two messages give two clicks, each with First already lit.
    QCOMPARE(litAtClick, (QList<bool>{true, true}));
    QVERIFY(first->lit());
    // Only First is touched; the other circle stays unlit.
    QVERIFY(!other->lit());
    // A neighbouring message number is not the start-tour message and adds no click.
    QCOMPARE(SendMessage(&image, StartTourMessage + 1), qintptr(0));
    QCOMPARE(litAtClick.size(), 2);
}

void tst_TBoardImage::shouldRefuseABrokenPictureInADescription()
{
    const QByteArray text = "object Form1 TForm\n"
                            "  object Board TBoardImage\n"
                            "    Picture picture TJPEGImage \"board.jpg\"\n"
                            "  end\n"
                            "end\n";
    TForm form;
    try {
        DescriptionReader::load(&form, text, [](const QString &, bool *ok) {
            *ok = true;
            // The loader reports success but returns bytes that are not a JPEG, so decoding the
            // picture fails.
            return QByteArray("not a jpeg");
        });
        // Reached only if load returned without throwing.
        QFAIL("a broken picture was accepted");
    } catch (const DescriptionError &error) {
        QCOMPARE(error.line(), 3);
        QCOMPARE(error.component(), QStringLiteral("Board"));
    }
}

// ---- what the image publishes beside its own properties

// The image's own mouse events, with the button, the keys and buttons held and the position;
// OnClick before the release's OnMouseUp, OnDblClick before the second press's OnMouseDown.
// What happens over a circle is the circle's, also once the pointer is dragged off it.
void tst_TBoardImage::shouldRaiseItsOwnMouseEventsFromADescription_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QStringList>("log");
    const QPoint at(20, 30);
    // The down event lists ssLeft among the held buttons, and the up event lists none, since by
    // then the button has been released.
    QTest::newRow("left click") << QByteArray("Board") << "click" << Qt::LeftButton << Qt::KeyboardModifiers() << at
                                << QStringList{"Board down mbLeft [ssLeft] 20,30", "Board click", "Board up mbLeft [] 20,30"};
    QTest::newRow("right click with shift and control")
        << QByteArray("Board") << "click" << Qt::RightButton << (Qt::ShiftModifier | Qt::ControlModifier) << at
        << QStringList{"Board down mbRight [ssShift|ssCtrl|ssRight] 20,30", "Board up mbRight [ssShift|ssCtrl] 20,30"};
    QTest::newRow("double click: its release clicks nothing")
        << QByteArray("Board") << "double click" << Qt::LeftButton << Qt::KeyboardModifiers() << at
        << QStringList{"Board down mbLeft [ssLeft] 20,30", "Board click", "Board up mbLeft [] 20,30", "Board dblclick",
                       "Board down mbLeft [ssLeft|ssDouble] 20,30", "Board up mbLeft [] 20,30"};
    QTest::newRow("move with the middle button held and alt")
        << QByteArray("Board") << "move" << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::AltModifier) << QPoint(7, 8)
        << QStringList{"Board move [ssAlt|ssMiddle] 7,8"};
    // The drag moves the pointer 100 pixels left, from 20 to -80, so the release lands off the
    // image and OnClick never fires.
    QTest::newRow("dragged off the image: no click")
        << QByteArray("Board") << "drag off" << Qt::LeftButton << Qt::KeyboardModifiers() << at
        << QStringList{"Board down mbLeft [ssLeft] 20,30", "Board move [ssLeft] -80,30", "Board up mbLeft [] -80,30"};
    // The circle's own handlers take the click; the board logs nothing.
    QTest::newRow("click on a circle: the circle's alone")
        << QByteArray("Spot") << "click" << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(5, 6)
        << QStringList{"Spot down mbLeft [ssLeft] 5,6", "Spot click", "Spot up mbLeft [] 5,6"};
    // The release is still the circle's at 5 - 100 = -95, outside it and over the image.
    QTest::newRow("dragged off a circle over the image: still the circle's")
        << QByteArray("Spot") << "drag off" << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(5, 6)
        << QStringList{"Spot down mbLeft [ssLeft] 5,6", "Spot move [ssLeft] -95,6", "Spot up mbLeft [] -95,6"};
}

void tst_TBoardImage::shouldRaiseItsOwnMouseEventsFromADescription()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, gesture);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QPoint, at);
    QFETCH(QStringList, log);
    // Both the board and its circle block name the logging handlers, so each event is appended to
    // `form->log` under the sender's name.
    const auto form = loadBoardForm(boardBlock("OnMouseDown MouseDown\nOnMouseMove MouseMove\nOnMouseUp MouseUp\n"
                                               "OnClick Clicked\nOnDblClick DoubleClicked\n",
                                               spotBlock("CreatePopup false\nOnMouseDown MouseDown\n"
                                                         "OnMouseMove MouseMove\nOnMouseUp MouseUp\nOnClick Clicked\n")));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The named control, board or circle, receives the gesture at `at`, with the button and keys
    // of the row.
    performGesture(form->control<QWidget>(target.constData()), gesture, button, keys, at);
    QCOMPARE(form->log, log);
}

// The limits hold for the size stored after them, for a size set later and for the size that
// AutoSize takes from a picture.
void tst_TBoardImage::shouldKeepWithinConstraintsFromADescription_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QSize>("picture"); // none when empty
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("later"); // after SetBounds to 300 x 10
    // The MaxWidth of 150 cuts the stored 200; the later 300 x 10 is cut to 150 wide, and 10 is
    // within the limits.
    QTest::newRow("stored width over MaxWidth") << QByteArray("Constraints.MaxWidth 150\nWidth 200\nHeight 100\n")
                                                << QSize() << QSize(150, 100) << QSize(150, 10);
    // The MinHeight of 120 raises both the stored 100 and the later 10.
    QTest::newRow("stored height under MinHeight") << QByteArray("Constraints.MinHeight 120\nWidth 200\nHeight 100\n")
                                                   << QSize() << QSize(200, 120) << QSize(300, 120);
    // A MaxHeight read after the size still cuts the stored 100 to 50; the later height of 10
    // needs no change.
    QTest::newRow("a limit set after the size") << QByteArray("Width 200\nHeight 100\nConstraints.MaxHeight 50\n")
                                                << QSize() << QSize(200, 50) << QSize(300, 10);
    // AutoSize is on here, so the picture's 300 x 50 becomes 250 x 60; later SetBounds is clamped
    // to the same 250 x 60.
    QTest::newRow("the picture's size taken within the limits")
        << QByteArray("Constraints.MaxWidth 250\nConstraints.MinHeight 60\n") << QSize(300, 50) << QSize(250, 60)
        << QSize(250, 60);
}

void tst_TBoardImage::shouldKeepWithinConstraintsFromADescription()
{
    QFETCH(QByteArray, properties);
    QFETCH(QSize, picture);
    QFETCH(QSize, stored);
    QFETCH(QSize, later);
    const auto form = loadBoardForm("  object Board TBoardImage\n" + properties + "  end\n");
    auto *image = form->control<TBoardImage>("Board");
    // An empty QSize in the row means no picture is set.
    if (!picture.isEmpty())
        image->setPicture(bitmapPicture(solidImage(picture.width(), picture.height(), Qt::gray)));
    QCOMPARE(image->size(), stored);
    // The later size is the same 300 x 10 in every row, so each row's limits alone decide the
    // result.
    SetBounds(image, 0, 0, 300, 10);
    QCOMPARE(image->size(), later);
}

// A right click shows the image's menu at the pointer, over a circle too, since a circle has
// none of its own; over an image without a menu nothing shows.
void tst_TBoardImage::shouldShowItsPopupMenuOnARightClick_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on the image") << QByteArray("Board") << true;
    QTest::newRow("on a circle over it") << QByteArray("Spot") << true;
    QTest::newRow("on an image without a menu") << QByteArray("Plain") << false;
}

void tst_TBoardImage::shouldShowItsPopupMenuOnARightClick()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, shown);
    // Two boards are built: one with PopupMenu1 and a circle, and a second, "Plain", with no menu,
    // placed apart from the first.
    const auto form = loadBoardForm(boardBlock("PopupMenu PopupMenu1\n", spotBlock("CreatePopup false\n"))
                                    + boardBlock({}, {}, "Plain", 120) + popupMenuBlock());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The QMenu behind the TPopupMenu is the widget that must become visible.
    QMenu *menu = form->control<TPopupMenu>("PopupMenu1")->items()->subMenu();
    QVERIFY(menu && !menu->isVisible());
    auto *control = form->control<QWidget>(target.constData());
    const QPoint at(10, 12);
    // Through the window, as the platform delivers a click, so that Qt asks for the context menu
    // of the control under the pointer.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, control->mapTo(form.get(), at));
    // The menu shows at once or not at all.
    QCOMPARE(menu->isVisible(), shown);
    if (shown) {
        // The menu opens with its top-left at the pointer's global position.
        QCOMPARE(menu->geometry().topLeft(), control->mapToGlobal(at));
        // Closing the menu keeps it from staying open into the next row.
        menu->close();
    }
}

// Besides its own properties the image takes the platform's Align, Anchors, Constraints,
// Enabled, ParentShowHint, PopupMenu, ShowHint, Visible, OnClick, OnDblClick and the mouse
// events; no caption, colour or bevel, and only handlers that fit.
void tst_TBoardImage::shouldTakeWhatItPublishesFromADescription_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("error"); // empty: accepted
    // Each accepted line yields an empty error.
    for (const char *accepted : {"Align alTop", "Anchors [akLeft, akBottom]", "Constraints.MinWidth 50",
                                 "Constraints.MaxHeight 80", "Enabled false", "ParentShowHint false",
                                 "PopupMenu PopupMenu1", "ShowHint true", "Visible false", "OnClick Clicked",
                                 "OnDblClick DoubleClicked", "OnMouseDown MouseDown", "OnMouseMove MouseMove",
                                 "OnMouseUp MouseUp"})
        QTest::newRow(accepted) << QByteArray(accepted) << QString();
    QTest::newRow("caption") << QByteArray("Caption \"Board\"") << "unknown property Caption of TBoardImage";
    QTest::newRow("colour") << QByteArray("Color clRed") << "unknown property Color of TBoardImage";
    QTest::newRow("bevel") << QByteArray("BevelOuter bvNone") << "unknown property BevelOuter of TBoardImage";
    // A PopupMenu reference must name a TPopupMenu; naming the form is refused with the form's
    // class.
    QTest::newRow("popup menu not a menu") << QByteArray("PopupMenu Form1")
                                           << "PopupMenu must name a TPopupMenu; Form1 is a BoardForm";
    QTest::newRow("unknown constraint") << QByteArray("Constraints.Width 5") << "unknown property Constraints.Width of TBoardImage";
    // MouseDown's signature is not the one OnMouseMove needs, so the assignment is refused.
    QTest::newRow("mouse handler of another kind")
        << QByteArray("OnMouseMove MouseDown")
        << "handler MouseDown does not fit OnMouseMove, which needs (QObject *Sender, Vcl::TShiftState Shift, int X, int Y)";
}

void tst_TBoardImage::shouldTakeWhatItPublishesFromADescription()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, error);
    // boardRefusalOf returns the loader's error text, or empty when the form loads. The PopupMenu1
    // block lets "PopupMenu PopupMenu1" resolve.
    QCOMPARE(boardRefusalOf(boardBlock(property + "\n") + "  object PopupMenu1 TPopupMenu\n  end\n"), error);
}

// QTEST_MAIN supplies main(). The moc includes supply the meta-object code for the fixture's, the
// logging form's and this file's Q_OBJECT classes.
QTEST_MAIN(tst_TBoardImage)
#include "moc_BoardFixture.cpp"
#include "moc_LoggingForm.cpp"
#include "tst_TBoardImage.moc"
