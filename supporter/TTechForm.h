// The technical-support window: a read-only memo with the support text and a Close button
// (Escape presses it). Built in code by the setup supporter, owned by the main window, shown
// from the Help menu; closing only hides it.
#pragma once

#include "TMemoForm.h"

class TTechForm : public TMemoForm
{
    Q_OBJECT
public:
    // Builds the window fitted to its controls: client area 305 x 122, the memo at 0, 0
    // anchored to all sides, the Close button centred at the bottom (Left 116). Hidden. The
    // Close button has no handler yet; its owner gives it one.
    explicit TTechForm(Component *owner = nullptr);

    TMemo *TechMemo() const { return memo(); }
};
