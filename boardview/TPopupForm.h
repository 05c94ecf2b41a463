// The popup window of one option group: a small resizable tool window that stays on top and
// shows the group's option panel, the panel's text in a memo, Previous / Next / Done buttons
// and a status bar. A highlight circle builds it (TBoardHighlight::ShowPopup) and owns it;
// closing only hides it. Its activation lights the circles of its group brighter, and when it
// was reached by moving the pointer from a circle into it, it closes once the pointer leaves it.
#pragma once

#include "TForm.h"

#include <QBasicTimer>
#include <QPointer>

class TBoardHighlight;
class TStatusBar;

class TPopupForm : public TForm
{
    Q_OBJECT
    Q_MOC_INCLUDE("TStatusBar.h")
    Q_PROPERTY(TStatusBar *PopupStatus READ popupStatus)

public:
    explicit TPopupForm(Component *owner = nullptr);
    ~TPopupForm() override;

    // The circle that built the popup; its group's images follow the popup's activation.
    TBoardHighlight *highlight() const;
    void setHighlight(TBoardHighlight *circle);

    // The status bar made with the popup; none before.
    TStatusBar *popupStatus() const;
    void setPopupStatus(TStatusBar *statusBar);

    // Close when the pointer leaves the window's outer rectangle. Default false. Set when the
    // pointer moved from a circle straight into the popup; cleared when the popup closes.
    bool closeOnLeave() const { return m_closeOnLeave; }
    void setCloseOnLeave(bool value);

    // The control that takes the focus when the popup is given it and none had it yet (the
    // panel, or the Done button without one).
    void setFirstFocus(QWidget *control) { m_firstFocus = control; }

    // Gives the popup the keyboard focus: activates the window and focuses the control that
    // last had the focus in it (at first the one set by setFirstFocus). A panel the focus is
    // put into raises its OnEnter at once, whether or not the window is active yet.
    void FocusPopup();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Drives the group's glow through SetPopupActive, then raises OnActivate / OnDeactivate.
    void activationChanged(bool active) override;
    // Minimised on its own by the window manager: the popup is off the screen, so it closes
    // (hidden, its group unlit and unchecked). Minimised with the main window it stays open.
    void minimised() override;
    void timerEvent(QTimerEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void watch(QWidget *widget);
    void PointerLeft();
    // Looks at the pointer while it rests on the frame, and hears it enter other windows.
    void watchFrame(bool on);
    // Hears the controls of other windows while the frame is watched or the popup closes on
    // leaving: an entry there means the pointer has gone.
    void listenElsewhere();

    QPointer<TBoardHighlight> m_highlight;
    QPointer<TStatusBar> m_popupStatus;
    QPointer<QWidget> m_firstFocus;
    bool m_closeOnLeave = false;
    bool m_listeningElsewhere = false;
    QBasicTimer m_frameWatch; // while the pointer rests on the window manager's frame
};
