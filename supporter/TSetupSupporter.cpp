/*
 * Builds the setup program's extra windows once, on the first idle after start: a header label,
 * the help and support windows and, with a card-string handler, the cards window, a File menu
 * entry for it and the board list. One timer, on a message window, ticks every 100 ms while the
 * help window waits to be shown or while calibration runs. Each calibration tick asks
 * OnGetCalibString for every channel and writes the answers into each registered popup's combo
 * box; an all-bad round stops and offers a retry. StartCalib and StopCalib turn the popups'
 * buttons between Stop and Start.
 */
#include "TSetupSupporter.h"

#include "Application.h"
#include "Control.h"
#include "MessageWindow.h"
#include "RtfReader.h"
#include "TButton.h"
#include "TComboBox.h"
#include "THelpForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TTechForm.h"
#include "VELWDM.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextCursor>
#include <algorithm>
#include <stdexcept>

namespace {
// One timer id serves both the delayed help window and the calibration polling.
constexpr int HelpTimer = 1;
constexpr int TimerPeriodMs = 100;
const QString CrLf = QStringLiteral("\r\n");

// The busy cursor over all the program's windows while it lasts. The driver answers
// synchronously and may take seconds to count the boards; the cursor is restored however the
// listing ends, an exception included.
class BusyCursor
{
public:
    // Override cursors stack, and the destructor pops exactly the one pushed here.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
}

// Every tick of the message window goes to CalibTick, whatever its timer id.
TSetupSupporter::TSetupSupporter(Component *owner)
    : QObject(nullptr)
    , Component(this)
    , m_timerWindow(std::make_unique<MessageWindow>([this](int) { CalibTick(); }))
{
    setOwner(owner);
}

TSetupSupporter::~TSetupSupporter()
{
    m_calibrating = false;
    m_timerWindow.reset(); // ends timer 1 with it
}

void TSetupSupporter::setOnBeginCalib(NotifyEvent handler)
{
    m_onBeginCalib = std::move(handler);
    // UpdateTimer stops the timer and starts it again, so a tick already due waits a full period
    // once more.
    UpdateTimer();
}

QString TSetupSupporter::CardName() const
{
    return m_useCardNameB ? m_cardNameB : m_cardNameA;
}

TForm *TSetupSupporter::MainWindow() const
{
    // An owner that is a TForm comes first; otherwise the application's main form is used, which
    // may be null.
    if (Component *o = owner())
        if (auto *form = qobject_cast<TForm *>(o->object()))
            return form;
    return Application::instance()->mainForm();
}

void TSetupSupporter::FirstIdle(QObject *sender, bool &done)
{
    Q_UNUSED(done);
    auto *app = qobject_cast<Application *>(sender);
    (app ? app : Application::instance())->setOnIdle({});
    Guarded([this] { BuildWindows(); });
}

void TSetupSupporter::BuildWindows()
{
    if (m_built)
        return;
    TForm *mainWindow = MainWindow();
    if (!mainWindow)
        throw std::runtime_error("The setup supporter has no main window to build its windows on.");
    // The flag is set before anything is built, so a build that throws part-way is not run again.
    m_built = true;
    const QString cardName = CardName();

    makeHeaderLabel(mainWindow);
    makeHelpForm(mainWindow);
    makeTechForm(mainWindow);
    // Without OnGetCardString there is no cards window, and the header reads as if cards were
    // found.
    const bool cardsFound = m_onGetCardString ? makeCardsWindow(mainWindow) : true;

    QString header;
    // Example: card A12 with m_bSeries gives "A12 Series Settings Program", or "No A12 Series Card
    // Found" when the listing found none.
    if (cardsFound)
        header = cardName + (m_bSeries ? QStringLiteral(" Series") : QString()) + QStringLiteral(" Settings Program");
    else
        header = QStringLiteral("No ") + cardName + (m_bSeries ? QStringLiteral(" Series Card") : QString())
                 + QStringLiteral(" Found");
    m_headerLabel->setCaption(header);
    // The label sized itself to its text; alignment gives it the whole width again.
    Realign(mainWindow->client());

    // The help window shows on the first tick, 100 ms later, not here.
    m_helpPending = true;
    UpdateTimer();
}

void TSetupSupporter::makeHeaderLabel(TForm *mainWindow)
{
    auto *label = new TLabel(mainWindow);
    m_headerLabel = label;
    label->setName(QStringLiteral("HeaderLabel"));
    label->setParent(mainWindow->client());
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(18);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignmentValue(Vcl::taCenter);
    // Top alignment gives the label the whole width, so centring puts its text in the middle of
    // the window.
    SetAlign(label, Vcl::alTop);
    label->show();
}

void TSetupSupporter::makeHelpForm(TForm *mainWindow)
{
    auto *form = new THelpForm(mainWindow);
    m_helpForm = form;
    form->loadInstructions(InstructionsRtf().toLatin1());
    form->scaleForScreen(Application::instance()->screenSize());
}

void TSetupSupporter::makeTechForm(TForm *mainWindow)
{
    auto *form = new TTechForm(mainWindow);
    m_techForm = form;
    form->setKeepClearOf({mainWindow->menuBar(), m_headerLabel});
    form->TechMemo()->setText(SupportText());
    // The handler checks the QPointer, so a click after the supporter is gone does nothing.
    form->CloseButton()->setOnClick([self = QPointer<TSetupSupporter>(this)](QObject *sender) {
        if (self)
            self->CloseButtonClick(sender);
    });
}

bool TSetupSupporter::makeCardsWindow(TForm *mainWindow)
{
    const QString cardName = CardName();
    if (TMainMenu *menu = mainWindow->menu()) {
        for (int i = 0; i < menu->count(); ++i) {
            TMenuItem *fileItem = menu->item(i);
            // Only the first top-level item captioned exactly "&File" gets the entry; when there
            // is none, the cards window is still made.
            if (fileItem->caption() != QLatin1String("&File"))
                continue;
            auto *display = new TMenuItem(fileItem);
            display->setName(QStringLiteral("DisplayPCI"));
            // The caption has no accelerator: an ampersand of the name is shown as one.
            QString shownName = cardName;
            // Example: "A&B" becomes "A&&B", which shows as A&B.
            shownName.replace(QLatin1Char('&'), QLatin1String("&&"));
            display->setCaption(QStringLiteral("Display ") + shownName + QStringLiteral(" Cards Installed"));
            display->setOnClick([self = QPointer<TSetupSupporter>(this)](QObject *sender) {
                if (self)
                    self->DisplayPCIClick(sender);
            });
            // Index 0 puts the entry at the top of the File menu.
            fileItem->insert(0, display);
            break;
        }
    }

    auto *form = new TPCIForm(mainWindow);
    m_pciForm = form;
    form->setCaption(cardName + QStringLiteral(" Cards installed"));
    form->setKeepClearOf({mainWindow->menuBar(), m_headerLabel});
    form->CloseButton()->setOnClick([self = QPointer<TSetupSupporter>(this)](QObject *sender) {
        if (self)
            self->CloseButtonClick(sender);
    });
    // The window is shown before the boards are listed; listBoards then fills its memo.
    form->showForm();
    return listBoards();
}

bool TSetupSupporter::listBoards()
{
    const BusyCursor busy;
    BindDriverLibrary();
    bool cardsFound = false;
    const GetNumCardsFunction getNumCards = BoundGetNumCards();
    // Without the driver's count function the count is 0; a count above MaxListedBoards is cut to
    // it.
    const int count = std::min(getNumCards ? getNumCards() : 0, MaxListedBoards);
    TMemo *memo = m_pciForm->PCIMemo();
    if (count > 0) {
        // The memo is cleared only when there are boards; otherwise the message below replaces its
        // text anyway.
        memo->clearLines();
        for (int i = 0; i < count; ++i) {
            const QString text = m_onGetCardString(this, i);
            // A board whose text is empty is left out; if every board's text is empty, the memo
            // says No Card Found.
            if (text.isEmpty())
                continue;
            memo->addLine(text);
            cardsFound = true;
        }
    }
    if (!cardsFound)
        memo->setText(QStringLiteral("No Card Found"));
    // Adding lines keeps the memo scrolled to its end; a long list opens at its first board.
    memo->moveCursor(QTextCursor::Start);
    return cardsFound;
}

QString TSetupSupporter::InstructionsRtf() const
{
    // The names are text, not RTF: escaped, a name holding \, { or } cannot rewrite the document.
    const QString company = RtfEscape(m_companyName);
    const QString card = RtfEscape(CardName());
    QString rtf;
    // In the colour table, \cf0 for the body text is the grey first entry, and \cf1, \cf2 and \cf3
    // are the yellow, blue and red ones. \fs32 and \fs24 are 16 and 12 point, counted in half
    // points.
    rtf += QStringLiteral(R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
                          R"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;)"
                          R"(\red255\green64\blue64;}\viewkind4\uc1\pard\f0\cf0)")
           + CrLf + QStringLiteral(R"(\fs32 {\b )");
    rtf += company;
    rtf += QLatin1Char(' ');
    rtf += card;
    if (m_bSeries)
        rtf += QStringLiteral(" Series");
    rtf += QStringLiteral(R"( Settings Program}\fs24)");
    rtf += CrLf + QStringLiteral(R"(\par\par This program will help you configure the option jumpers and settings )"
                                 R"(associated with this product. You should have the product in-hand when first )"
                                 R"(using this program.)");
    rtf += CrLf + QStringLiteral(R"(\par\par {\cf1\fs24\b Yellow circles} provide information on configuring )"
                                 R"(jumpers and switches.)");
    rtf += CrLf + QStringLiteral(R"(\par\par {\cf2\fs24\b Blue circles} are informational only. They provide )"
                                 R"(information on standard and optional features of the product family.)");
    rtf += CrLf + QStringLiteral(R"(\par\par {\cf3\fs24\b Red circles} handle calibration and types of )"
                                 R"(configuration that require actually controlling the hardware device. Run this )"
                                 R"(settings program again once the card is installed. )");
    rtf += QStringLiteral(R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this )"
                          R"(program, then perform the {\cf3 calibration circles}.)");
    rtf += CrLf + QStringLiteral(R"(\par\par Mouse over the highlight circles to see configuration or information )"
                                 R"(popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a )"
                                 R"(highlight circle to make its popup remain on-screen. )");
    rtf += QStringLiteral(R"(You can have all or as many of these popups onscreen at the same time as you desire.)");
    if (m_multiPort) {
        rtf += CrLf + QStringLiteral(R"(\par\par {\fs32\b Note:} Make sure to set the jumpers for each option group )"
                                     R"(\emdash  the configuration options for each port are handled identically; )");
        rtf += QStringLiteral(R"(this program only shows the setup once, but you need to perform this setup for )"
                              R"(each group of options on your device.)");
    }
    // The hint about the menu entry appears only when OnGetCardString is set, because only then is
    // the entry made.
    if (m_onGetCardString)
        rtf += CrLf + QStringLiteral(R"(\par\par To see a list of )") + card + QStringLiteral(" cards installed, click \"Display ")
               + card + QStringLiteral(" Cards Installed\" under the File menu.");
    // Closes the group that the document opened with {\rtf1.
    rtf += QLatin1Char('}');
    return rtf;
}

QString TSetupSupporter::SupportText() const
{
    // This is plain text for the memo, so the company name is not escaped here.
    return QStringLiteral("There are several ways to get technical support. First and fastest is to skim the "
                          "relevant sections of the manual. However, some questions require personal assistance, "
                          "and ")
           + m_companyName + QStringLiteral(" stands ready to provide that help. You can call us ") + m_callHow
           + QStringLiteral(" for any of your product questions.") + CrLf + CrLf
           + QStringLiteral("In order to provide the best and fastest support possible, we ask that you be at your "
                            "computer when you call, and have the ")
           + m_companyName + QStringLiteral(" product manual and Software Suite CD at hand.");
}

void TSetupSupporter::CloseButtonClick(QObject *sender)
{
    // Hides the top-level window holding the button; a sender that is no widget changes nothing.
    if (auto *control = qobject_cast<QWidget *>(sender))
        control->window()->hide();
}

void TSetupSupporter::DisplayPCIClick(QObject *sender)
{
    Q_UNUSED(sender);
    if (m_pciForm)
        m_pciForm->showForm();
}

void TSetupSupporter::SetCalibrating(bool value)
{
    if (value == m_calibrating)
        return;
    m_calibrating = value;
    UpdateTimer();
}

void TSetupSupporter::UpdateTimer()
{
    // Stopping first means each call restarts the period from now.
    m_timerWindow->stopTimer(HelpTimer);
    if (m_calibrating || m_helpPending)
        m_timerWindow->setTimer(HelpTimer, TimerPeriodMs);
}

void TSetupSupporter::CalibTick()
{
    // The help tick shows the window, clears the flag and restarts the timer only if calibration
    // runs; it polls no channel.
    if (m_helpPending) {
        if (m_helpForm)
            m_helpForm->showForm();
        m_helpPending = false;
        UpdateTimer();
        return;
    }

    // The begin handler runs on every calibration tick, before the channels are read.
    if (m_onBeginCalib)
        m_onBeginCalib(this);
    if (!m_onGetCalibString) {
        // Ticking stops before the message box, so no further poll runs while the box is up.
        SetCalibrating(false);
        Application::instance()->messageBox(
            QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."),
            QStringLiteral("OnGetCalibString Not Assigned"),
            MessageBoxStyle::Ok | MessageBoxStyle::IconExclamation | MessageBoxStyle::SetForeground
                | MessageBoxStyle::TopMost);
        StopCalib();
        return;
    }

    for (const TCalibPopup &popup : std::as_const(m_calibPopups))
        if (popup.TickHidden)
            popup.TickHidden->hide();

    // Starts true, and any channel's handler may clear it. Example: with 8 channels, channel 3
    // setting it false keeps calibration running. With no channels it stays true and the failure
    // box shows.
    bool itsAllBad = true;
    for (int channel = 0; channel < m_channels; ++channel) {
        const QString text = m_onGetCalibString(this, quint8(channel), itsAllBad);
        ShowChannel(quint8(channel), text);
    }
    if (!itsAllBad)
        return;

    SetCalibrating(false);
    const int answer = Application::instance()->messageBox(
        QStringLiteral("Total A/D failure. The card may not be installed, or it may be installed at a different "
                       "base address."),
        QStringLiteral("Total A/D failure"),
        MessageBoxStyle::RetryCancel | MessageBoxStyle::IconExclamation | MessageBoxStyle::DefButton2
            | MessageBoxStyle::SetForeground | MessageBoxStyle::TopMost);
    // Retry resumes ticking and leaves the buttons as they are; any other answer goes through
    // StopCalib, which puts Start back when m_changeButtons is set.
    if (answer == MessageBoxResult::Retry)
        SetCalibrating(true);
    else
        StopCalib();
}

void TSetupSupporter::StopCalib()
{
    if (m_changeButtons) {
        for (const TCalibPopup &popup : std::as_const(m_calibPopups)) {
            if (!popup.StartStopButton)
                continue;
            // Gives the button back the start handler held in m_onStartButtonClick.
            popup.StartStopButton->setOnClick(m_onStartButtonClick);
            popup.StartStopButton->setText(QStringLiteral("Start"));
        }
    }
    SetCalibrating(false);
}

void TSetupSupporter::ShowChannel(quint8 channel, const QString &text)
{
    // Example: channel 2 with the text OK gives Channel 2, a tab, then OK.
    const QString line = QStringLiteral("Channel ") + QString::number(channel) + QLatin1Char('\t') + text;
    for (const TCalibPopup &popup : std::as_const(m_calibPopups)) {
        TComboBox *box = popup.ChannelBox;
        if (!box)
            continue;
        // Pads the box with empty items so that the channel's index exists: a box of one item
        // gains three for channel 3.
        while (box->count() <= channel)
            box->addItem(QString());
        box->setItemText(channel, line);
    }
}

void TSetupSupporter::AddCalibPopup(TComboBox *channelBox, TButton *startStopButton, QWidget *tickHidden)
{
    // Popups are only ever appended, and a null member is skipped wherever the list is used.
    m_calibPopups.append(TCalibPopup{channelBox, startStopButton, tickHidden});
}

void TSetupSupporter::StartCalib()
{
    if (m_changeButtons) {
        for (const TCalibPopup &popup : std::as_const(m_calibPopups)) {
            if (!popup.StartStopButton)
                continue;
            popup.StartStopButton->setText(QStringLiteral("Stop"));
            // While calibrating, a click on any popup's button stops calibration for all of them.
            popup.StartStopButton->setOnClick([self = QPointer<TSetupSupporter>(this)](QObject *) {
                if (self)
                    self->StopCalib();
            });
        }
    }
    SetCalibrating(true);
}
