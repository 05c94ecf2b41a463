// The panel that holds one option group: an explanatory text (Lines) and the controls that set
// the option (jumper drawings, labels, a combo box). It sits hidden on the main window until a
// highlight circle's popup takes it in; the popup reads MemoHeight, Lines, OnActivate and
// OnDeactivate, applies FinalAnchors and marks the panel InPopup. With RadioEnabled its
// two-pin jumpers behave like radio buttons. It never shows a caption. The panel itself takes
// no keyboard input: the focus given to it goes on to its first control in tab order.
#pragma once

#include "ContainerMouseEvents.h"
#include "ResizeEvents.h"
#include "SizeConstraints.h"
#include "TCustomPanel.h"
#include "TPopupMenu.h"

#include <QPointer>
#include <QStringList>

class TTwoJumper;

class TRadioPanel : public TCustomPanel, public ContainerMouseEvents, public ResizeEvents
{
    Q_OBJECT
    // On the main window the panel's anchors are always left and top; FinalAnchors is the only
    // anchor setting a description gives.
    Q_CLASSINFO("Unpublished", "Anchors")
    Q_PROPERTY(bool RadioEnabled READ radioEnabled WRITE setRadioEnabled)
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines)
    Q_PROPERTY(int MemoHeight READ memoHeight WRITE setMemoHeight)
    Q_PROPERTY(Vcl::TAnchors FinalAnchors READ finalAnchors WRITE setFinalAnchors)
    Q_PROPERTY(NotifyEvent OnRadioChange READ onRadioChange WRITE setOnRadioChange)
    Q_PROPERTY(NotifyEvent OnActivate READ onActivate WRITE setOnActivate)
    Q_PROPERTY(NotifyEvent OnDeactivate READ onDeactivate WRITE setOnDeactivate)
    Q_PROPERTY(bool InPopup READ inPopup STORED false)
    // The platform panel's properties that the panel publishes.
    Q_PROPERTY(Vcl::TBevelCut BevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(Vcl::TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(Vcl::TBiDiMode BiDiMode READ biDiMode WRITE setBiDiMode)
    Q_PROPERTY(Vcl::TControlBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(TSizeConstraints Constraints READ constraints WRITE setConstraints)
    Q_PROPERTY(bool FullRepaint READ fullRepaint WRITE setFullRepaint)
    Q_PROPERTY(bool ParentBiDiMode READ parentBiDiMode WRITE setParentBiDiMode)
    Q_PROPERTY(TPopupMenu *PopupMenu READ popupMenu WRITE setPopupMenu)
    Q_PROPERTY(CanResizeEvent OnCanResize READ onCanResize WRITE setOnCanResize)
    Q_PROPERTY(NotifyEvent OnClick READ onClick WRITE setOnClick)
    Q_PROPERTY(ConstrainedResizeEvent OnConstrainedResize READ onConstrainedResize WRITE setOnConstrainedResize)
    Q_PROPERTY(NotifyEvent OnDblClick READ onDblClick WRITE setOnDblClick)
    Q_PROPERTY(NotifyEvent OnEnter READ onEnter WRITE setOnEnter)
    Q_PROPERTY(NotifyEvent OnExit READ onExit WRITE setOnExit)
    Q_PROPERTY(MouseEvent OnMouseDown READ onMouseDown WRITE setOnMouseDown)
    Q_PROPERTY(MouseMoveEvent OnMouseMove READ onMouseMove WRITE setOnMouseMove)
    Q_PROPERTY(MouseEvent OnMouseUp READ onMouseUp WRITE setOnMouseUp)
    Q_PROPERTY(NotifyEvent OnResize READ onResize WRITE setOnResize)
public:
    // 194 x 100, hidden, no bevels, anchors left and top.
    Q_INVOKABLE explicit TRadioPanel(QWidget *parent = nullptr);
    ~TRadioPanel() override;

    // The radio rule is on. Default false.
    bool radioEnabled() const { return m_radioEnabled; }
    void setRadioEnabled(bool enabled) { m_radioEnabled = enabled; }

    // The explanatory text the popup shows in its memo. Default empty. The setter takes a copy.
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }

    // Height in pixels of the popup's memo. Default 58.
    int memoHeight() const { return m_memoHeight; }
    void setMemoHeight(int height) { m_memoHeight = height; }

    // The anchors the panel takes inside its popup. Default akLeft | akTop. Stored always;
    // applied at once (through SetAnchors) only when the panel is InPopup. On the main window
    // the panel's anchors stay left and top.
    Vcl::TAnchors finalAnchors() const { return m_finalAnchors; }
    void setFinalAnchors(Vcl::TAnchors anchors);

    // Raised by the radio rule when it changed something, with the clicked jumper as sender.
    NotifyEvent onRadioChange() const { return m_onRadioChange; }
    void setOnRadioChange(NotifyEvent handler) { m_onRadioChange = std::move(handler); }
    // Copied by the popup into its own activation events when it is built; never raised here.
    NotifyEvent onActivate() const { return m_onActivate; }
    void setOnActivate(NotifyEvent handler) { m_onActivate = std::move(handler); }
    NotifyEvent onDeactivate() const { return m_onDeactivate; }
    void setOnDeactivate(NotifyEvent handler) { m_onDeactivate = std::move(handler); }

    // Whether a popup has taken the panel in. Set by the popup through setInPopup(), after it
    // has applied FinalAnchors; never cleared.
    bool inPopup() const { return m_inPopup; }
    void setInPopup() { m_inPopup = true; }

    // The radio rule, run on a two-pin jumper's click after it toggled itself, when the panel
    // is the jumper's parent, has RadioEnabled and is exactly a TRadioPanel: every child
    // whose class is exactly TTwoJumper is opened, except jumper, which is closed. Raises
    // OnRadioChange (sender: jumper) when jumper was open or another was closed before.
    // Three-pin jumpers, labels and classes derived from TTwoJumper are left alone.
    void RadioClick(TTwoJumper *jumper);

    // Reading order: bdLeftToRight, or one of the right-to-left modes, kept as the panel's
    // layout direction, which its controls inherit. Setting it clears ParentBiDiMode.
    // While ParentBiDiMode is true the panel follows its parent's direction. Defaults:
    // bdLeftToRight, ParentBiDiMode true.
    Vcl::TBiDiMode biDiMode() const;
    void setBiDiMode(Vcl::TBiDiMode mode);
    bool parentBiDiMode() const { return m_parentBiDiMode; }
    void setParentBiDiMode(bool parent);

    // bsSingle: a one-pixel black line round the panel's edge, outside the bevels. Default
    // bsNone. Repaints.
    Vcl::TControlBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(Vcl::TControlBorderStyle style);

    // The smallest and largest size of the panel. Default: no limits.
    TSizeConstraints constraints() const { return Constraints(this); }
    void setConstraints(const TSizeConstraints &constraints) { SetConstraints(this, constraints); }

    // True: a resize repaints the whole panel; false: only the area it gained. Default true.
    bool fullRepaint() const { return !testAttribute(Qt::WA_StaticContents); }
    void setFullRepaint(bool full) { setAttribute(Qt::WA_StaticContents, !full); }

    // The menu a right click on the panel (or the menu key while it has the focus) shows at
    // the pointer. Default none. A plain reference: the panel does not own it.
    TPopupMenu *popupMenu() const { return m_popupMenu; }
    void setPopupMenu(TPopupMenu *menu) { m_popupMenu = menu; }

    // OnClick, OnDblClick and the mouse events are the panel's own (ContainerMouseEvents): not
    // raised for what happens over one of its controls.

    // The control that the focus given to the panel goes to: the first of its visible, enabled
    // descendants in tab order that the Tab key can focus; none when there is no such control,
    // and the panel keeps the focus itself. Taken as the focus proxy whenever the panel shows.
    QWidget *FirstTabControl() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Passed on to ContainerMouseEvents.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void jumperToggled(TTwoJumper *jumper);

    bool m_radioEnabled = false;
    QStringList m_lines;
    int m_memoHeight = 58;
    Vcl::TAnchors m_finalAnchors = Vcl::akLeft | Vcl::akTop;
    bool m_inPopup = false;
    NotifyEvent m_onRadioChange;
    NotifyEvent m_onActivate;
    NotifyEvent m_onDeactivate;
    Vcl::TBiDiMode m_biDiMode = Vcl::bdLeftToRight;
    bool m_parentBiDiMode = true;
    Vcl::TControlBorderStyle m_borderStyle = Vcl::TControlBorderStyle::bsNone;
    QPointer<TPopupMenu> m_popupMenu;
};
