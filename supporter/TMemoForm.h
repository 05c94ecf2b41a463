// A window of a read-only memo over a Close button (Escape presses it), the shape of the
// supporter's technical-support and cards windows. Built in code, owned by the main window;
// closing only hides it.
#pragma once

#include "TForm.h"

class TButton;
class TMemo;

class TMemoForm : public TForm
{
    Q_OBJECT
public:
    TButton *CloseButton() const { return m_closeButton; }

protected:
    // Where the Close button's Left comes from. CentreBeforeFit: centred on the window as it is
    // when built (its outer width, frame included), then moved with the memo by the fit and not
    // centred again. CentreAfterFit: centred on the fitted client area.
    enum class ButtonCentring { CentreBeforeFit, CentreAfterFit };

    // Builds the window named `name`, staying on top at the default place, fitted to its
    // controls: client area 305 x 122, the memo named `memoName` at 0, 0 anchored to all sides
    // with a vertical scroll bar, the Close button (73 x 25) at Top 97 anchored to the bottom,
    // its Left as `centring` says, focused first. Hidden, without caption and without a handler
    // on the Close button.
    TMemoForm(Component *owner, const QString &name, const QString &memoName, ButtonCentring centring);

    TMemo *memo() const { return m_memo; }

private:
    TMemo *m_memo;
    TButton *m_closeButton;
};
