// A window of the program: the main window built from its description, or a window built in
// code. Its Left/Top/Width/Height are the outer (frame) box; its controls live in client(),
// below the menu bar when it has one. Closing a form hides it; the main form's close ends the
// program (see Application::run).
#pragma once

#include "Component.h"
#include "Events.h"
#include "OuterBox.h"
#include "Types.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <QMenuBar>
class TMainMenu;

class TForm : public QWidget, public Component, public OuterBox
{
    Q_OBJECT
    Q_MOC_INCLUDE("TMainMenu.h")
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Left READ left WRITE setLeft)
    Q_PROPERTY(int Top READ top WRITE setTop)
    Q_PROPERTY(int Width READ outerWidth WRITE setOuterWidth)
    Q_PROPERTY(int Height READ outerHeight WRITE setOuterHeight)
    Q_PROPERTY(int ClientWidth READ clientWidth WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ clientHeight WRITE setClientHeight)
    Q_PROPERTY(Vcl::TAlign Align READ align WRITE setAlign)
    Q_PROPERTY(Vcl::TWindowState WindowState READ windowStateValue WRITE setWindowStateValue)
    Q_PROPERTY(Vcl::TFormStyle FormStyle READ formStyle WRITE setFormStyle)
    Q_PROPERTY(Vcl::TBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(Vcl::TPosition Position READ position WRITE setPosition)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(TMainMenu *Menu READ menu WRITE setMenu)
    Q_PROPERTY(qint64 Tag READ tag WRITE setTag)
    Q_PROPERTY(bool OldCreateOrder READ oldCreateOrder WRITE setOldCreateOrder)
    Q_PROPERTY(bool AutoScroll READ autoScroll WRITE setAutoScroll)
    Q_PROPERTY(int PixelsPerInch READ pixelsPerInch WRITE setPixelsPerInch)
    Q_PROPERTY(int TextHeight READ textHeight WRITE setTextHeight)
    Q_PROPERTY(NotifyEvent OnCreate READ onCreate WRITE setOnCreate)
    Q_PROPERTY(NotifyEvent OnClose READ onClose WRITE setOnClose)
    Q_PROPERTY(NotifyEvent OnActivate READ onActivate WRITE setOnActivate)
    Q_PROPERTY(NotifyEvent OnDeactivate READ onDeactivate WRITE setOnDeactivate)

public:
    // An empty form, 320 x 240 outside, owned by owner (may be null).
    explicit TForm(Component *owner = nullptr);
    ~TForm() override;

    // All forms of the program, shown or hidden, in the order they were made.
    static QList<TForm *> forms();
    // The main form: the one poMainFormCenter centres on, the one the other windows belong to
    // and are minimised with. Default none; cleared when it is freed. Callers set it through
    // Application::setMainForm, which also follows its first paint.
    static TForm *mainForm();
    static void setMainForm(TForm *form);
    // The primary screen's size in pixels, which windows are placed and kept within
    // (800 x 600 without a screen).
    static QSize screenSize();

    // The widget that holds the form's controls.
    QWidget *client() const override { return m_client; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    int left() const;
    int top() const;
    void setLeft(int left);
    void setTop(int top);
    int outerWidth() const override;
    int outerHeight() const override;
    void setOuterWidth(int width) { setOuterSize(width, outerHeight()); }
    void setOuterHeight(int height) { setOuterSize(outerWidth(), height); }
    void setOuterSize(int width, int height) override;
    int clientWidth() const;
    int clientHeight() const;
    void setClientWidth(int width) { setClientSize(width, clientHeight()); }
    void setClientHeight(int height) { setClientSize(clientWidth(), height); }
    void setClientSize(int width, int height);

    // The frame around the client: known once a window manager framed this window or one of
    // its kind; zero before that.
    QMargins frameMargins() const;

    // Whether the pointer is within the window's outer box (frame included). Qt learns where a
    // window manager put a window just shown only a moment later; on X11 the server is asked too,
    // so a window that appeared under the pointer has it at once.
    bool hasPointer() const;

    // The smallest outer size the user may give the window; kept right when the frame's size
    // becomes known only later.
    void setMinimumOuterSize(int width, int height);

    // Enlarges the window until its outer size is at least width x height. Like every size
    // asked for as an outer size, it is converted with the frame known now and again once the
    // window manager has framed this window.
    void growToOuterSize(int width, int height);

    // Makes the window's outer size, as it stands, the smallest the user may give it; taken
    // again from the size the window has once its own frame is known, and fixed from then on.
    void KeepSizeAsMinimum();

    // Places the window's outer top-left corner at (left, top) in screen coordinates. With
    // keepOnScreen, a window that would stand out of the primary screen is pulled back once:
    // to 0 where left or top is negative, else so that its outer right or bottom edge meets the
    // screen's; the rule is applied again with the real frame once it is known.
    void placeAt(int left, int top, bool keepOnScreen);

    // Controls of other windows (the main window's menu bar, a header) that this window must
    // not cover where the window manager places it (position poDefaultPosOnly). When the window
    // manager puts the window over any of them, the window moves just below the lowest of them,
    // at the left edge of their window. Default: none.
    void setKeepClearOf(const QList<QWidget *> &controls);

    Vcl::TAlign align() const { return m_align; }
    void setAlign(Vcl::TAlign align) { m_align = align; }
    Vcl::TWindowState windowStateValue() const { return m_windowState; }
    void setWindowStateValue(Vcl::TWindowState state);
    Vcl::TFormStyle formStyle() const { return m_formStyle; }
    void setFormStyle(Vcl::TFormStyle style);
    Vcl::TBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(Vcl::TBorderStyle style);
    Vcl::TPosition position() const { return m_position; }
    void setPosition(Vcl::TPosition position) { m_position = position; }
    TColor color() const { return m_color; }
    void setColor(TColor color);
    TMainMenu *menu() const { return m_menu; }
    void setMenu(TMainMenu *menu);
    QMenuBar *menuBar() const { return m_menuBar; }
    bool oldCreateOrder() const { return m_oldCreateOrder; }
    void setOldCreateOrder(bool value) { m_oldCreateOrder = value; }
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool value) { m_autoScroll = value; }
    int pixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(int value) { m_pixelsPerInch = value; }
    int textHeight() const { return m_textHeight; }
    void setTextHeight(int value) { m_textHeight = value; }

    NotifyEvent onCreate() const { return m_onCreate; }
    void setOnCreate(NotifyEvent e) { m_onCreate = std::move(e); }
    NotifyEvent onClose() const { return m_onClose; }
    void setOnClose(NotifyEvent e) { m_onClose = std::move(e); }
    NotifyEvent onActivate() const { return m_onActivate; }
    void setOnActivate(NotifyEvent e) { m_onActivate = std::move(e); }
    NotifyEvent onDeactivate() const { return m_onDeactivate; }
    void setOnDeactivate(NotifyEvent e) { m_onDeactivate = std::move(e); }

    // Shows the form the way its settings ask (maximized, centred on the main form, ...)
    // and brings it to the front (see bringToFront). A form already on screen is only brought
    // to the front: it is centred as it comes on screen.
    void showForm();

    // Shows the form where it last stood and brings it to the front: not minimised, raised
    // above the other windows and made the active window. Keeps its place and size.
    void bringToFront();

    // Asks for the window to become the active one. On X11, where a window manager may drop
    // the request while it handles a click, it is asked once more when no window of the
    // program has become active shortly after.
    void requestActivation();

    void setVisible(bool visible) override;

    // Moves the controls together until the leftmost and topmost edges meet the client
    // area's left and top, and gives the client area the size of their bounding box.
    void fitToControls();

    // After the description is read: runs OnCreate.
    void loaded() override;

signals:
    // The form was closed (and hidden).
    void closed();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The window was minimised by the window manager, on its own or with the main window.
    virtual void minimised();
    // Whether the window was minimised together with the main window: the main window is
    // minimised, or was minimised within a moment of this window (a window manager minimises a
    // group one window after another, and may restore it before the program hears the last).
    bool minimisedWithMainForm() const;
    // The window became (active true) or stopped being the active window.
    virtual void activationChanged(bool active);

private:
    // How the window's size was last asked for: an outer size depends on the frame, which the
    // window manager makes known only after the window is shown.
    enum class SizeRule { None, Client, Outer };

    // The window manager changed the frame around the window: sizes, minimums and places that
    // depend on it are applied again when the window is as they left it.
    void frameChanged();
    // The frame of the X11 window `window` changed: queues frameChanged on its form, for after
    // Qt has read the new extents.
    static void frameExtentsChanged(quintptr window);

    void updateFlags();
    void layoutClient();
    void learnMargins();
    void applySize();
    void applyPlacement();
    void keepClear();
    void belongToMainForm();
    void askSize(SizeRule rule, QSize size);
    int menuHeight() const;
    int frameKind() const;

    QWidget *m_client;
    QPointer<QMenuBar> m_menuBar;
    TMainMenu *m_menu = nullptr;
    Vcl::TAlign m_align = Vcl::alNone;
    Vcl::TWindowState m_windowState = Vcl::wsNormal;
    Vcl::TFormStyle m_formStyle = Vcl::fsNormal;
    Vcl::TBorderStyle m_borderStyle = Vcl::bsSizeable;
    Vcl::TPosition m_position = Vcl::poDefaultPosOnly;
    TColor m_color = clBtnFace;
    bool m_oldCreateOrder = false;
    bool m_autoScroll = true;
    int m_pixelsPerInch = 96;
    int m_textHeight = 13;
    QSize m_minimumOuter;
    SizeRule m_sizeRule = SizeRule::None;
    QSize m_sizeAsked;
    QSize m_outerFloor;
    bool m_minimumIsSize = false;
    bool m_framed = false; // this window's own frame has been seen in the normal state
    bool m_reframe = false; // hidden since it was framed; until the window manager has framed it again
    // The outer place and the size the window was shown again with, for as long as it is
    // reframed; the place only when Qt knew a frame then.
    QRect m_shownWith;
    bool m_shownAtKnown = false;
    bool m_restored = false; // left the maximized state; not framed since
    qint64 m_minimisedAt = -1; // when the window was last heard minimised (ms, monotonic)
    bool m_placed = false; // placeAt or centring chose the place, not the window manager
    QPoint m_placeAsked;
    QMargins m_appliedMargins;
    QList<QSize> m_sizesGiven;   // the last sizes and places the program gave the window
    QList<QPoint> m_placesGiven;
    bool m_keepOnScreen = false;
    QList<QPointer<QWidget>> m_keepClearOf;
    NotifyEvent m_onCreate, m_onClose, m_onActivate, m_onDeactivate;
};
