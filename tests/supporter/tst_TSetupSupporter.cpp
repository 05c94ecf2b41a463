#include "Application.h"
#include "ComponentRegistry.h"
#include "Control.h"
#include "DescriptionReader.h"
#include "Fonts.h"
#include "MessageWindow.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TForm.h"
#include "THelpForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TRichEdit.h"
#include "SupporterEvents.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "VELWDM.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QScrollBar>
#include <QMetaProperty>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimerEvent>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// A driver library played in-process: BindDriverLibrary loads it through the binding's test
// seam, so the tests see every load and every GetNumCards call.
namespace FakeDriver {
// Counters that reset() zeroes, so each test counts only its own loads and GetNumCards calls.
int loads = 0;
int countCalls = 0;
// The value getNumCards returns, passed through unchanged, so a negative board count can be
// tested.
int count = 0;
// When false, lookup yields null for GetNumCards as well, as a library without that export would.
bool exportsGetNumCards = true;
// The application's cursor shape at each load and count, Qt::ArrowCursor for none set.
QList<Qt::CursorShape> cursors;

// Reads the top override cursor, so a busy cursor that was pushed and not yet restored shows as
// its shape.
Qt::CursorShape cursorNow()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}
// Returns the address of loads only as a non-null handle; lookup ignores the handle it is given.
void *load(const char *) { ++loads; cursors.append(cursorNow()); return &loads; }
int32_t getNumCards() { ++countCalls; cursors.append(cursorNow()); return count; }
// Only the exact name GetNumCards resolves, and only while it is exported; every other symbol
// yields null.
void *lookup(void *, const char *name)
{
    if (exportsGetNumCards && std::strcmp(name, "GetNumCards") == 0)
        return reinterpret_cast<void *>(&getNumCards);
    return nullptr;
}
// Called by init with one board, and again by tests that need another count. It clears the flags
// and installs the fake loader again, so the next build goes through load.
void reset(int boards)
{
    loads = countCalls = 0;
    cursors.clear();
    count = boards;
    exportsGetNumCards = true;
    ResetDriverBindingForTesting(DriverLoader{&load, &lookup});
}
} // namespace FakeDriver

// One recorded message box, with the text, caption and style flags passed to the application's
// message-box function.
struct Box {
    QString text, caption;
    unsigned style;
};

// The names the fixture sets on the supporter; the expected texts below are built from them.
const QString Company = QStringLiteral("Velmar");
const QString CardA = QStringLiteral("QRT-216/224/232(X)");
const QString CardB = QStringLiteral("QRT-216/224/232");
const QString CallHow = QStringLiteral("from 8 AM to 5 PM Pacific Time, Monday through Friday,");

// The product's main window as far as the supporter sees it: a form with "&File" > "&Exit"
// and "&Help", and a supporter with the product's texts. OnGetCardString answers from
// cardTexts and counts its calls.
class Fixture
{
public:
    // fileCaption lets a test rename the File menu, to check where DisplayPCI is inserted.
    // withCardString false leaves OnGetCardString unassigned, which leaves out the cards window
    // and its menu item.
    explicit Fixture(const QString &fileCaption = QStringLiteral("&File"), bool withCardString = true)
        : main(std::make_unique<TForm>())
    {
        main->setName(QStringLiteral("MainForm"));
        menu = new TMainMenu(main.get());
        // Exit is the File menu's only item at first, so an inserted item raises the count from 1
        // to 2.
        file = item(menu->items(), fileCaption);
        exit = item(file, QStringLiteral("&Exit"));
        help = item(menu->items(), QStringLiteral("&Help"));
        howTo = item(help, QStringLiteral("H&ow to use this program"));
        main->setMenu(menu);
        // The client width the header label must span.
        main->setClientSize(640, 400);
        supporter = new TSetupSupporter(main.get());
        supporter->setName(QStringLiteral("SetSup"));
        supporter->setCompanyName(Company);
        supporter->setCardNameA(CardA);
        supporter->setCardNameB(CardB);
        supporter->setCallHow(CallHow);
        supporter->setMultiPort(true);
        if (withCardString)
            supporter->setOnGetCardString([this](QObject *sender, int index) {
                // Counts each query and records its sender. value() returns an empty string for an
                // index past the list, the same as an empty board text.
                ++cardStringCalls;
                senders.append(sender);
                return cardTexts.value(index);
            });
        // The supporter reaches its main window through the application; the destructor clears the
        // link so a later test never sees a freed form.
        Application::instance()->setMainForm(main.get());
    }
    ~Fixture() { Application::instance()->setMainForm(nullptr); }

    // Each item is owned by the menu but added under parent, so both top-level items and submenu
    // items come from this one call.
    TMenuItem *item(TMenuItem *parent, const QString &caption)
    {
        auto *i = new TMenuItem(menu);
        i->setCaption(caption);
        parent->add(i);
        return i;
    }

    // The instructions document lives in the HelpForm's rich-text box, which exists only after
    // BuildWindows.
    QTextDocument *instructions() const { return supporter->HelpForm()->HelpRich()->document(); }

    std::unique_ptr<TForm> main;
    TMainMenu *menu;
    TMenuItem *file, *exit, *help, *howTo;
    TSetupSupporter *supporter;
    // One board's text; its CRLF splits it into two memo lines, as the cards tests expect.
    QStringList cardTexts{QStringLiteral("QRT-216\r\nBase Address: 0300")};
    int cardStringCalls = 0;
    QList<QObject *> senders;
};

// Counts the timer messages a window receives.
class TickCounter : public QObject
{
public:
    // Installed as an event filter, so it sees each timer event before the window handles it.
    explicit TickCounter(QObject *window) { window->installEventFilter(this); }
    int ticks = 0;
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++ticks;
        // Never consumes the event, so counting does not change what the supporter does.
        return false;
    }
};

bool timerRuns(TSetupSupporter *supporter)
{
    // Asks the event dispatcher rather than the supporter, so a timer left registered after a stop
    // still shows up.
    return !QAbstractEventDispatcher::instance()->registeredTimers(supporter->TimerWindow()).isEmpty();
}

// Calibration runs: the timer runs and no instructions window waits for its tick.
bool calibrating(TSetupSupporter *supporter)
{
    return timerRuns(supporter) && !supporter->HelpPending();
}

// Delivers one tick of the running timer now, as the event loop would; false when no timer runs.
bool tick(TSetupSupporter *supporter)
{
    // Sent synchronously, so the tick's whole effect is done when this returns; only the first
    // registered timer is ticked.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(supporter->TimerWindow());
    if (timers.isEmpty())
        return false;
    QTimerEvent event(timers.first().timerId);
    QCoreApplication::sendEvent(supporter->TimerWindow(), &event);
    return true;
}

// The format of the first character of text's first occurrence.
QTextCharFormat formatOf(QTextDocument *doc, const QString &text)
{
    // A text that is not found gives a default format, which fails any size or colour comparison.
    const QTextCursor found = doc->find(text);
    if (found.isNull())
        return {};
    QTextCursor first(doc);
    // A cursor's charFormat is that of the character before it, so position start + 1 reads the
    // first character of the match.
    first.setPosition(found.selectionStart() + 1);
    return first.charFormat();
}

QStringList blocks(QTextDocument *doc)
{
    QStringList texts;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        texts.append(b.text());
    return texts;
}

// The four entries of the instructions' colour table, in table order; DarkGrey is the body colour.
const QColor DarkGrey(64, 64, 64), Yellow(255, 255, 64), Blue(64, 64, 255), Red(255, 64, 64);

constexpr unsigned ErrorBoxStyle = 0x10 | 0x0; // the standard error box: stop icon, OK
// Style flags of the not-assigned box and of the total-failure box, compared as whole values.
constexpr unsigned NotAssignedStyle = 0x50030;
constexpr unsigned FailureStyle = 0x50135;

} // namespace

// A main window with handlers of the supporter's two event types.
class TSupportedForm : public TForm
{
    Q_OBJECT
public:
    TSupportedForm() : TForm(nullptr) {}
    // The handlers are looked up by name from the description, which Q_INVOKABLE makes possible.
    Q_INVOKABLE QString Card(QObject *, int index) { return QStringLiteral("board %1").arg(index); }
    Q_INVOKABLE QString Calib(QObject *, quint8 channel, bool &itsAllBad)
    {
        // Clears the flag only for channel 2, so the test can see the reference argument come back
        // changed and unchanged.
        if (channel == 2)
            itsAllBad = false;
        return QStringLiteral("reading %1").arg(channel);
    }
};

class TestTSetupSupporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shouldStartWithThePublishedInitialValues();
    void shouldBindItsEventsFromADescription();
    void shouldBuildOnceAtTheFirstIdleAndShowTheInstructionsAtOneTick();
    void shouldWriteTheHeader_data();
    void shouldWriteTheHeader();
    void shouldRenderTheProductsInstructions();
    void shouldAssembleTheProductsDocumentUnchanged();
    void shouldAddTheOptionalPieces_data();
    void shouldAddTheOptionalPieces();
    void shouldEscapeTheNamesPastedIntoTheDocument_data();
    void shouldEscapeTheNamesPastedIntoTheDocument();
    void shouldShowTheInstructionsAgainWithTheSameText();
    void shouldScaleTheInstructionsToTheScreen_data();
    void shouldScaleTheInstructionsToTheScreen();
    void shouldWriteTheSupportText();
    void shouldHideEitherWindowByCloseOrEscape_data();
    void shouldHideEitherWindowByCloseOrEscape();
    void shouldInsertDisplayPCIOnlyIntoTheFileMenu_data();
    void shouldInsertDisplayPCIOnlyIntoTheFileMenu();
    void shouldBuildTheCardsWindowWithoutAMainMenu();
    void shouldShowTheCardsAgainWithoutAskingTheDriverAgain();
    void shouldListTheBoardTexts_data();
    void shouldListTheBoardTexts();
    void shouldShowTheBusyCursorWhileTheDriverIsAsked_data();
    void shouldShowTheBusyCursorWhileTheDriverIsAsked();
    void shouldOpenALongCardsListAtItsFirstBoard();
    void shouldEndTheBuildWhereAnExceptionArises();
    void shouldReportARefusedTimerAndLeaveTheInstructionsHidden();
    void shouldShowHelpFirstThenCalibrateWhenBothArePending();
    void shouldWriteEveryChannelIntoEveryPopup();
    void shouldGrowAChannelListShorterThanTheChannels();
    void shouldPassOverFreedPopupControls();
    void shouldAskAfterATickWithoutAGoodChannel_data();
    void shouldAskAfterATickWithoutAGoodChannel();
    void shouldStopWithAnErrorWithoutOnGetCalibString();
    void shouldStopFromTheStopButton();
    void shouldRunTheTimerOnlyWhileThereIsWork();
    void shouldShowAnExceptionOfATickAndTickOn();
    void shouldEndTheTimerWithTheSupporter();

private:
    QList<Box> boxes;
    int answer = MessageBoxResult::Cancel;
};

void TestTSetupSupporter::initTestCase()
{
    // Installed once for the whole run, so the font family comparisons find the expected families.
    InstallApplicationFonts();
}

void TestTSetupSupporter::init()
{
    boxes.clear();
    answer = MessageBoxResult::Cancel;
    // Every box is recorded and answered at once with answer, so no test waits on a dialog.
    Application::instance()->setMessageBoxFunction([this](const QString &text, const QString &caption,
                                                          unsigned style) {
        boxes.append({text, caption, style});
        return answer;
    });
    // Each test starts with one board, a fresh binding and no recorded loads.
    FakeDriver::reset(1);
}

void TestTSetupSupporter::cleanup()
{
    // Removes the idle hook and the box function, so nothing set in one test reaches the next.
    Application::instance()->setOnIdle({});
    Application::instance()->setMessageBoxFunction({});
}

void TestTSetupSupporter::shouldStartWithThePublishedInitialValues()
{
    TSetupSupporter supporter;
    const QVariantMap expected{
        {QStringLiteral("CompanyName"), QString()},  {QStringLiteral("CardNameA"), QString()},
        {QStringLiteral("CardNameB"), QString()},    {QStringLiteral("UseCardNameB"), false},
        {QStringLiteral("CallHow"), QString()},      {QStringLiteral("MultiPort"), false},
        {QStringLiteral("Channels"), 8},             {QStringLiteral("ChangeButtons"), true},
        {QStringLiteral("bSeries"), true},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Each property is read by name through the meta-object, which also shows that it is
        // declared; an invalid QVariant means it is missing.
        const QVariant value = supporter.property(it.key().toLatin1());
        QVERIFY2(value.isValid(), qPrintable(it.key()));
        // Ints are compared as numbers; the strings and bools are compared through toString, where
        // false reads "false".
        if (it.value().typeId() == QMetaType::Int)
            QCOMPARE(value.toInt(), it.value().toInt());
        else
            QCOMPARE(value.toString(), it.value().toString());
    }
    // Channels is an 8-bit value, which limits the channel count to 0 to 255.
    QCOMPARE(supporter.property("Channels").metaType(), QMetaType::fromType<quint8>());
    for (const char *event : {"OnBeginCalib", "OnStopButtonClick", "OnStartButtonClick"})
        QVERIFY2(!supporter.property(event).value<NotifyEvent>(), event);
    QVERIFY(!supporter.property("OnGetCardString").value<PCIEvent>());
    QVERIFY(!supporter.property("OnGetCalibString").value<CalibEvent>());
    QVERIFY(!supporter.HelpPending());
    QVERIFY(!calibrating(&supporter));
    QVERIFY(!timerRuns(&supporter));
    QVERIFY(supporter.CalibPopups().isEmpty());
}

void TestTSetupSupporter::shouldBindItsEventsFromADescription()
{
    // The class and the two event types are registered before loading, so the reader can create
    // the supporter and turn handler names into events.
    RegisterComponentClass<TSetupSupporter>();
    RegisterSupporterEvents();
    TSupportedForm form;
    DescriptionReader::load(&form,
                            "object Form1 TSupportedForm\n"
                            "  object SetSup1 TSetupSupporter\n"
                            "    OnGetCardString Card\n"
                            "    OnGetCalibString Calib\n"
                            "  end\n"
                            "end\n",
                            {});
    auto *supporter = qobject_cast<TSetupSupporter *>(form.findComponent(QStringLiteral("SetSup1"))->object());
    QVERIFY(supporter);
    // The bound handlers are called directly, with the supporter as sender, and return what
    // TSupportedForm returns.
    QCOMPARE(supporter->onGetCardString()(supporter, 1), QStringLiteral("board 1"));
    // itsAllBad starts true: channel 1 leaves it true, and channel 2 clears it through the
    // reference.
    bool itsAllBad = true;
    QCOMPARE(supporter->onGetCalibString()(supporter, 1, itsAllBad), QStringLiteral("reading 1"));
    QVERIFY(itsAllBad);
    QCOMPARE(supporter->onGetCalibString()(supporter, 2, itsAllBad), QStringLiteral("reading 2"));
    QVERIFY(!itsAllBad);
}

void TestTSetupSupporter::shouldBuildOnceAtTheFirstIdleAndShowTheInstructionsAtOneTick()
{
    Fixture f;
    // Installed before the build, so every tick of the timer window is counted from the start.
    TickCounter counter(f.supporter->TimerWindow());
    TSetupSupporter *supporter = f.supporter;
    // FirstIdle removes this hook itself, so the build runs at most once however many idle passes
    // follow.
    Application::instance()->setOnIdle([supporter](QObject *sender, bool &done) {
        supporter->FirstIdle(sender, done);
    });
    f.main->show();

    // The build is done once the header label exists; QTRY lets the event loop reach its first
    // idle.
    QTRY_VERIFY(f.supporter->HeaderLabel());
    QVERIFY(!Application::instance()->onIdle()); // unhooked before the build
    // Everything built belongs to the main window.
    for (QObject *built : {static_cast<QObject *>(f.supporter->HeaderLabel()),
                           static_cast<QObject *>(f.supporter->HelpForm()),
                           static_cast<QObject *>(f.supporter->TechForm()),
                           static_cast<QObject *>(f.supporter->PCIForm())})
        QCOMPARE(Component::of(built)->owner(), static_cast<Component *>(f.main.get()));
    // The cards window is shown as part of the build, and the support window is only built.
    QVERIFY(f.supporter->PCIForm()->isVisible());
    QVERIFY(!f.supporter->TechForm()->isVisible());

    // The instructions appear at the first tick, not during the build; one tick counted shows it
    // took only one.
    QTRY_VERIFY(f.supporter->HelpForm()->isVisible());
    QCOMPARE(counter.ticks, 1);
    QVERIFY(!f.supporter->HelpPending());
    // Nothing is left that could tick again.
    QVERIFY(!timerRuns(f.supporter));
    // The build loaded the driver once and queried the one board once, with the supporter as
    // sender.
    QCOMPARE(FakeDriver::loads, 1);
    QCOMPARE(f.cardStringCalls, 1);
    QCOMPARE(f.senders, QList<QObject *>{f.supporter});
}

void TestTSetupSupporter::shouldWriteTheHeader_data()
{
    QTest::addColumn<bool>("series");
    QTest::addColumn<bool>("useB");
    QTest::addColumn<bool>("cardString");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("header");
    // The columns are: bSeries, UseCardNameB, whether OnGetCardString is assigned, the driver's
    // board count, the board texts, and the expected header.
    const QStringList one{QStringLiteral("QRT-216\r\nBase Address: 0300")};
    QTest::newRow("boards found") << true << false << true << 1 << one
                                  << "QRT-216/224/232(X) Series Settings Program";
    QTest::newRow("none found") << true << false << true << 0 << one << "No QRT-216/224/232(X) Series Card Found";
    // Two boards whose texts are both empty count as none found.
    QTest::newRow("only empty texts") << true << false << true << 2 << QStringList{QString(), QString()}
                                      << "No QRT-216/224/232(X) Series Card Found";
    QTest::newRow("bSeries false, found") << false << false << true << 1 << one
                                          << "QRT-216/224/232(X) Settings Program";
    QTest::newRow("bSeries false, none") << false << false << true << 0 << one << "No QRT-216/224/232(X) Found";
    QTest::newRow("UseCardNameB") << true << true << true << 1 << one << "QRT-216/224/232 Series Settings Program";
    QTest::newRow("UseCardNameB, none") << true << true << true << 0 << one
                                        << "No QRT-216/224/232 Series Card Found";
    // Without OnGetCardString the driver is never asked, so a count of 0 still gives the found
    // header.
    QTest::newRow("OnGetCardString unassigned") << true << false << false << 0 << one
                                                << "QRT-216/224/232(X) Series Settings Program";
}

void TestTSetupSupporter::shouldWriteTheHeader()
{
    QFETCH(bool, series);
    QFETCH(bool, useB);
    QFETCH(bool, cardString);
    QFETCH(int, count);
    QFETCH(QStringList, texts);
    QFETCH(QString, header);
    Fixture f(QStringLiteral("&File"), cardString);
    f.supporter->setBSeries(series);
    f.supporter->setUseCardNameB(useB);
    f.cardTexts = texts;
    // Reset after the fixture is built, so count applies to this build.
    FakeDriver::reset(count);

    f.supporter->BuildWindows();

    TLabel *label = f.supporter->HeaderLabel();
    QCOMPARE(label->caption(), header);
    QVERIFY(boxes.isEmpty());
    // With no OnGetCardString there is no cards window and no menu item, and the library is
    // neither loaded nor asked.
    if (!cardString) {
        QVERIFY(!f.supporter->PCIForm());
        QCOMPARE(f.file->count(), 1);
        QCOMPARE(FakeDriver::loads, 0);
        QCOMPARE(FakeDriver::countCalls, 0);
    }
    // The header spans the top of the main window's client area.
    QCOMPARE(label->name(), QStringLiteral("HeaderLabel"));
    QCOMPARE(label->parentWidget(), f.main->client());
    QCOMPARE(Align(label), Vcl::alTop);
    QCOMPARE(label->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(label->width(), f.main->clientWidth());
    QCOMPARE(label->alignmentValue(), Vcl::taCenter);
    QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(label->font().pointSize(), 18);
    QVERIFY(label->font().bold());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Tall enough for one line of its 18-point font, whatever the platform's metrics.
    QVERIFY(label->height() >= QFontMetrics(label->font()).height());
    QVERIFY(!label->isHidden());
}

void TestTSetupSupporter::shouldRenderTheProductsInstructions()
{
    Fixture f;
    f.supporter->BuildWindows();
    QTextDocument *doc = f.instructions();

    // Fifteen blocks: the title, then seven paragraphs, each after a blank block, so every odd
    // index is empty.
    const QStringList texts = blocks(doc);
    QCOMPARE(texts.value(0), QStringLiteral("Velmar QRT-216/224/232(X) Series Settings Program"));
    // Paragraphs separated by blank lines.
    QCOMPARE(texts.size(), 15);
    for (int i = 1; i < texts.size(); i += 2)
        QVERIFY2(texts[i].isEmpty(), qPrintable(texts[i]));
    QVERIFY(texts[2].startsWith(QStringLiteral("This program will help you configure")));
    QVERIFY(texts[8].contains(QStringLiteral("once the card is installed. Repeat the setup circles")));
    QVERIFY(texts[10].endsWith(QStringLiteral("at the same time as you desire.")));

    const QTextCharFormat title = formatOf(doc, QStringLiteral("Velmar"));
    QCOMPARE(title.fontPointSize(), 16.0);
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    QCOMPARE(title.font().family(), QStringLiteral("Verdana"));
    QCOMPARE(title.foreground().color(), DarkGrey);
    const QTextCharFormat body = formatOf(doc, QStringLiteral("This program"));
    QCOMPARE(body.fontPointSize(), 12.0);
    QVERIFY(body.fontWeight() != int(QFont::Bold));
    QCOMPARE(body.foreground().color(), DarkGrey);
    QCOMPARE(body.font().family(), QStringLiteral("Verdana"));

    // Each word group's expected colour and weight. A trailing brace is dropped before searching,
    // so it shows only in failure messages.
    struct Word { const char *text; QColor colour; bool bold; };
    const Word words[] = {
        {"Yellow circles", Yellow, true},     {"Blue circles", Blue, true},
        {"Red circles", Red, true},           {"setup circles", Yellow, false},
        {"calibration circles", Red, false},  {"setup}", Yellow, false},
        {"features", Blue, false},            {"calibration}", Red, false},
    };
    for (const Word &w : words) {
        QString text = QString::fromLatin1(w.text);
        text.remove(QLatin1Char('}'));
        // "setup", "features" and "calibration" alone: in the mouse-over paragraph.
        const QTextCursor at = doc->find(QStringLiteral("popups for "));
        const bool single = !text.contains(QLatin1Char(' '));
        // Single words are searched after "popups for ", so the match is the one in the mouse-over
        // paragraph and not the same word inside a two-word group earlier on.
        QTextCursor found = single ? doc->find(text, at) : doc->find(text);
        QVERIFY2(!found.isNull(), w.text);
        QTextCursor first(doc);
        first.setPosition(found.selectionStart() + 1);
        QTextCursor last(doc);
        // selectionEnd reads the match's last character, because charFormat looks at the character
        // before the cursor.
        last.setPosition(found.selectionEnd());
        for (const QTextCharFormat &fmt : {first.charFormat(), last.charFormat()}) {
            QVERIFY2(fmt.foreground().color() == w.colour, w.text);
            QVERIFY2((fmt.fontWeight() == int(QFont::Bold)) == w.bold, w.text);
            QVERIFY2(fmt.fontPointSize() == 12.0, w.text);
        }
    }
    // The group's colour ends with it.
    QCOMPARE(formatOf(doc, QStringLiteral(" provide information on configuring")).foreground().color(), DarkGrey);

    QVERIFY(texts[12].startsWith(QStringLiteral("Note: Make sure to set the jumpers for each option group \u2014 the "
                                                "configuration options for each port are handled identically; this")));
    const QTextCharFormat note = formatOf(doc, QStringLiteral("Note:"));
    // "Note:" uses the title's 16-point bold, while the text after it returns to the 12-point body
    // size.
    QCOMPARE(note.fontPointSize(), 16.0);
    QCOMPARE(note.fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, QStringLiteral(" Make sure")).fontPointSize(), 12.0);
    QCOMPARE(texts[14], QStringLiteral("To see a list of QRT-216/224/232(X) cards installed, click \"Display "
                                       "QRT-216/224/232(X) Cards Installed\" under the File menu."));
}

void TestTSetupSupporter::shouldAssembleTheProductsDocumentUnchanged()
{
    Fixture f;
    const QString rtf = f.supporter->InstructionsRtf();
    // The RTF text is checked before it is loaded: the font and colour tables, the 32 half-point
    // title in bold, the switch back to 24 for the body, and the CRLF breaks.
    QVERIFY(rtf.startsWith(QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
        "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
        "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\cf0\r\n"
        "\\fs32 {\\b Velmar QRT-216/224/232(X) Series Settings Program}\\fs24\r\n\\par\\par This program")));
    // The first space ends the control word and the second is literal text, which gives "group —
    // the" in the document.
    QVERIFY(rtf.contains(QStringLiteral("option group \\emdash  the configuration")));
    QVERIFY(rtf.endsWith(QStringLiteral(
        "\r\n\\par\\par To see a list of QRT-216/224/232(X) cards installed, click \"Display QRT-216/224/232(X) "
        "Cards Installed\" under the File menu.}")));
}

void TestTSetupSupporter::shouldAddTheOptionalPieces_data()
{
    QTest::addColumn<bool>("multiPort");
    QTest::addColumn<bool>("cardString");
    QTest::newRow("both") << true << true;
    QTest::newRow("MultiPort only") << true << false;
    QTest::newRow("OnGetCardString only") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestTSetupSupporter::shouldAddTheOptionalPieces()
{
    QFETCH(bool, multiPort);
    QFETCH(bool, cardString);
    Fixture f(QStringLiteral("&File"), cardString);
    f.supporter->setMultiPort(multiPort);
    f.supporter->BuildWindows();
    QTextDocument *doc = f.instructions();
    QCOMPARE(!doc->find(QStringLiteral("Note: Make sure")).isNull(), multiPort);
    QCOMPARE(doc->toPlainText().contains(QChar(0x2014)), multiPort);
    QCOMPARE(!doc->find(QStringLiteral("To see a list of")).isNull(), cardString);
    // Eleven blocks are always there: the title and five paragraphs, each after a blank. Each
    // optional piece adds a blank and a paragraph, so both together give 15.
    QCOMPARE(blocks(doc).size(), 11 + (multiPort ? 2 : 0) + (cardString ? 2 : 0));
    // Whichever piece comes last, the document still ends with a finished sentence.
    QVERIFY(blocks(doc).constLast().endsWith(QLatin1Char('.')));
}

void TestTSetupSupporter::shouldEscapeTheNamesPastedIntoTheDocument_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("card");
    // Backslashes, braces and control words in a name must stay literal text and change no format.
    QTest::newRow("backslash") << "Back\\slash" << "C:\\cards";
    QTest::newRow("control words") << "\\par\\fs80\\b0 Big" << "\\cf3 red";
    QTest::newRow("closing brace") << "Co}" << "Card}}";
    QTest::newRow("opening brace") << "{Co" << "{\\b Card";
    QTest::newRow("destination") << "{\\*\\hidden gone}" << "{\\fonttbl{\\f0 Courier;}}";
    QTest::newRow("code page 1252") << QString::fromUtf8("Mølle & Søn \u20ac") << QString::fromUtf8("Kärt\u2122");
    // Characters outside code page 1252, one of them beyond the 16-bit range, must survive the RTF
    // round trip.
    QTest::newRow("beyond code page 1252") << QString::fromUtf8("\u6F22\u5B57 \u0416") << QString::fromUtf8("\u2713 \U0001F600");
}

void TestTSetupSupporter::shouldEscapeTheNamesPastedIntoTheDocument()
{
    QFETCH(QString, company);
    QFETCH(QString, card);
    Fixture f;
    f.supporter->setCompanyName(company);
    f.supporter->setCardNameA(card);
    f.supporter->BuildWindows();
    QTextDocument *doc = f.instructions();

    const QStringList texts = blocks(doc);
    // An exact match of the whole title shows that no part of either name was taken as RTF.
    QCOMPARE(texts.value(0), company + QLatin1Char(' ') + card + QStringLiteral(" Series Settings Program"));
    QCOMPARE(texts.size(), 15);
    QCOMPARE(texts.value(14), QStringLiteral("To see a list of ") + card + QStringLiteral(" cards installed, click \"Display ")
                                  + card + QStringLiteral(" Cards Installed\" under the File menu."));
    // The names changed no format around them.
    const QTextCharFormat title = formatOf(doc, QStringLiteral(" Series Settings Program"));
    QCOMPARE(title.fontPointSize(), 16.0);
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    QCOMPARE(title.foreground().color(), DarkGrey);
    const QTextCharFormat body = formatOf(doc, QStringLiteral("This program"));
    QCOMPARE(body.fontPointSize(), 12.0);
    QVERIFY(body.fontWeight() != int(QFont::Bold));
    QCOMPARE(formatOf(doc, QStringLiteral(" cards installed, click")).foreground().color(), DarkGrey);
    QCOMPARE(body.font().family(), QStringLiteral("Verdana"));
}

void TestTSetupSupporter::shouldShowTheInstructionsAgainWithTheSameText()
{
    Fixture f;
    // The test wires the menu item itself, so the check is that showForm shows the same document
    // again.
    f.howTo->setOnClick([&f](QObject *) { f.supporter->HelpForm()->showForm(); });
    f.supporter->BuildWindows();
    QVERIFY(tick(f.supporter)); // the first tick shows it
    THelpForm *help = f.supporter->HelpForm();
    QVERIFY(help->isVisible());
    const QString text = help->HelpRich()->toPlainText();
    // Start hides the window; with no board image under the main form, it sends nothing.
    help->StartButton()->click();
    QVERIFY(!help->isVisible());

    f.howTo->action()->trigger();

    QVERIFY(help->isVisible());
    // Showing it again neither rebuilds nor changes the text.
    QCOMPARE(help->HelpRich()->toPlainText(), text);
    QVERIFY(text.startsWith(QStringLiteral("Velmar QRT-216/224/232(X) Series Settings Program")));
}

void TestTSetupSupporter::shouldScaleTheInstructionsToTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("clientWidth");
    // The default offscreen screen; the others run as their own test entries, each on a
    // screen of that size.
    QTest::newRow("800x800") << QSize(800, 800) << 305;
    QTest::newRow("800x600") << QSize(800, 600) << 305;
    QTest::newRow("1024x768") << QSize(1024, 768) << 390;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 732;
}

void TestTSetupSupporter::shouldScaleTheInstructionsToTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, clientWidth);
    // The screen size is fixed per process, so each row runs only in the entry whose screen
    // matches it.
    if (Application::instance()->screenSize() != screen)
        QSKIP("needs a screen of that size; runs as its own test entry");
    Fixture f;
    f.supporter->BuildWindows();
    QCOMPARE(f.supporter->HelpForm()->clientWidth(), clientWidth);
}

void TestTSetupSupporter::shouldWriteTheSupportText()
{
    Fixture f;
    f.supporter->BuildWindows();
    TTechForm *tech = f.supporter->TechForm();
    // CallHow is pasted into the first paragraph as it stands, between fixed sentences.
    QCOMPARE(tech->TechMemo()->lines(),
             (QStringList{
                 QStringLiteral("There are several ways to get technical support. First and fastest is to skim the "
                                "relevant sections of the manual. However, some questions require personal "
                                "assistance, and Velmar stands ready to provide that help. You can call us ")
                     + CallHow + QStringLiteral(" for any of your product questions."),
                 QString(),
                 QStringLiteral("In order to provide the best and fastest support possible, we ask that you be at "
                                "your computer when you call, and have the Velmar product manual and Software "
                                "Suite CD at hand.")}));
    QVERIFY(!tech->isVisible());
    QCOMPARE(tech->CloseButton()->geometry(), QRect(116, 97, 73, 25));
}

void TestTSetupSupporter::shouldHideEitherWindowByCloseOrEscape_data()
{
    QTest::addColumn<bool>("cards");
    QTest::addColumn<bool>("escape");
    QTest::newRow("support, Close") << false << false;
    QTest::newRow("support, Escape") << false << true;
    QTest::newRow("cards, Close") << true << false;
    QTest::newRow("cards, Escape") << true << true;
}

void TestTSetupSupporter::shouldHideEitherWindowByCloseOrEscape()
{
    QFETCH(bool, cards);
    QFETCH(bool, escape);
    Fixture f;
    f.supporter->BuildWindows();
    // One body for both windows: pick the window, the memo that takes the Escape key, and the
    // Close button.
    TForm *window = cards ? static_cast<TForm *>(f.supporter->PCIForm()) : f.supporter->TechForm();
    QWidget *memo = cards ? f.supporter->PCIForm()->PCIMemo() : f.supporter->TechForm()->TechMemo();
    TButton *close = cards ? f.supporter->PCIForm()->CloseButton() : f.supporter->TechForm()->CloseButton();
    window->showForm();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (escape) {
        // With the focus on the memo, Escape must still reach the window's cancel button.
        memo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), memo);
        QTest::keyClick(memo, Qt::Key_Escape);
    } else {
        close->click();
    }
    QTRY_VERIFY(!window->isVisible());
    // Only the window of the button: the other one stays up.
    QVERIFY(cards ? !f.supporter->TechForm()->isVisible() : f.supporter->PCIForm()->isVisible());
}

void TestTSetupSupporter::shouldInsertDisplayPCIOnlyIntoTheFileMenu_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("inserted");
    // Only the exact caption &File matches; a missing ampersand or a different case does not.
    QTest::newRow("&File") << "&File" << true;
    QTest::newRow("File without ampersand") << "File" << false;
    QTest::newRow("&file in lower case") << "&file" << false;
}

void TestTSetupSupporter::shouldInsertDisplayPCIOnlyIntoTheFileMenu()
{
    QFETCH(QString, caption);
    QFETCH(bool, inserted);
    Fixture f(caption);
    f.supporter->BuildWindows();
    QCOMPARE(f.file->count(), inserted ? 2 : 1);
    QCOMPARE(f.help->count(), 1);
    if (inserted) {
        // DisplayPCI goes in at index 0, before Exit, and is owned by the File item.
        TMenuItem *display = f.file->item(0);
        QCOMPARE(display->name(), QStringLiteral("DisplayPCI"));
        QCOMPARE(display->caption(), QStringLiteral("Display QRT-216/224/232(X) Cards Installed"));
        QCOMPARE(display->owner(), static_cast<Component *>(f.file));
        QCOMPARE(f.file->item(1), f.exit);
    }
    // The cards window is made, filled and shown all the same.
    TPCIForm *cards = f.supporter->PCIForm();
    QVERIFY(cards);
    QVERIFY(cards->isVisible());
    QCOMPARE(cards->caption(), QStringLiteral("QRT-216/224/232(X) Cards installed"));
    // The board's CRLF text becomes two memo lines.
    QCOMPARE(cards->PCIMemo()->lines(), (QStringList{QStringLiteral("QRT-216"), QStringLiteral("Base Address: 0300")}));
    QCOMPARE(cards->CloseButton()->geometry(), QRect(115, 97, 73, 25));
}

void TestTSetupSupporter::shouldBuildTheCardsWindowWithoutAMainMenu()
{
    Fixture f;
    // With no main menu, no item is inserted, but the cards window is still built and shown.
    f.main->setMenu(nullptr);
    f.supporter->BuildWindows();
    QVERIFY(f.supporter->PCIForm()->isVisible());
    QCOMPARE(f.file->count(), 1);
}

void TestTSetupSupporter::shouldShowTheCardsAgainWithoutAskingTheDriverAgain()
{
    Fixture f;
    f.supporter->BuildWindows();
    TPCIForm *cards = f.supporter->PCIForm();
    const QString listed = cards->PCIMemo()->text();
    cards->CloseButton()->click();
    QVERIFY(!cards->isVisible());

    // Triggers the DisplayPCI item that BuildWindows inserted.
    f.file->item(0)->action()->trigger();

    QVERIFY(cards->isVisible());
    QCOMPARE(cards->PCIMemo()->text(), listed);
    // Showing the list again neither reloads the library nor asks for the count or the board
    // texts.
    QCOMPARE(FakeDriver::loads, 1);
    QCOMPARE(FakeDriver::countCalls, 1);
    QCOMPARE(f.cardStringCalls, 1);
}

void TestTSetupSupporter::shouldListTheBoardTexts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<QStringList>("texts");
    // lines is the expected memo content, and calls is how often OnGetCardString runs, once per
    // board for a positive count.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("calls");
    QTest::newRow("two boards, no empty line between")
        << 2 << true << QStringList{"QRT-224\r\nBase Address: E000", "QRT-232\r\nBase Address: D000"}
        << QStringList{"QRT-224", "Base Address: E000", "QRT-232", "Base Address: D000"} << 2;
    QTest::newRow("an empty text is left out")
        << 3 << true << QStringList{"", "QRT-232\r\nBase Address: 0300", ""}
        << QStringList{"QRT-232", "Base Address: 0300"} << 3;
    QTest::newRow("no board") << 0 << true << QStringList{"unused"} << QStringList{"No Card Found"} << 0;
    // A negative count is treated like zero: no query, and the "No Card Found" line.
    QTest::newRow("negative count") << -3 << true << QStringList{"unused"} << QStringList{"No Card Found"} << 0;
    // The library still loads once, but with no GetNumCards to call, no board is queried.
    QTest::newRow("library without GetNumCards")
        << 2 << false << QStringList{"unused"} << QStringList{"No Card Found"} << 0;
}

void TestTSetupSupporter::shouldListTheBoardTexts()
{
    QFETCH(int, count);
    QFETCH(bool, exported);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, lines);
    QFETCH(int, calls);
    Fixture f;
    f.cardTexts = texts;
    FakeDriver::reset(count);
    FakeDriver::exportsGetNumCards = exported;
    f.supporter->BuildWindows();
    QCOMPARE(f.supporter->PCIForm()->PCIMemo()->lines(), lines);
    QCOMPARE(f.cardStringCalls, calls);
    QCOMPARE(FakeDriver::loads, 1);
}

void TestTSetupSupporter::shouldShowTheBusyCursorWhileTheDriverIsAsked_data()
{
    QTest::addColumn<bool>("queryThrows");
    QTest::newRow("boards listed") << false;
    QTest::newRow("a board query that throws") << true;
}

void TestTSetupSupporter::shouldShowTheBusyCursorWhileTheDriverIsAsked()
{
    QFETCH(bool, queryThrows);
    Fixture f;
    FakeDriver::reset(2);
    // The cursor seen by each board query, alongside the ones FakeDriver records at load and at
    // count.
    QList<Qt::CursorShape> atQueries;
    f.supporter->setOnGetCardString([&](QObject *, int) -> QString {
        atQueries.append(FakeDriver::cursorNow());
        if (queryThrows)
            throw std::runtime_error("board query failed");
        return QStringLiteral("QRT-224\r\nBase Address: E000");
    });
    bool done = true;
    // FirstIdle runs the whole build, with the busy cursor around the driver calls.
    f.supporter->FirstIdle(Application::instance(), done);

    QCOMPARE(FakeDriver::cursors, QList<Qt::CursorShape>({Qt::WaitCursor, Qt::WaitCursor}));
    // A throwing query ends the listing after the first board, and one box reports it.
    QCOMPARE(atQueries, QList<Qt::CursorShape>(queryThrows ? 1 : 2, Qt::WaitCursor));
    QCOMPARE(boxes.size(), queryThrows ? 1 : 0);
    // The override cursor is popped on both paths, the throwing one included.
    QVERIFY2(!QGuiApplication::overrideCursor(), "the busy cursor outlived the listing");
}

void TestTSetupSupporter::shouldOpenALongCardsListAtItsFirstBoard()
{
    Fixture f;
    FakeDriver::reset(16);
    f.cardTexts.clear();
    for (int i = 0; i < 16; ++i)
        f.cardTexts.append(QStringLiteral("QRT-224\r\nBase Address: %1").arg(0xE000 + 0x100 * i, 0, 16));
    f.supporter->BuildWindows();
    TPCIForm *cards = f.supporter->PCIForm();
    QVERIFY(QTest::qWaitForWindowExposed(cards));
    const QScrollBar *bar = cards->PCIMemo()->verticalScrollBar();
    // Polled, because the scroll range is known only after layout; a maximum of zero means the
    // list was not long enough for this case.
    QTRY_VERIFY2(bar->maximum() > 0, "the list fits the memo; the case needs a longer one");
    QCOMPARE(bar->value(), 0);
    // The block at the memo's top-left corner is the first board's first line.
    QCOMPARE(cards->PCIMemo()->cursorForPosition(QPoint(2, 2)).block().blockNumber(), 0);
}

void TestTSetupSupporter::shouldEndTheBuildWhereAnExceptionArises()
{
    Fixture f;
    f.supporter->setOnGetCardString([](QObject *, int) -> QString { throw std::runtime_error("board query failed"); });
    bool done = true;
    // done starts true and must stay true even though the build stops early.
    f.supporter->FirstIdle(Application::instance(), done);

    QCOMPARE(boxes.size(), 1);
    // The exception's message becomes the box text.
    QCOMPARE(boxes[0].text, QStringLiteral("board query failed"));
    QCOMPARE(boxes[0].style, ErrorBoxStyle);
    QVERIFY(done);
    // What was built stays; the header's text and the timer never came.
    QVERIFY(f.supporter->HelpForm());
    QVERIFY(f.supporter->TechForm());
    QVERIFY(f.supporter->PCIForm()->isVisible());
    QVERIFY(f.supporter->HeaderLabel()->caption().isEmpty());
    QVERIFY(!f.supporter->HelpPending());
    QVERIFY(!timerRuns(f.supporter));
    // The build does not run again.
    const int built = f.main->componentCount();
    QCOMPARE(built, 6); // menu, supporter, header and the three windows
    // A second BuildWindows adds no components and raises no box.
    f.supporter->BuildWindows();
    QCOMPARE(f.main->componentCount(), built);
    QCOMPARE(boxes.size(), 1);
}

void TestTSetupSupporter::shouldReportARefusedTimerAndLeaveTheInstructionsHidden()
{
    Fixture f;
    // Qt refuses timers to an object of another thread.
    QThread other;
    // The thread is never started; the move alone makes timer registration fail.
    f.supporter->TimerWindow()->moveToThread(&other);
    bool done = true;
    f.supporter->FirstIdle(Application::instance(), done);

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Not enough timers available"));
    QCOMPARE(f.supporter->HeaderLabel()->caption(), QStringLiteral("QRT-216/224/232(X) Series Settings Program"));
    // The instructions stay pending and hidden, because the tick that would show them never comes.
    QVERIFY(f.supporter->HelpPending());
    QVERIFY(!f.supporter->TimerWindow()->isTimerActive(1));
    QVERIFY(!f.supporter->HelpForm()->isVisible());
}

// --- the timer and the calibration cycle ---

void TestTSetupSupporter::shouldShowHelpFirstThenCalibrateWhenBothArePending()
{
    Fixture f;
    int begun = 0;
    // begun counts the calibration ticks, since each of them calls OnBeginCalib.
    f.supporter->setOnBeginCalib([&](QObject *) { ++begun; });
    f.supporter->setOnGetCalibString([](QObject *, quint8, bool &bad) {
        bad = false;
        return QStringLiteral("OK");
    });
    // Calibration is requested before the build, so both kinds of work are pending at the first
    // tick.
    f.supporter->StartCalib();
    f.supporter->BuildWindows(); // no tick can come in between
    QVERIFY(f.supporter->HelpPending());

    // The first tick serves only the instructions: OnBeginCalib has not run, and the timer keeps
    // going for calibration.
    QVERIFY(tick(f.supporter));

    QVERIFY(f.supporter->HelpForm()->isVisible());
    QCOMPARE(begun, 0);
    QVERIFY(!f.supporter->HelpPending());
    QVERIFY(timerRuns(f.supporter));
    // Later ticks come from the real timer through the event loop.
    QTRY_VERIFY(begun >= 2); // calibration ticks follow
    QVERIFY(calibrating(f.supporter));
    QVERIFY(boxes.isEmpty());
}

void TestTSetupSupporter::shouldWriteEveryChannelIntoEveryPopup()
{
    TSetupSupporter supporter;
    TComboBox first, second;
    // One list starts empty and the other holds old entries with item 2 selected, to show that
    // rewriting keeps the selection.
    first.setItems(QStringList(8, QString()));
    second.setItems(QStringList(8, QStringLiteral("old")));
    second.setCurrentIndex(2);
    TButton button1, button2;
    QWidget hidden1, hidden2;
    // Shown first, so hiding them can be observed.
    hidden1.show();
    hidden2.show();
    supporter.AddCalibPopup(&first, &button1, &hidden1);
    supporter.AddCalibPopup(&second, &button2, &hidden2);
    QList<bool> flagSeen;
    supporter.setOnGetCalibString([&](QObject *sender, quint8 channel, bool &bad) {
        flagSeen.append(bad);
        // An exception would end up as a message box, so an empty boxes list also proves every
        // call got the supporter as sender.
        if (sender != &supporter)
            throw std::logic_error("wrong sender");
        if (channel == 5)
            bad = false;
        return QStringLiteral("reading %1").arg(channel * 10);
    });
    supporter.StartCalib();

    QVERIFY(tick(&supporter));

    QVERIFY(boxes.isEmpty());
    QVERIFY(calibrating(&supporter));
    QVERIFY(timerRuns(&supporter));
    QStringList expected;
    // For example, channel 3 gives "Channel 3\treading 30", with a tab between the label and the
    // reading.
    for (int c = 0; c < 8; ++c)
        expected.append(QStringLiteral("Channel %1\treading %2").arg(c).arg(c * 10));
    QCOMPARE(first.items(), expected);
    QCOMPARE(second.items(), expected);
    QCOMPARE(second.currentIndex(), 2);
    // One flag for the whole tick: set before channel 0, cleared by channel 5 for the rest.
    QCOMPARE(flagSeen, (QList<bool>{true, true, true, true, true, true, false, false}));
    // After a tick with a good channel, the widgets given as the third argument are hidden.
    QVERIFY(hidden1.isHidden());
    QVERIFY(hidden2.isHidden());
}

void TestTSetupSupporter::shouldGrowAChannelListShorterThanTheChannels()
{
    TSetupSupporter supporter;
    supporter.setChannels(4);
    TComboBox box;
    // A one-item list grows to the four channels at the first tick, and to seven after
    // setChannels(7).
    box.setItems({QStringLiteral("a")});
    TButton button;
    QWidget hidden;
    supporter.AddCalibPopup(&box, &button, &hidden);
    supporter.setOnGetCalibString([](QObject *, quint8, bool &bad) {
        bad = false;
        return QStringLiteral("ok");
    });
    supporter.StartCalib();
    QVERIFY(tick(&supporter));
    QCOMPARE(box.items(), (QStringList{"Channel 0\tok", "Channel 1\tok", "Channel 2\tok", "Channel 3\tok"}));
    supporter.setChannels(7);
    supporter.setOnGetCalibString([](QObject *, quint8 channel, bool &bad) {
        bad = false;
        return channel == 6 ? QStringLiteral("late") : QStringLiteral("ok");
    });
    QVERIFY(tick(&supporter));
    QCOMPARE(box.count(), 7);
    QCOMPARE(box.itemText(6), QStringLiteral("Channel 6\tlate"));
}

void TestTSetupSupporter::shouldPassOverFreedPopupControls()
{
    TSetupSupporter supporter;
    auto *box = new TComboBox;
    auto *button = new TButton;
    auto *hidden = new QWidget;
    supporter.AddCalibPopup(box, button, hidden);
    delete box;
    delete button;
    delete hidden;
    // The flag is never cleared, so the tick ends in the failure box over controls that were
    // deleted.
    supporter.setOnGetCalibString([](QObject *, quint8, bool &) { return QStringLiteral("bad"); });
    supporter.StartCalib();
    QVERIFY(tick(&supporter)); // all bad: the box, then StopCalib over the freed button
    QCOMPARE(boxes.size(), 1);
    QVERIFY(!calibrating(&supporter));
}

void TestTSetupSupporter::shouldAskAfterATickWithoutAGoodChannel_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("changeButtons");
    QTest::newRow("Retry") << 8 << int(MessageBoxResult::Retry) << true;
    QTest::newRow("Cancel") << 8 << int(MessageBoxResult::Cancel) << true;
    // Ok stands for any answer other than Retry.
    QTest::newRow("closed otherwise") << 8 << int(MessageBoxResult::Ok) << true;
    QTest::newRow("Cancel, ChangeButtons false") << 8 << int(MessageBoxResult::Cancel) << false;
    // With no channels nothing is read, and the tick still counts as one without a good channel.
    QTest::newRow("Channels 0, Cancel") << 0 << int(MessageBoxResult::Cancel) << true;
    QTest::newRow("Channels 0, Retry") << 0 << int(MessageBoxResult::Retry) << true;
}

void TestTSetupSupporter::shouldAskAfterATickWithoutAGoodChannel()
{
    QFETCH(int, channels);
    QFETCH(int, answer);
    QFETCH(bool, changeButtons);
    // The local answer hides the member, hence this->.
    this->answer = answer;
    TSetupSupporter supporter;
    supporter.setChannels(quint8(channels));
    supporter.setChangeButtons(changeButtons);
    int started = 0;
    supporter.setOnStartButtonClick([&](QObject *) { ++started; });
    TComboBox box;
    box.setItems(QStringList(8, QString()));
    TButton button;
    QWidget hidden;
    supporter.AddCalibPopup(&box, &button, &hidden);
    int reads = 0;
    bool timerOffAtBox = false;
    supporter.setOnGetCalibString([&](QObject *, quint8, bool &) {
        ++reads;
        return QStringLiteral("no reading");
    });
    // Replaces the box function to note whether the timer was already stopped when the box came
    // up.
    Application::instance()->setMessageBoxFunction([&](const QString &text, const QString &caption, unsigned style) {
        boxes.append({text, caption, style});
        timerOffAtBox = !timerRuns(&supporter);
        return answer;
    });
    supporter.StartCalib();
    // With ChangeButtons, starting turns the popup's button into Stop; otherwise its text is left
    // as it was.
    QCOMPARE(button.text(), changeButtons ? QStringLiteral("Stop") : QString());

    QVERIFY(tick(&supporter));

    // Each channel is read once per tick, so the number of reads equals the channel count.
    QCOMPARE(reads, channels);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Total A/D failure. The card may not be installed, or it may be "
                                           "installed at a different base address."));
    QCOMPARE(boxes[0].caption, QStringLiteral("Total A/D failure"));
    QCOMPARE(boxes[0].style, FailureStyle);
    // The timer is stopped while the box is up, so no tick comes in while it waits for an answer.
    QVERIFY(timerOffAtBox);
    const bool retry = answer == MessageBoxResult::Retry;
    // Only Retry restarts the timer and calibration.
    QCOMPARE(calibrating(&supporter), retry);
    QCOMPARE(timerRuns(&supporter), retry);
    if (retry) {
        QCOMPARE(button.text(), QStringLiteral("Stop"));
        QTRY_VERIFY(boxes.size() >= 2); // the next tick comes by itself
    } else if (changeButtons) {
        // After a stop, the button reads Start again and a click fires OnStartButtonClick.
        QCOMPARE(button.text(), QStringLiteral("Start"));
        button.click();
        QCOMPARE(started, 1);
    } else {
        // Without ChangeButtons the button is left alone: no text, and a click reaches no handler.
        QCOMPARE(button.text(), QString());
        button.click();
        QCOMPARE(started, 0);
    }
}

void TestTSetupSupporter::shouldStopWithAnErrorWithoutOnGetCalibString()
{
    TSetupSupporter supporter;
    TComboBox box;
    TButton button;
    QWidget hidden;
    hidden.show();
    supporter.AddCalibPopup(&box, &button, &hidden);
    int begun = 0;
    supporter.setOnBeginCalib([&](QObject *) { ++begun; });
    supporter.StartCalib();

    QVERIFY(tick(&supporter));

    // OnBeginCalib runs first; the missing handler is found only after it.
    QCOMPARE(begun, 1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."));
    QCOMPARE(boxes[0].caption, QStringLiteral("OnGetCalibString Not Assigned"));
    QCOMPARE(boxes[0].style, NotAssignedStyle);
    QVERIFY(!calibrating(&supporter));
    QVERIFY(!timerRuns(&supporter));
    QCOMPARE(button.text(), QStringLiteral("Start"));
    QVERIFY(!hidden.isHidden()); // the tick ended before hiding anything
}

void TestTSetupSupporter::shouldStopFromTheStopButton()
{
    TSetupSupporter supporter;
    TComboBox box;
    TButton button;
    QWidget hidden;
    supporter.AddCalibPopup(&box, &button, &hidden);
    supporter.StartCalib();
    QVERIFY(timerRuns(&supporter));
    button.click();
    // While calibrating, the popup's button acts as Stop.
    QVERIFY(!calibrating(&supporter));
    QVERIFY(!timerRuns(&supporter));
    QCOMPARE(button.text(), QStringLiteral("Start"));
}

void TestTSetupSupporter::shouldRunTheTimerOnlyWhileThereIsWork()
{
    TSetupSupporter supporter;
    supporter.setOnBeginCalib([](QObject *) {});
    QVERIFY(!timerRuns(&supporter)); // assigned while idle
    supporter.StartCalib();
    QVERIFY(timerRuns(&supporter));
    supporter.setOnBeginCalib({}); // assigned while calibrating: started anew
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(supporter.TimerWindow());
    QCOMPARE(timers.size(), 1);
    // Exactly one timer, at 100 ms, even after it was started anew.
    QCOMPARE(timers.first().interval, 100);
    supporter.StopCalib();
    QVERIFY(!timerRuns(&supporter));
}

void TestTSetupSupporter::shouldShowAnExceptionOfATickAndTickOn()
{
    TSetupSupporter supporter;
    int reads = 0;
    supporter.setOnGetCalibString([&](QObject *, quint8, bool &bad) -> QString {
        // Only the first read throws; every later tick succeeds and adds no box.
        if (++reads == 1)
            throw std::runtime_error("channel read failed");
        bad = false;
        return QString();
    });
    // With one channel, each tick reads once, so reads counts the ticks.
    supporter.setChannels(1);
    supporter.StartCalib();
    // Real ticks through the event loop show that the timer kept running after the exception.
    QTRY_VERIFY(reads >= 3);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("channel read failed"));
    QVERIFY(calibrating(&supporter));
    QVERIFY(timerRuns(&supporter));
}

void TestTSetupSupporter::shouldEndTheTimerWithTheSupporter()
{
    auto supporter = std::make_unique<TSetupSupporter>();
    supporter->StartCalib();
    // A QPointer becomes null when its object is destroyed, which shows that the timer window went
    // with the supporter.
    QPointer<MessageWindow> window = supporter->TimerWindow();
    QVERIFY(timerRuns(supporter.get()));
    supporter.reset();
    QVERIFY(!window);
}

QTEST_MAIN(TestTSetupSupporter)
#include "tst_TSetupSupporter.moc"
