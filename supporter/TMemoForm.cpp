/*
 * Builds the memo and the Close button at their designed places, fits the window to them, then
 * anchors them.
 */
#include "TMemoForm.h"

#include "Control.h"
#include "Geometry.h"
#include "TButton.h"
#include "TMemo.h"

TMemoForm::TMemoForm(Component *owner, const QString &name, const QString &memoName, ButtonCentring centring)
    : TForm(owner)
    , m_memo(new TMemo(this))
    , m_closeButton(new TButton(this))
{
    setName(name);
    setFormStyle(Vcl::fsStayOnTop);
    setPosition(Vcl::poDefaultPosOnly);

    m_memo->setName(memoName);
    m_memo->setParent(client());
    SetBounds(m_memo, 8, 8, 305, 89);
    m_memo->setReadOnly(true);
    m_memo->setScrollBars(Vcl::ssVertical);

    m_closeButton->setName(QStringLiteral("CloseButton"));
    m_closeButton->setParent(client());
    // Centred before the fit: on the window as it is now (320 wide outside). Otherwise the
    // designed Left, replaced once the window is fitted.
    const int left = centring == ButtonCentring::CentreBeforeFit ? Div(outerWidth() - 73, 2) : 165;
    SetBounds(m_closeButton, left, 105, 73, 25);
    m_closeButton->setCancelButton(true);
    m_closeButton->setText(QStringLiteral("Close"));
    setTabOrder(m_closeButton, m_memo);
    m_closeButton->setFocus();

    fitToControls();
    // Anchors come only after the fit, so they follow size changes from the fitted size on.
    SetAnchors(m_memo, Vcl::akLeft | Vcl::akTop | Vcl::akRight | Vcl::akBottom);
    // Example: the fitted client width of 305 gives (305 - 73) / 2 = 116.
    if (centring == ButtonCentring::CentreAfterFit)
        SetLeft(m_closeButton, Div(clientWidth() - Width(m_closeButton), 2));
    SetAnchors(m_closeButton, Vcl::akBottom);
}
