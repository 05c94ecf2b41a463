/*
 * Tests DescriptionParser on small texts, checking both the tree it builds and the faults it
 * reports. blockText flattens a parsed block into one line, so a whole tree compares as one
 * string, with each value tagged by its kind and line. Faults of the grammar come back in the
 * tree's error next to the tree read so far. Faults inside a word, such as strings, escapes,
 * numbers and stray characters, are thrown as DescriptionError instead.
 */
#include "DescriptionParser.h"

#include <QTest>

namespace {

// The tree in one line: Name:Class@line{Property=kind:value@line; Child:Class@line{...}}.
QString valueText(const DescriptionValue &v)
{
    switch (v.kind) {
    case DescriptionValue::String: return QStringLiteral("s:") + v.text;
    case DescriptionValue::Integer: return QStringLiteral("i:%1").arg(v.number);
    // Bools print their number, so true reads b:1.
    case DescriptionValue::Bool: return QStringLiteral("b:%1").arg(v.number);
    case DescriptionValue::Ident: return QStringLiteral("n:") + v.text;
    case DescriptionValue::Set: return QStringLiteral("set:") + v.items.join(QLatin1Char('|'));
    case DescriptionValue::List: return QStringLiteral("list:") + v.items.join(QLatin1Char('|'));
    // Pictures show their class and file name, as pic:TJPEGImage:f.jpg.
    case DescriptionValue::Picture: return QStringLiteral("pic:%1:%2").arg(v.text, v.file);
    }
    return QString();
}

QString blockText(const DescriptionBlock &block)
{
    QStringList entries;
    for (const DescriptionEntry &entry : block.entries)
        entries << (entry.child ? blockText(*entry.child)
                                : QStringLiteral("%1=%2@%3").arg(QString::fromLatin1(entry.property),
                                                                 valueText(entry.value))
                                      .arg(entry.value.line));
    return QStringLiteral("%1:%2@%3{%4}").arg(block.name, block.className).arg(block.line).arg(entries.join(QLatin1String("; ")));
}

} // namespace

class TestDescriptionParser : public QObject
{
    Q_OBJECT
private slots:
    void shouldReadTheTreeUpToTheFirstFaultOfTheGrammar_data();
    void shouldReadTheTreeUpToTheFirstFaultOfTheGrammar();
    void shouldThrowAFaultInAWordBeforeAnyTree_data();
    void shouldThrowAFaultInAWordBeforeAnyTree();
};

void TestDescriptionParser::shouldReadTheTreeUpToTheFirstFaultOfTheGrammar_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tree");   // empty: no block
    QTest::addColumn<int>("errorLine");  // 0: no fault
    QTest::addColumn<QString>("error");

    // Adjacent strings join, so "x" "y" becomes s:xy, and entries and children keep the order of
    // the text.
    QTest::newRow("entries and children in the order of the text")
        << QByteArray("object F TForm\n  A 1\n  object C TLabel\n    B true\n  end\n  D \"x\" \"y\"\nend\n")
        << "F:TForm@1{A=i:1@2; C:TLabel@3{B=b:1@4}; D=s:xy@6}" << 0 << QString();
    // Hex numbers may carry a sign (-0x10 gives i:-16). A list may run over lines and keeps the
    // line where it starts (3), and empty brackets make an empty set.
    QTest::newRow("every kind of value")
        << QByteArray("object F TForm\n  S [akLeft, akTop]\n  L [\"a\" \"b\",\n     \"c\"]\n  P picture TJPEGImage \"f.jpg\"\n"
                      "  N clWhite\n  H -0x10\n  E []\nend\n")
        << "F:TForm@1{S=set:akLeft|akTop@2; L=list:ab|c@3; P=pic:TJPEGImage:f.jpg@5; N=n:clWhite@6; H=i:-16@7; E=set:@8}"
        << 0 << QString();
    // The fault carries the line of the bad word and the component being read, F, while the entry
    // A before it is kept.
    QTest::newRow("an entry whose line ends badly is kept before the fault")
        << QByteArray("object F TForm\n  A 1 2\n  B 3\nend\n") << "F:TForm@1{A=i:1@2}" << 2
        << "F: unexpected '2' at the end of the line";
    QTest::newRow("a child is kept from its first line on")
        << QByteArray("object F TForm\n  A 1\n  object C TLabel\n    B\n  end\nend\n") << "F:TForm@1{A=i:1@2; C:TLabel@3{}}"
        << 4 << "C: missing value";
    QTest::newRow("a missing end ends a complete tree")
        << QByteArray("object F TForm\n  object C TLabel\n    B 1\n") << "F:TForm@1{C:TLabel@2{B=i:1@3}}" << 4
        << "C: missing 'end'";
    // Faults outside any component have an empty component, so the joined text starts with ': '.
    QTest::newRow("text after the form") << QByteArray("object F TForm\nend\nA 1\n") << "F:TForm@1{}" << 3
                                         << ": text after the end of the form";
    QTest::newRow("a malformed first line makes no block") << QByteArray("object F\nend\n") << QString() << 1
                                                           << ": expected 'object <name> <class>'";
    QTest::newRow("no block at all") << QByteArray("\n# nothing\n") << QString() << 3 << ": expected 'object'";
    // Here the faulty entry A is dropped, unlike the badly ended line above, so F stays empty.
    QTest::newRow("a list mixing strings and names") << QByteArray("object F TForm\n  A [\"a\", b]\nend\n")
                                                     << "F:TForm@1{}" << 2 << "F: a list mixes strings and names";
}

void TestDescriptionParser::shouldReadTheTreeUpToTheFirstFaultOfTheGrammar()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tree);
    QFETCH(int, errorLine);
    QFETCH(QString, error);
    const DescriptionTree parsed = DescriptionParser::parse(text);
    // A missing root compares as an empty string, matching the rows that expect no block.
    QCOMPARE(parsed.root ? blockText(*parsed.root) : QString(), tree);
    QCOMPARE(parsed.error.has_value(), errorLine != 0);
    if (parsed.error) {
        QCOMPARE(parsed.error->line(), errorLine);
        QCOMPARE(parsed.error->component() + QStringLiteral(": ") + parsed.error->message(), error);
    }
}

void TestDescriptionParser::shouldThrowAFaultInAWordBeforeAnyTree_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("unterminated string") << QByteArray("object F TForm\n  A \"open\nend\n") << 2 << "unterminated string";
    QTest::newRow("unknown escape") << QByteArray("object F TForm\n  A \"\\q\"\nend\n") << 2 << "unknown escape \\q in a string";
    // A word that starts with digits but has letters after them is refused whole.
    QTest::newRow("not a number") << QByteArray("object F TForm\n  A 12ab\nend\n") << 2 << "'12ab' is not a number";
    // A fault of the grammar earlier in the text does not come first: words are read first.
    QTest::newRow("stray character after a grammar fault") << QByteArray("object F\n  ~\n") << 2 << "unexpected character '~'";
}

void TestDescriptionParser::shouldThrowAFaultInAWordBeforeAnyTree()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    try {
        // parse must throw here, so reaching QFAIL means it returned a tree.
        DescriptionParser::parse(text);
        QFAIL("no error");
    } catch (const DescriptionError &e) {
        QCOMPARE(e.line(), line);
        QCOMPARE(e.message(), message);
    }
}

QTEST_MAIN(TestDescriptionParser)
#include "tst_DescriptionParser.moc"
