// A highlight circle: a soft coloured ring over a spot of the board photograph, a child of the
// board image. The pointer entering it lights it and opens its group's popup with the option
// panel it names; a click pins the popup. Circles of one board image with equal Title and
// HighlightType are linked: they light, pin and show activation together and share one popup,
// one menu item and one panel. Each circle lists its group in a type menu of the board image's
// main menu, through which the popups can be opened and the guided tour steps.
//
// The ring is blended over the photograph once, at the first paint, into three images (rest,
// lit, glow); every later paint is a block copy of one of them.
//
// For the keyboard a circle is a control that only the Tab key focuses (never a click or the
// pointer), in the order of its type menu; while it has the focus a dotted outline on its edge
// pixels marks it, over the copied image; Enter or Space opens and pins its group's popup.
// Assistive technology sees a button named by the plain title and described by the kind, whose
// press action does the same (HighlightAccessible).
#pragma once

#include "Component.h"
#include "Events.h"
#include "HighlightType.h"
#include "MouseEvents.h"
#include "SizeConstraints.h"
#include "Types.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

class TMainMenu;
class TMenuItem;
class TPopupForm;
class TRadioPanel;

class TBoardHighlight : public QWidget, public Component, public MouseEvents
{
    Q_OBJECT
    Q_MOC_INCLUDE("TRadioPanel.h")
    Q_PROPERTY(bool CreatePopup READ createPopup WRITE setCreatePopup)
    Q_PROPERTY(BoardView::THighlightType HighlightType READ highlightType WRITE setHighlightType)
    Q_PROPERTY(TRadioPanel *RadioPanel READ radioPanel WRITE setRadioPanel)
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    // The platform's properties and events that the circle publishes beside Align, Anchors,
    // Enabled, ShowHint, ParentShowHint and Visible, which every control takes.
    Q_PROPERTY(TSizeConstraints Constraints READ constraints WRITE setConstraints)
    Q_PROPERTY(NotifyEvent OnClick READ onClick WRITE setOnClick)
    Q_PROPERTY(MouseEvent OnMouseDown READ onMouseDown WRITE setOnMouseDown)
    Q_PROPERTY(MouseMoveEvent OnMouseMove READ onMouseMove WRITE setOnMouseMove)
    Q_PROPERTY(MouseEvent OnMouseUp READ onMouseUp WRITE setOnMouseUp)

public:
    // 65 x 65, htSettings, CreatePopup on, not lit, no title, panel, popup or menu.
    explicit TBoardHighlight(QWidget *parent = nullptr);
    ~TBoardHighlight() override;

    // Whether the pointer's entry opens the group's popup. Default true. Stored only.
    bool createPopup() const { return m_createPopup; }
    void setCreatePopup(bool value) { m_createPopup = value; }

    // Sets the ring colour and intensities and the accessible description ("settings
    // highlight", "information highlight", "calibration highlight") and repaints; at run time
    // the images are made at the first paint, so a later change shows nothing new and leaves
    // the menus alone. Default htSettings.
    BoardView::THighlightType highlightType() const { return m_highlightType; }
    void setHighlightType(BoardView::THighlightType type);

    // The option panel the popup shows. A panel may be shared only by linked circles: a panel
    // that a circle of another title or type on the same parent already names is refused,
    // silently, and the value stays. Not owned. Default none.
    TRadioPanel *radioPanel() const;
    void setRadioPanel(TRadioPanel *panel);

    // The group's name, with "&" marking the menu accelerator. Computes plainTitle() (also the
    // accessible name) and nameStem(); repaints nothing and does not reach menus or popups
    // already made.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Title without any "&": the popup's caption and the key of the group's popup.
    QString plainTitle() const { return m_plainTitle; }
    // Title reduced to an identifier: the stem of the menu item's component name.
    QString nameStem() const { return m_nameStem; }

    // Raised by a click before the group is pinned (sender: the circle). Default unassigned.
    NotifyEvent onClick() const { return m_onClick; }
    void setOnClick(NotifyEvent handler) { m_onClick = std::move(handler); }

    // The mouse events (MouseEvents) come beside what the pointer does to the circle: a press
    // raises OnMouseDown; a release raises OnMouseUp after the click it ends, so after OnClick
    // and the pinning. Every mouse event over the circle is its own, never the board image's.

    // The smallest and largest size of the circle. Default: no limits. The ring is made at the
    // size of the first paint.
    TSizeConstraints constraints() const { return Constraints(this); }
    void setConstraints(const TSizeConstraints &constraints) { SetConstraints(this, constraints); }

    // The ring's colour (0x00BBGGRR) and the blend strengths of the three images.
    TColor ringColor() const { return m_ringColor; }
    float restIntensity() const { return m_restIntensity; }
    float litIntensity() const { return m_litIntensity; }
    float glowIntensity() const { return m_glowIntensity; }

    // The prepared appearances (Format_RGB32, the circle's size at its first paint; null before).
    const QImage &restImage() const { return m_restImage; }
    const QImage &litImage() const { return m_litImage; }
    const QImage &glowImage() const { return m_glowImage; }
    // The image a paint copies now: rest, lit (lit or popup active) or glow (both).
    const QImage &shownImage() const;

    // Lit from the pointer's entry into the group until the group's popup closes.
    bool lit() const { return m_lit; }
    // The group's popup stays open when the pointer leaves the circle.
    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    // The group's popup is the active window.
    bool popupActive() const { return m_popupActive; }
    // The popup this circle built and owns; none until then, and none on linked circles that
    // did not build the shared one.
    TPopupForm *popup() const;
    // The board image's main menu, taken at the first paint; none otherwise.
    TMainMenu *boardMenu() const;
    bool firstPaintDone() const { return m_firstPaintDone; }

    // The circles acting as one with this one: on a parent whose class is exactly TBoardImage,
    // every child of class exactly TBoardHighlight with equal Title (case-sensitive) and
    // HighlightType, in the parent's child order, this circle included. Empty on any other
    // parent.
    QList<TBoardHighlight *> LinkedCircles() const;

    // The pointer entered (param 0), or a linked circle passes its entry on (param 1): light,
    // repaint, open the popup when CreatePopup, and with param 0 hand the entry to every
    // linked circle, synchronously. Nothing when already lit.
    void MouseEnter(int param);
    // The pointer left: an unpinned popup is pinned (close on leave) when the pointer is now
    // inside it, otherwise closed. Param 0 passes it on to the linked circles. Never unlights;
    // nothing when not lit.
    void MouseLeave(int param);
    // What a press and release of the left button does: OnClick, then Pin.
    void Click();
    // What Enter or Space on the focused circle and the accessible press action do: what the
    // pointer's entry and a click do, MouseEnter(0) then Click, so the group's popup opens (when
    // CreatePopup) and is pinned.
    void Press();
    // Pins the group: every circle of it that holds a popup is pinned, checks the menu item and
    // gives its popup the keyboard focus. A hidden popup is left as it is: nothing is pinned,
    // checked or focused.
    void Pin();
    // The popup's activation changed: store it, bring the circle to the front and repaint;
    // withLinked does the same once for each other linked circle.
    void SetPopupActive(bool active, bool withLinked);
    // Not lit any more; repaints.
    void Unlight();

    // Builds the group's popup (TPopupForm::Build), or shows it again as the user left it. A
    // new popup's accessible name is its caption, its description the panel's text (the
    // circle's without a panel); the circle follows its activation, closing and tour steps.
    void ShowPopup();

    // Sets the check mark of the group's item in the type menu.
    void SetMenuChecked(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void Paint();
    // Renders the images, takes the board image's menu, lists the group and orders the tabs.
    void FirstPaint();
    QImage Background() const;
    // Prepares the three images from what the parent painted beneath the circle (RingBlend).
    void RenderImages();
    QList<QPointer<TBoardHighlight>> LinkedSnapshot() const;
    // The first item captioned Title in this circle's type menus (HighlightMenus).
    TMenuItem *GroupItem() const;
    // Where the group's item stands in the type menus, for OrderTabs; -1 when not listed.
    int MenuPlace() const;
    // Lists the circle's group in its type menu of boardMenu(), creating the type menu when
    // needed (HighlightMenus::ListGroup).
    void BuildMenu();
    // Puts the listed circles on the parent into the tab order right after the parent: by the
    // place of their group's item in the type menus (menus in the main menu's order, items in
    // their menu's order), linked circles in their present tab order. Circles not listed keep
    // their places. Runs after BuildMenu.
    void OrderTabs();
    // The group's menu item was chosen (sender: the item) or the tour steps here (sender: a
    // circle): closes the popup when the item carries its check mark, else opens and pins it.
    void MenuItemClick(QObject *sender);
    // The popup is closing: unchecks the menu item, ends close-on-leave and unlights the group.
    void PopupClosed();
    // Previous (-1) or Next (+1) on the popup: closes it and opens the neighbouring group of the
    // type menu, wrapping around; nothing when the group is not listed.
    void StepTour(int step);
    // The dotted outline of the keyboard focus, alternating black and white, on the edge pixels.
    void PaintFocusMark();
    // The pointer rests on the circle after a menu or another client's grab had it: watches
    // every motion the program's windows hear, and the pointer besides, until it leaves the
    // circle or an entry comes (which is then no entry).
    void WatchKeptPointer();
    // Ends the watch for the kept pointer.
    void StopPointerWatch();
    // The kept pointer has gone: the circle is left.
    void KeptPointerGone();

    bool m_createPopup = true;
    BoardView::THighlightType m_highlightType = BoardView::htOptions;
    QPointer<TRadioPanel> m_radioPanel;
    QString m_title;
    QString m_plainTitle;
    QString m_nameStem;
    NotifyEvent m_onClick;

    TColor m_ringColor = 0;
    float m_restIntensity = 0;
    float m_litIntensity = 0;
    float m_glowIntensity = 0;
    QImage m_restImage;
    QImage m_litImage;
    QImage m_glowImage;

    bool m_lit = false;
    bool m_pinned = false;
    bool m_popupActive = false;
    bool m_firstPaintDone = false;
    bool m_pressed = false;
    QPointer<TPopupForm> m_popup;
    QPointer<TMainMenu> m_boardMenu;
    // A menu that opened under the resting pointer; the circle was left only if the pointer
    // is elsewhere once it closes.
    QPointer<QWidget> m_menuOver;
    // The pointer is still on the circle after a menu or a grab took it; see WatchKeptPointer.
    bool m_pointerKept = false;
    QBasicTimer m_pointerWatch;
    // An entry came while the circle was lit for the pointer in the group's popup.
    bool m_enteredWhileLit = false;
    bool m_closingFromMenu = false; // the group's menu item is closing the popup
};
