// Small pictures and forms the board view tests build in code, and the form their descriptions
// are read onto.
#pragma once

#include "PictureValue.h"
#include "TBitmap.h"
#include "TPicture.h"

#include <QImage>
#include <QPainter>

namespace BoardFixture {

// A picture holding a bitmap of the image.
inline PictureValue bitmapPicture(const QImage &image)
{
    auto picture = std::make_shared<TPicture>();
    picture->SetGraphic(std::make_unique<TBitmap>(image));
    return picture;
}

inline QImage solidImage(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Four quadrants of different colours, so that placement and scaling show in the corners.
inline QImage quadrantImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 40, 40));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(40, 200, 40));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(40, 40, 200));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(220, 220, 40));
    return image;
}

} // namespace BoardFixture

#include "ComponentRegistry.h"
#include "Control.h"
#include "LoggingForm.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TRadioPanel.h"

#include <QTest>

// A form for descriptions of a board: the handlers of LoggingForm, and one for OnMouseUp that
// also logs whether the circle it came from is pinned by then. A test file that uses it also
// includes "moc_BoardFixture.cpp" and "moc_LoggingForm.cpp" once.
class BoardForm : public LoggingForm
{
    Q_OBJECT
public:
    Q_INVOKABLE void MouseUpPinned(QObject *sender, Vcl::TMouseButton button, Vcl::TShiftState shift, int x, int y)
    {
        MouseUp(sender, button, shift, x, y);
        const auto *circle = qobject_cast<TBoardHighlight *>(sender);
        log.last() += circle && circle->pinned() ? QStringLiteral(", pinned") : QStringLiteral(", not pinned");
    }
};

namespace BoardFixture {

inline void registerBoardClasses()
{
    RegisterPlatformClasses();
    RegisterComponentClass<TBoardImage>();
    RegisterComponentClass<TBoardHighlight>();
    RegisterComponentClass<TRadioPanel>();
}

// Reads a BoardForm with the given blocks (the text between the form's "object" line and its
// "end") onto a new form.
inline std::unique_ptr<BoardForm> loadBoardForm(const QByteArray &blocks)
{
    registerBoardClasses();
    return loadForm<BoardForm>(blocks);
}

// The message of the error a description with these blocks is refused with; empty when it is
// accepted.
inline QString boardRefusalOf(const QByteArray &blocks)
{
    registerBoardClasses();
    return refusalOfForm<BoardForm>(blocks);
}

// The block of a board image named name, 200 x 100 at (0, top) of the form and not centred,
// with the given properties (one a line) and the blocks of its circles.
inline QByteArray boardBlock(const QByteArray &properties, const QByteArray &circles = {}, const QByteArray &name = "Board",
                             int top = 0)
{
    return "  object " + name + " TBoardImage\n    CenterOnForm false\n    AutoSize false\n    Top "
        + QByteArray::number(top) + "\n    Width 200\n    Height 100\n" + properties + circles + "  end\n";
}

// The block of the circle Spot, 41 x 25 at (120, 10) of its board, with the given properties.
inline QByteArray spotBlock(const QByteArray &properties)
{
    return "    object Spot TBoardHighlight\n      Left 120\n      Top 10\n      Width 41\n      Height 25\n" + properties
        + "    end\n";
}

// What the platform sends for a gesture of the mouse over target at `at`, with keys held:
// "click" (a press and release of button), "double click" (of button: press, release, the
// second press, release), "move" (with button held, or none), "drag off" (a press of button,
// a move 100 pixels to the left with it held and its release there).
inline void performGesture(QWidget *target, const QString &gesture, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                           QPoint at)
{
    if (gesture == QLatin1String("move")) {
        sendMouse(target, QEvent::MouseMove, Qt::NoButton, button, keys, at);
        return;
    }
    sendMouse(target, QEvent::MouseButtonPress, button, button, keys, at);
    QPoint releaseAt = at;
    if (gesture == QLatin1String("drag off")) {
        releaseAt = at - QPoint(100, 0);
        sendMouse(target, QEvent::MouseMove, Qt::NoButton, button, keys, releaseAt);
    }
    sendMouse(target, QEvent::MouseButtonRelease, button, Qt::NoButton, keys, releaseAt);
    if (gesture == QLatin1String("double click")) {
        sendMouse(target, QEvent::MouseButtonDblClick, button, button, keys, at);
        sendMouse(target, QEvent::MouseButtonRelease, button, Qt::NoButton, keys, at);
    }
}

} // namespace BoardFixture

namespace BoardFixture {

// A main window laid out like the product's: a 662 x 296 board image at (96, 242) with a
// stretched 600 x 268 photo, five linked "&Pull Down/Up" circles sharing PullPanel and one
// "&High Level" circle with HighPanel, a menu bar "&File", "&Help". Nothing is shown or
// painted yet. The form owns everything.
struct ProductBoard
{
    TForm *form = new TForm(nullptr);
    TMainMenu *menu = new TMainMenu(form);
    TBoardImage *image = new TBoardImage(form->client());
    TRadioPanel *pullPanel = new TRadioPanel(form->client());
    TRadioPanel *highPanel = new TRadioPanel(form->client());
    QList<TBoardHighlight *> pull;
    TBoardHighlight *high = nullptr;

    ProductBoard()
    {
        form->setName(QStringLiteral("MainForm"));
        form->setOuterSize(812, 612);
        menu->setName(QStringLiteral("MainMenu1"));
        addMenu(QStringLiteral("File1"), QStringLiteral("&File"));
        addMenu(QStringLiteral("Help1"), QStringLiteral("&Help"));
        form->setMenu(menu);

        image->setOwner(form);
        image->setName(QStringLiteral("BoardImage1"));
        SetBounds(image, 96, 242, 662, 296);
        image->setAutoSize(false);
        image->setPicture(bitmapPicture(quadrantImage(600, 268)));
        image->setStretch(true);
        image->setMenu(menu);

        setUpPanel(pullPanel, QStringLiteral("PullPanel"), QRect(176, 48, 217, 105),
                   {QStringLiteral("Pull resistors."), QStringLiteral("Second line.")});
        setUpPanel(highPanel, QStringLiteral("HighPanel"), QRect(536, 24, 217, 113),
                   {QStringLiteral("Logic high level.")});

        const int lefts[] = {128, 332, 404, 480, 552};
        for (int i = 0; i < 5; ++i)
            pull << addCircle(QStringLiteral("PullHighlight%1").arg(i), QRect(lefts[i], 0, i == 0 ? 33 : 41, 193),
                              QStringLiteral("&Pull Down/Up"), pullPanel);
        high = addCircle(QStringLiteral("HighHighlight"), QRect(616, 16, 41, 25), QStringLiteral("&High Level"), highPanel);
        image->setFirst(pull.first());
    }

    // Shows the form and paints it once, as on screen; false when it was never exposed.
    bool showPainted()
    {
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            return false;
        paint();
        return true;
    }

    ~ProductBoard() { delete form; }
    ProductBoard(const ProductBoard &) = delete;
    ProductBoard &operator=(const ProductBoard &) = delete;

    TMenuItem *addMenu(const QString &name, const QString &caption)
    {
        auto *item = new TMenuItem(form);
        item->setName(name);
        item->setCaption(caption);
        menu->items()->add(item);
        return item;
    }

    TBoardHighlight *addCircle(const QString &name, const QRect &box, const QString &title, TRadioPanel *panel,
                               BoardView::THighlightType type = BoardView::htSettings)
    {
        auto *circle = new TBoardHighlight(image);
        circle->setOwner(form);
        circle->setName(name);
        SetBounds(circle, box.x(), box.y(), box.width(), box.height());
        circle->setHighlightType(type);
        circle->setTitle(title);
        circle->setRadioPanel(panel);
        return circle;
    }

    void setUpPanel(TRadioPanel *panel, const QString &name, const QRect &box, const QStringList &lines)
    {
        panel->setOwner(form);
        panel->setName(name);
        SetBounds(panel, box.x(), box.y(), box.width(), box.height());
        panel->setLines(lines);
    }

    // Paints the board with its circles once, as the main window's first paint does.
    void paint() { image->grab(); }

    // The captions of the menu bar, in order.
    QStringList barCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < menu->count(); ++i)
            captions << menu->item(i)->caption();
        return captions;
    }

    TMenuItem *topItem(const QString &caption) const
    {
        for (int i = 0; i < menu->count(); ++i)
            if (menu->item(i)->caption() == caption)
                return menu->item(i);
        return nullptr;
    }
};

} // namespace BoardFixture
