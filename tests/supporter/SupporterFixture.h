// Set-ups the supporter tests share.
#pragma once

#include "Application.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSetupSupporter.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <utility>

namespace SupporterFixture {

// The cards list as the product asks the stand-in driver for it: the product's main window with
// a "&File" menu and a setup supporter for the "QRT-216/224/232(X)" series of "Velmar". The
// stand-in reads VELWDM_BOARDS once per process, at its first call; only the first listing of a
// process sees its boards.
struct DriverListing
{
    // Sets VELWDM_BOARDS to `boards`, records the texts of message boxes in `boxes` instead of
    // showing them, then builds the main window. The supporter has no OnGetCardString yet and
    // has built nothing.
    explicit DriverListing(const QByteArray &boards)
    {
        qputenv("VELWDM_BOARDS", boards);
        Application::instance()->setMessageBoxFunction([this](const QString &text, const QString &, unsigned) {
            boxes.append(text);
            return 1;
        });

        main = std::make_unique<TMainForm>();
        auto *menu = new TMainMenu(main.get());
        auto *file = new TMenuItem(menu);
        file->setCaption(QStringLiteral("&File"));
        menu->items()->add(file);
        main->setMenu(menu);
        supporter = new TSetupSupporter(main.get());
        supporter->setCompanyName(QStringLiteral("Velmar"));
        supporter->setCardNameA(QStringLiteral("QRT-216/224/232(X)"));
    }

    // Frees the main window, then shows message boxes again.
    ~DriverListing()
    {
        main.reset();
        Application::instance()->setMessageBoxFunction({});
    }

    // True at the first call in a process, false after: a test's first listing is the only one
    // that sees its boards.
    static bool firstInProcess()
    {
        static bool asked = false;
        return !std::exchange(asked, true);
    }

    QStringList boxes;
    std::unique_ptr<TMainForm> main;
    TSetupSupporter *supporter = nullptr;
};

} // namespace SupporterFixture
