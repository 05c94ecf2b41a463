/*
 * Builds the technical-support memo window with its title.
 */
#include "TTechForm.h"

// The Close button is centred once the window fits its controls.
TTechForm::TTechForm(Component *owner)
    : TMemoForm(owner, QStringLiteral("TechForm"), QStringLiteral("TechMemo"), ButtonCentring::CentreAfterFit)
{
    setCaption(QStringLiteral("Technical Support"));
}
