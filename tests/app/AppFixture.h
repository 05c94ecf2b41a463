// Set-ups the product tests share.
#pragma once

#include "Application.h"
#include "Startup.h"
#include "TMainForm.h"

#include <QTest>

namespace AppFixture {

// Builds the product's main window from its description into `form`, as the program does at
// start; nothing is shown. A description the reader refuses fails the test with its message.
inline void createMainForm(TMainForm *&form)
{
    QString error;
    form = CreateMainForm(&error);
    QVERIFY2(form, qPrintable(error));
}

// Drops the idle handler the main window's supporter installed, frees `form` and leaves it null.
inline void freeMainForm(TMainForm *&form)
{
    Application::instance()->setOnIdle({});
    delete form;
    form = nullptr;
}

} // namespace AppFixture
