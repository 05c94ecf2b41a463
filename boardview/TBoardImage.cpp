/*
 * Draws the board photograph and keeps one cached image of it. The property setters feed
 * PictureChanged or AdjustToPicture, which drop the cache, resize the control to the picture under
 * AutoSize and mark it opaque when the graphic covers it. Paint records the position once,
 * recentres the control on its parent, then copies PaintedImage; the circles read the same cache
 * through PaintedArea. handleMessage starts the tour on First, and mouse events go to
 * ContainerMouseEvents.
 */
#include "TBoardImage.h"

#include <QPointer>

#include "Application.h"
#include "Control.h"
#include "Geometry.h"
#include "TBoardHighlight.h"
#include "TMainMenu.h"

#include <QContextMenuEvent>
#include <QPainter>

TBoardImage::TBoardImage(QWidget *parent)
    : TCustomPanel(parent)
    , ContainerMouseEvents(this)
    , m_picture(std::make_shared<TPicture>())
{
    resize(105, 105);
    // Assign and SetGraphic in setPicture reach PictureChanged only through this callback.
    m_picture->OnChange = [this] { PictureChanged(); };
}

TBoardImage::~TBoardImage()
{
    // The picture may outlive the control as a property value somebody still holds; it must
    // not call back into a control that is gone.
    m_picture->OnChange = nullptr;
}

void TBoardImage::setCenterOnForm(bool value)
{
    // An equal value returns early, so nothing is repainted or rebuilt.
    if (value == m_centerOnForm)
        return;
    m_centerOnForm = value;
    update();
}

void TBoardImage::setScale(bool value)
{
    if (value == m_scale)
        return;
    m_scale = value;
    PictureChanged();
}

void TBoardImage::setAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    AdjustToPicture();
}

void TBoardImage::setCenter(bool value)
{
    if (value == m_center)
        return;
    m_center = value;
    PictureChanged();
}

void TBoardImage::setStretch(bool value)
{
    if (value == m_stretch)
        return;
    m_stretch = value;
    PictureChanged();
}

void TBoardImage::setTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    PictureChanged();
}

void TBoardImage::setPicture(const PictureValue &value)
{
    if (value)
        m_picture->Assign(*value);
    else
        m_picture->SetGraphic(nullptr);
}

qintptr TBoardImage::handleMessage(int msg, qintptr wParam, qintptr)
{
    // Any other message, or having no First, does nothing.
    if (msg != StartTourMessage || !m_first)
        return 0;
    const int param = int(wParam);
    // Enter opens the popup and Click pins it, so the leave that follows keeps it open; wParam is
    // the param of both, and 0 also reaches the linked circles.
    m_first->MouseEnter(param);
    m_first->Click();
    m_first->MouseLeave(param);
    return 0;
}

QRect TBoardImage::DestRect() const
{
    if (m_stretch)
        return rect();
    const int w = m_picture->Width();
    const int h = m_picture->Height();
    // Example: a control 100 wide with a picture 105 wide gives Div(-5, 2) = -2, so the picture
    // starts two pixels left of the edge.
    if (m_center)
        return QRect(Div(width() - w, 2), Div(height() - h, 2), w, h);
    return QRect(0, 0, w, h);
}

bool TBoardImage::CanAutoSize(int &newWidth, int &newHeight) const
{
    const Vcl::TAlign align = Align(this);
    // With alClient neither branch runs, and the proposed size stays.
    if (align == Vcl::alNone || align == Vcl::alLeft || align == Vcl::alRight)
        newWidth = m_picture->Width();
    if (align == Vcl::alNone || align == Vcl::alTop || align == Vcl::alBottom)
        newHeight = m_picture->Height();
    return true;
}

void TBoardImage::AdjustToPicture()
{
    // Does nothing when AutoSize is off or the picture has no area, so an empty picture never
    // shrinks the control to 0.
    if (!m_autoSize || m_picture->Width() <= 0 || m_picture->Height() <= 0)
        return;
    int w = width();
    int h = height();
    CanAutoSize(w, h);
    SetBounds(this, Left(this), Top(this), w, h);
}

void TBoardImage::PictureChanged()
{
    InvalidatePainted();
    AdjustToPicture();
    if (TGraphic *graphic = m_picture->Graphic()) {
        // Metafiles and icons keep their own transparency; no such kind exists here.
        graphic->SetTransparent(m_transparent);
        // Example: an 80 x 80 picture on a 105 x 105 control without Stretch leaves a strip
        // uncovered, so the control is not opaque.
        const bool covers = m_stretch || (graphic->Width() >= width() && graphic->Height() >= height());
        setAttribute(Qt::WA_OpaquePaintEvent, !graphic->Transparent() && covers);
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // Skipped while Paint draws, so a change raised during drawing does not ask for another paint.
    if (!m_drawing)
        update();
}

const QImage &TBoardImage::PaintedImage() const
{
    const QRgb background = toQColor(color(), palette()).rgb();
    // The background is part of the cache key, so a colour change rebuilds the image without any
    // explicit invalidation.
    if (m_paintedValid && m_painted.size() == size() && m_paintedBackground == background)
        return m_painted;
    // qMax keeps a negative size from reaching QImage.
    QImage image(qMax(0, width()), qMax(0, height()), QImage::Format_RGB32);
    image.fill(background);
    if (TGraphic *graphic = m_picture->Graphic()) {
        QPainter painter(&image);
        graphic->Draw(painter, DestRect());
    }
    m_painted = image;
    m_paintedBackground = background;
    m_paintedValid = true;
    return m_painted;
}

QImage TBoardImage::PaintedArea(const QRect &area) const
{
    if (area.isEmpty())
        return QImage(); // copy() of an empty rectangle would copy everything
    return PaintedImage().copy(area); // pixels beyond the image come out 0, black
}

void TBoardImage::paintEvent(QPaintEvent *)
{
    Guarded([this] { Paint(); });
}

void TBoardImage::Paint()
{
    // Runs only once, before any centring, so designLeft and designTop keep the position the
    // control first had.
    if (!m_designRecorded) {
        m_designLeft = Left(this);
        m_designTop = Top(this);
        m_designRecorded = true;
    }
    if (m_centerOnForm) {
        if (QWidget *parent = ParentControl(this)) {
            const int left = Div(Width(parent) - width(), 2);
            const int top = Div(Height(parent) - height(), 2);
            // The bounds change only when the position differs, so later paints at the centre do
            // not move the control again.
            if (left != Left(this) || top != Top(this)) {
                const QRect before = geometry();
                SetBounds(this, left, top, width(), height());
                // Areas made dirty while the window is being painted are not painted in this
                // pass: ask again for the place left and the place taken, and for the circles.
                QPointer<TBoardImage> self(this);
                // Queued to run after this paint pass; the QPointer drops the call if the control
                // is deleted first.
                QMetaObject::invokeMethod(this, [self, before] {
                    if (!self)
                        return;
                    if (QWidget *p = self->parentWidget())
                        p->update(before);
                    self->update();
                    for (QWidget *child : self->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                        child->update();
                }, Qt::QueuedConnection);
            }
        }
    }
    // Restores the earlier flag value on exit, even when drawing throws, so m_drawing is true only
    // while the picture is drawn.
    struct DrawingScope {
        bool &flag;
        bool saved;
        explicit DrawingScope(bool &f) : flag(f), saved(f) { flag = true; }
        ~DrawingScope() { flag = saved; }
    } scope(m_drawing);
    const QImage &image = PaintedImage();
    QPainter painter(this);
    // Source mode replaces the pixels under the control instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
}

void TBoardImage::resizeEvent(QResizeEvent *event)
{
    TCustomPanel::resizeEvent(event);
    // The cache is rebuilt at the new size on the next paint.
    InvalidatePainted();
}

void TBoardImage::contextMenuEvent(QContextMenuEvent *event)
{
    ShowPopupMenu(m_popupMenu, event);
}

void TBoardImage::mousePressEvent(QMouseEvent *event)
{
    containerMousePress(event);
}

void TBoardImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    containerMouseDoubleClick(event);
}

void TBoardImage::mouseMoveEvent(QMouseEvent *event)
{
    containerMouseMove(event);
}

void TBoardImage::mouseReleaseEvent(QMouseEvent *event)
{
    containerMouseRelease(event);
}
