// The popup window of one option group: a small resizable tool window that stays on top and
// shows the group's option panel, the panel's text in a memo, Previous / Next / Done buttons
// and a status bar. Build lays it out and places it by the board; a highlight circle has it
// built (TBoardHighlight::ShowPopup), owns it and follows its signals; closing only hides it.
// Its activation lights the circles of its group brighter, and when it was reached by moving
// the pointer from a circle into it, it closes once the pointer leaves it.
#pragma once

#include "TForm.h"

#include <QBasicTimer>
#include <QPointer>

class TRadioPanel;
class TStatusBar;

class TPopupForm : public TForm
{
    Q_OBJECT
    Q_MOC_INCLUDE("TStatusBar.h")
    Q_PROPERTY(TStatusBar *PopupStatus READ popupStatus)

public:
    explicit TPopupForm(Component *owner = nullptr);
    ~TPopupForm() override;

    // What a group's popup is built from.
    struct Design
    {
        // The caption, also the accessible name: the circle's plain title.
        QString caption;
        // The accessible description without a panel (with one, the panel's text).
        QString description;
        // The group's kind, kept as the popup's Tag.
        qint64 tag = 0;
        // The option panel, taken into the popup; none gives a 194 x 141 popup of buttons.
        TRadioPanel *panel = nullptr;
        // The circle's parent: the popup is placed by it.
        QWidget *board = nullptr;
    };

    // Builds a group's popup, owned by owner, not shown yet: a sizeable tool window that stays
    // on top, at least 194 x 122 outside, with the panel at its top-left corner (the client
    // area fits the panel, its memo and the buttons), a read-only memo of the panel's text,
    // Previous, Next and Done, and the status bar "PopupStatus". It is placed on the primary
    // screen so that the panel stands where it was designed on a board image (TBoardImage), at
    // the board's corner on another parent, or below the board without a panel. The focus goes
    // first to the panel, or to Done without one.
    static TPopupForm *Build(Component *owner, const Design &design);

    // Shows the popup and gives it the focus (FocusPopup).
    void Open();

    // The status bar made with the popup; none before.
    TStatusBar *popupStatus() const;

    // Close when the pointer leaves the window's outer rectangle. Default false. Set when the
    // pointer moved from a circle straight into the popup; cleared when the popup closes.
    bool closeOnLeave() const { return m_closeOnLeave; }
    void setCloseOnLeave(bool value);

    // Gives the popup the keyboard focus: activates the window and focuses the control that
    // last had the focus in it (at first the panel, or Done without one). A panel the focus is
    // put into raises its OnEnter at once, whether or not the window is active yet.
    void FocusPopup();

signals:
    // The popup became, or stopped being, the active window; raised before OnActivate /
    // OnDeactivate.
    void activeChanged(bool active);
    // The popup is closing: raised before it hides.
    void closing();
    // Previous (-1) or Next (+1) asks for the neighbouring group of the tour.
    void tourStepRequested(int step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Raises activeChanged, then OnActivate / OnDeactivate.
    void activationChanged(bool active) override;
    // Raises closing, then closes as every form does.
    void closeEvent(QCloseEvent *event) override;
    // Minimised on its own by the window manager: the popup is off the screen, so it closes
    // (hidden, its group unlit and unchecked). Minimised with the main window it stays open.
    void minimised() override;
    void timerEvent(QTimerEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setPopupStatus(TStatusBar *statusBar);
    // The control that takes the focus when the popup is given it and none had it yet (the
    // panel, or the Done button without one).
    void setFirstFocus(QWidget *control) { m_firstFocus = control; }
    void watch(QWidget *widget);
    void PointerLeft();
    // Looks at the pointer while it rests on the frame, and hears it enter other windows.
    void watchFrame(bool on);
    // Hears the controls of other windows while the frame is watched or the popup closes on
    // leaving: an entry there means the pointer has gone.
    void listenElsewhere();

    QPointer<TStatusBar> m_popupStatus;
    QPointer<QWidget> m_firstFocus;
    bool m_closeOnLeave = false;
    bool m_listeningElsewhere = false;
    QBasicTimer m_frameWatch; // while the pointer rests on the window manager's frame
};
