/*
 * Builds the cards window on the shared memo form, centring its button before the fit, and gives
 * the memo a bold font.
 */
#include "TPCIForm.h"

#include "TMemo.h"

#include <QFont>

TPCIForm::TPCIForm(Component *owner)
    : TMemoForm(owner, QStringLiteral("PCIForm"), QStringLiteral("PCIMemo"), ButtonCentring::CentreBeforeFit)
{
    QFont memoFont(QStringLiteral("Tahoma"));
    memoFont.setPointSize(10);
    memoFont.setBold(true);
    PCIMemo()->setFont(memoFont);
}
