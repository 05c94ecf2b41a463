/*
 * Tests DescriptionReader::load, which turns a text description into a TTestForm's component tree,
 * sets their properties, binds named handlers and throws DescriptionError on faults. initTestCase
 * must run first: it registers the platform classes, TGadget and the signatures of CardEvent and
 * CheckEvent. LaterEvent is never registered, so a description that sets OnLater must fail. The
 * first three tests each load goodForm into a fresh form, passing the files callback. The
 * rejection test loads each broken text, checks the error's line, component and message, and
 * checks that the form is left empty.
 */
#include "ComponentRegistry.h"
#include "Control.h"
#include "DescriptionReader.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMenuItem.h"

#include <QTest>

// Event types of components above the platform, which register them with the reader: one with
// a result, one that writes back through a reference, and one nobody registers.
using CardEvent = std::function<QString(QObject *sender, int cardIndex)>;
using CheckEvent = std::function<QString(QObject *sender, quint8 channel, bool &allBad)>;
using LaterEvent = std::function<void(QObject *sender, int when)>;
// These declarations let the std::function event types sit in a QVariant, which the Q_PROPERTY
// read and write calls of TGadget go through.
Q_DECLARE_METATYPE(CardEvent)
Q_DECLARE_METATYPE(CheckEvent)
Q_DECLARE_METATYPE(LaterEvent)

// A component with one property of each kind a description can set.
class TGadget : public QWidget, public Component
{
    Q_OBJECT
    Q_PROPERTY(Vcl::TAlignment Alignment MEMBER m_alignment)
    Q_PROPERTY(Vcl::TAnchors Final MEMBER m_final)
    Q_PROPERTY(TLabel *Buddy MEMBER m_buddy)
    Q_PROPERTY(QStringList Lines MEMBER m_lines)
    Q_PROPERTY(TColor Color MEMBER m_color)
    Q_PROPERTY(quint8 Channels MEMBER m_channels)
    Q_PROPERTY(NotifyEvent OnPoke READ onPoke WRITE setOnPoke)
    Q_PROPERTY(CardEvent OnCard READ onCard WRITE setOnCard)
    Q_PROPERTY(CheckEvent OnCheck READ onCheck WRITE setOnCheck)
    Q_PROPERTY(LaterEvent OnLater READ onLater WRITE setOnLater)
    Q_PROPERTY(QStringList Order MEMBER m_order)
    Q_PROPERTY(int First READ first WRITE setFirst)
    Q_PROPERTY(int Second READ second WRITE setSecond)
public:
    // Gives the Component base this widget, which findComponent(...)->object() later returns for a
    // qobject_cast.
    TGadget() : Component(this) {}
    NotifyEvent onPoke() const { return m_onPoke; }
    void setOnPoke(NotifyEvent e) { m_onPoke = e; }
    CardEvent onCard() const { return m_onCard; }
    void setOnCard(CardEvent e) { m_onCard = e; }
    CheckEvent onCheck() const { return m_onCheck; }
    void setOnCheck(CheckEvent e) { m_onCheck = e; }
    LaterEvent onLater() const { return m_onLater; }
    void setOnLater(LaterEvent e) { m_onLater = e; }
    int first() const { return m_first; }
    // Logs its name and records isLoading() at the moment of the call, so a test can see that
    // First was set before Second and while loading was still on.
    void setFirst(int v) { m_first = v; m_order << QStringLiteral("First"); m_loadingSeen = isLoading(); }
    int second() const { return m_second; }
    void setSecond(int v) { m_second = v; m_order << QStringLiteral("Second"); }
    // Appends after the setters' entries, so a log ending in "loaded" shows that the reader called
    // it only after the component's properties were set.
    void loaded() override { m_order << QStringLiteral("loaded"); }

    // Each default differs from the value in goodForm, so a matching field proves that the reader
    // wrote it.
    Vcl::TAlignment m_alignment = Vcl::taLeftJustify;
    Vcl::TAnchors m_final = Vcl::akLeft;
    TLabel *m_buddy = nullptr;
    QStringList m_lines;
    TColor m_color = 0;
    // Starts at 8, and goodForm sets 255, the top of quint8; the row with 256 expects an
    // out-of-range error.
    quint8 m_channels = 8;
    NotifyEvent m_onPoke;
    CardEvent m_onCard;
    CheckEvent m_onCheck;
    LaterEvent m_onLater;
    QStringList m_order;
    int m_first = 0, m_second = 0;
    bool m_loadingSeen = false;
};

// A description's top object must name this class; its Q_INVOKABLE methods are what handler names
// in the text resolve to.
class TTestForm : public TForm
{
    Q_OBJECT
public:
    TTestForm() : TForm(nullptr) {}
    // Has the NotifyEvent shape and stores the sender, which tells the gadget apart from the Exit
    // menu item.
    Q_INVOKABLE void Poke(QObject *sender) { pokedBy = sender; }
    Q_INVOKABLE QString Card(QObject *, int index) { return QStringLiteral("card %1").arg(index); }
    Q_INVOKABLE QString Check(QObject *, quint8 channel, bool &allBad)
    {
        // Stays true only while no channel seen is 5: true with 4 gives true, then 5 gives false,
        // and the result goes back through the reference.
        allBad = allBad && channel != 5;
        return QStringLiteral("channel %1").arg(channel);
    }
    // Takes the flag by value rather than by reference, so it does not fit CheckEvent's registered
    // signature.
    Q_INVOKABLE QString CheckByValue(QObject *, quint8, bool) { return QString(); }
    // Counts TGadget children when OnCreate fires; 1 means the gadget already existed by then.
    Q_INVOKABLE void Created(QObject *) { createdWith = findChildren<TGadget *>().size(); }
    QObject *pokedBy = nullptr;
    int createdWith = -1;
};

namespace {
// Stands in for file lookup: only "here.bin" sets ok and yields bytes, and any other name yields
// an empty array with ok false.
QByteArray files(const QString &name, bool *ok)
{
    *ok = name == QLatin1String("here.bin");
    return *ok ? QByteArray("bytes") : QByteArray();
}

// The moc cannot read raw string literals, hence the plain ones.
const char *const goodForm =
    "# a comment\n"
    "object Form1 TTestForm\n"
    "  Caption \"A \\\"quoted\\\" caption\"\n"
    "  Color clWhite\n"
    "  Menu Menu1\n"
    "  OnCreate Created\n"
    "  object Gadget1 TGadget\n"
    "    Left 10\n"
    "    Top -4\n"
    "    Width 0x20\n"
    "    Height 30\n"
    "    First 1\n"
    "    Second 2\n"
    "    Alignment taCenter\n"
    "    Final [akLeft, akBottom]\n"
    "    Buddy Label1\n"
    "    Lines [\"one\", \"two \"\n"
    "           \"continued\"]\n"
    "    Color clBtnFace\n"
    "    Channels 255\n"
    "    OnPoke Poke\n"
    "    OnCard Card\n"
    "    OnCheck Check\n"
    "    Anchors [akLeft, akTop, akRight]\n"
    "    Font.Name \"Sans\"\n"
    "    Font.Height -11\n"
    "  end\n"
    "  object Label1 TLabel\n"
    "    Caption \"Pull\" \"\\r\\n\" \"Dn / Up\"\n"
    "    Visible false\n"
    "  end\n"
    "  object Menu1 TMainMenu\n"
    "    object File1 TMenuItem\n"
    "      Caption \"&File\"\n"
    "      object Exit1 TMenuItem\n"
    "        Caption \"&Exit\"\n"
    "        OnClick Poke\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";
}

class TestDescriptionReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldBuildTreeWithEveryValue();
    void shouldSetPropertiesInOrderWhileLoadingThenRunLoadedAndCreate();
    void shouldBindHandlersToTheForm();
    void shouldRejectBrokenDescriptions_data();
    void shouldRejectBrokenDescriptions();
};

void TestDescriptionReader::initTestCase()
{
    // The classes must be registered before any load, or every object line would fail as an
    // unknown class.
    RegisterPlatformClasses();
    RegisterComponentClass<TGadget>();
    // The reader quotes this text when a handler does not fit, as the "handler without the
    // reference" row expects.
    DescriptionReader::registerEvent<CardEvent>(QStringLiteral("QString (QObject *Sender, int CardIndex)"));
    DescriptionReader::registerEvent<CheckEvent>(QStringLiteral("QString (QObject *Sender, quint8 Channel, bool &AllBad)"));
}

void TestDescriptionReader::shouldBuildTreeWithEveryValue()
{
    TTestForm form;
    DescriptionReader::load(&form, goodForm, files);
    QCOMPARE(form.name(), QStringLiteral("Form1"));
    QCOMPARE(form.caption(), QStringLiteral("A \"quoted\" caption"));
    QCOMPARE(form.color(), clWhite);
    // Looked up as "gadget1" although the text says Gadget1, so names match regardless of case;
    // this is also why A and a clash in the duplicate-name row.
    auto *gadget = qobject_cast<TGadget *>(form.findComponent(QStringLiteral("gadget1"))->object());
    QVERIFY(gadget);
    // Children of the form are placed on its client widget rather than on the form itself.
    QCOMPARE(gadget->parentWidget(), form.client());
    // Width 0x20 is read as hexadecimal, giving 32, and Top -4 keeps its sign.
    QCOMPARE(gadget->geometry(), QRect(10, -4, 32, 30));
    QCOMPARE(gadget->m_alignment, Vcl::taCenter);
    QCOMPARE(gadget->m_final, Vcl::akLeft | Vcl::akBottom);
    // Buddy names Label1 before that object appears in the text, so the reader resolves forward
    // references after the tree exists.
    QCOMPARE(gadget->m_buddy, form.findChild<TLabel *>(QStringLiteral("Label1")));
    // Adjacent strings inside a list join into one item, even across a line break, so "two "
    // "continued" becomes "two continued".
    QCOMPARE(gadget->m_lines, (QStringList{QStringLiteral("one"), QStringLiteral("two continued")}));
    QCOMPARE(gadget->m_color, clBtnFace);
    QCOMPARE(gadget->m_channels, quint8(255));
    QCOMPARE(Anchors(gadget), Vcl::akLeft | Vcl::akTop | Vcl::akRight);
    // Dotted names reach into the Font sub-object rather than into a property of the gadget
    // itself.
    QCOMPARE(DescriptionReader::readProperty(gadget, "Font.Name").toString(), QStringLiteral("Sans"));
    QCOMPARE(DescriptionReader::readProperty(gadget, "Font.Height").toInt(), -11);
    QCOMPARE(DescriptionReader::readProperty(gadget, "Width").toInt(), 32);
    auto *label = form.findChild<TLabel *>(QStringLiteral("Label1"));
    // The three adjacent strings join, and the test expects the \r\n pair to reach the caption as
    // a single newline.
    QCOMPARE(label->caption(), QStringLiteral("Pull\nDn / Up"));
    QVERIFY(label->isHidden());
    QVERIFY(!gadget->isHidden());
    // The owner is the form, although the label's parent widget is the client.
    QCOMPARE(label->owner(), static_cast<Component *>(&form));
}

void TestDescriptionReader::shouldSetPropertiesInOrderWhileLoadingThenRunLoadedAndCreate()
{
    TTestForm form;
    DescriptionReader::load(&form, goodForm, files);
    auto *gadget = form.findChild<TGadget *>();
    // Setters run in the order of the text, and loaded comes once, after both.
    QCOMPARE(gadget->m_order, (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("loaded")}));
    QVERIFY(gadget->m_loadingSeen);
    // The flag was on during setFirst and is off again once load returns.
    QVERIFY(!gadget->isLoading());
    QCOMPARE(form.createdWith, 1); // OnCreate after the whole tree exists
}

void TestDescriptionReader::shouldBindHandlersToTheForm()
{
    TTestForm form;
    DescriptionReader::load(&form, goodForm, files);
    auto *gadget = form.findChild<TGadget *>();
    // OnPoke was bound to the form's Poke, so calling the stored function reaches the form with
    // the gadget as sender.
    gadget->m_onPoke(gadget);
    QCOMPARE(form.pokedBy, gadget);
    QCOMPARE(gadget->m_onCard(gadget, 3), QStringLiteral("card 3"));
    // What the handler writes through a reference reaches the caller.
    bool allBad = true;
    // allBad starts true; channel 4 keeps it true, and channel 5 then clears it through the
    // reference.
    QCOMPARE(gadget->m_onCheck(gadget, 4, allBad), QStringLiteral("channel 4"));
    QVERIFY(allBad);
    QCOMPARE(gadget->m_onCheck(gadget, 5, allBad), QStringLiteral("channel 5"));
    QVERIFY(!allBad);
    auto *menu = qobject_cast<TMainMenu *>(form.findComponent(QStringLiteral("Menu1"))->object());
    // Like Buddy, the form's Menu property named Menu1 before the menu was declared.
    QCOMPARE(form.menu(), menu);
    QCOMPARE(menu->count(), 1);
    QCOMPARE(menu->item(0)->caption(), QStringLiteral("&File"));
    TMenuItem *exit = menu->item(0)->item(0);
    QCOMPARE(exit->caption(), QStringLiteral("&Exit"));
    // Exit1's OnClick is also bound to Poke, so the sender recorded is now the menu item.
    exit->click();
    QCOMPARE(form.pokedBy, exit);
}

void TestDescriptionReader::shouldRejectBrokenDescriptions_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("message");
    auto form = [](const char *body) {
        return QByteArray("object Form1 TTestForm\n  object Gadget1 TGadget\n") + body + "\n  end\nend\n";
    };
    QTest::newRow("unknown class") << QByteArray("object Form1 TTestForm\n  object X TNoSuchThing\n  end\nend\n")
                                   << 2 << "X" << "unknown class TNoSuchThing";
    // The top object must carry the class of the form that load is given, here TTestForm.
    QTest::newRow("wrong form class") << QByteArray("object Form1 TOtherForm\nend\n") << 1 << "Form1" << "the form is of class";
    QTest::newRow("unknown property") << form("    Colour 3") << 3 << "Gadget1" << "unknown property Colour of TGadget";
    QTest::newRow("bad enumeration value") << form("    Alignment taMiddle") << 3 << "Gadget1" << "taMiddle is no value of TAlignment";
    QTest::newRow("bad set member") << form("    Final [akLeft, akNowhere]") << 3 << "Gadget1" << "akNowhere is no value";
    QTest::newRow("string for a number") << form("    First \"1\"") << 3 << "Gadget1" << "First takes a number, not a string";
    QTest::newRow("number for a string list") << form("    Lines 4") << 3 << "Gadget1" << "takes a list of strings";
    QTest::newRow("byte out of range") << form("    Channels 256") << 3 << "Gadget1" << "out of range";
    QTest::newRow("unknown colour") << form("    Color clPlaid") << 3 << "Gadget1" << "clPlaid is no colour";
    QTest::newRow("dangling reference") << form("    Buddy Label9") << 3 << "Gadget1" << "names no component: Label9";
    QTest::newRow("reference of wrong class") << form("    Buddy Gadget1") << 3 << "Gadget1" << "must name a TLabel";
    QTest::newRow("unknown handler") << form("    OnPoke Prod") << 3 << "Gadget1" << "Prod is no handler of TTestForm";
    QTest::newRow("handler of wrong shape") << form("    OnCard Poke") << 3 << "Gadget1" << "does not fit OnCard";
    QTest::newRow("handler without the reference") << form("    OnCheck CheckByValue") << 3 << "Gadget1"
                                                   << "does not fit OnCheck, which needs QString (QObject *Sender, quint8 Channel, bool &AllBad)";
    QTest::newRow("event type nobody registered") << form("    OnLater Poke") << 3 << "Gadget1"
                                                  << "property OnLater cannot be set from a description";
    // The second label, a, fails on its own line, 4, because A already exists.
    QTest::newRow("duplicate name") << QByteArray("object Form1 TTestForm\n  object A TLabel\n  end\n  object a TLabel\n  end\nend\n")
                                    << 4 << "a" << "exists already";
    // Faults are met in the order of the text, whether of the grammar or of the components.
    QTest::newRow("unknown property before a missing end")
        << QByteArray("object Form1 TTestForm\n  object Gadget1 TGadget\n    Colour 3\n") << 3 << "Gadget1"
        << "unknown property Colour of TGadget";
    // The unknown property is reported, although the line also ends in a stray 4.
    QTest::newRow("unknown property on a line that ends badly") << form("    Colour 3 4") << 3 << "Gadget1"
                                                                << "unknown property Colour of TGadget";
    QTest::newRow("missing end") << QByteArray("object Form1 TTestForm\n  object A TLabel\n") << 3 << "A" << "missing 'end'";
    // Faults of the grammar carry an empty component, even inside Gadget1.
    QTest::newRow("unterminated string") << form("    Lines [\"open") << 3 << "" << "unterminated string";
    // A picture value is refused for a string list, even though files does find here.bin.
    QTest::newRow("picture for a string list") << form("    Lines picture TJPEGImage \"here.bin\"") << 3 << "Gadget1" << "not a picture";
    QTest::newRow("text after the form") << QByteArray("object Form1 TTestForm\nend\nobject B TLabel\nend\n") << 3 << "" << "text after the end";
    QTest::newRow("garbage") << QByteArray("object Form1 TTestForm\n  ~~~\nend\n") << 2 << "" << "unexpected character";
    QTest::newRow("empty") << QByteArray() << 1 << "" << "expected 'object'";
}

void TestDescriptionReader::shouldRejectBrokenDescriptions()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, component);
    QFETCH(QString, message);
    TTestForm form;
    try {
        DescriptionReader::load(&form, text, files);
        // Reached only if load returns without throwing.
        QFAIL("no error");
    } catch (const DescriptionError &e) {
        QCOMPARE(e.line(), line);
        QCOMPARE(e.component(), component);
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        // The text from what() must also carry the line number.
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("line %1").arg(line)));
    }
    // Nothing of the half-read tree is left behind.
    QCOMPARE(form.componentCount(), 0);
    // After the throw, no components and no widgets on the client may remain.
    QCOMPARE(form.client()->findChildren<QWidget *>().size(), 0);
}

QTEST_MAIN(TestDescriptionReader)
#include "tst_DescriptionReader.moc"
